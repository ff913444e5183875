/*
 * Drives the receivables window Tfreceber and the payables window Tfpagar the way a user does,
 * with key presses and clicks, and then reads captions, focus, enabled states and stored rows.
 * Controls are looked up by object name through childWidget, so renaming one in a window breaks
 * the tests that ask for it. Each test fills the database of m_test first and opens the window
 * after that, since lists and printer settings are expected to be there when it appears. Message
 * boxes are answered by the scripted messages() object: the expected text, and the answer if one
 * is needed, must be queued before the key or click that brings the box up. The clock stands at
 * 18/12/2026, which is "today" for default dates and reminders.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "data/query.h"
#include "finance/core/accountrules.h"
#include "finance/core/instalmentplan.h"
#include "reporting/reportdefinition.h"
#include "finance/core/orderstoreceive.h"
#include "finance/core/payableslisting.h"
#include "finance/ui/financewindows.h"
#include "finance/ui/tfpagar.h"
#include "finance/ui/tfreceber.h"
#include "registries/core/company.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

// The wiring of the receivables and payables windows: captions, keys, focus, which control is
// enabled, and that what is typed reaches the record.
class TestLedgerWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void theContasMenuOpensBothWindows();
    void captionsOfBothWindows_data();
    void captionsOfBothWindows();
    void aRecordIsTypedAndSavedByKeyboard_data();
    void aRecordIsTypedAndSavedByKeyboard();
    void enterAndEscMoveWhileTheRecordTabIsShown();
    void aNumberThatIsNoneKeepsTheFocus();
    void theSearchTabTakesItsOwnKeys();
    void pageKeysMoveAndTheNavigatorFollows();
    void f1InTheCodeBoxAsksForACode();
    void filterChoicesShowTheirLabelAndCount();
    void aReversedPaymentShowsInTheStatusBox();
    void thePayablesReminderOpensAndClosesByItself();
    void theReceivablesReminderIsClosedAndShownByHand();
    void quitarOsEmptiesTheListOfOrders();
    void thePayablesListingGoesToTheReceiptPrinter();
    void thermalPrintingIsHiddenWithoutAPrinter();
    void savedListsFillTheBoxes();
    void closingWithAnUnsavedRecordSavesItFirst();
    void theLoanCalculatorShowsTheInstalment();
    void theInstalmentPanelWritesASeries();
    void theInstalmentPanelClosesWhenLeft();
    void theBookletIsPrintedFromTheSearchTab();
    void everyFieldLetsTheWindowClose_data();
    void everyFieldLetsTheWindowClose();

private:
    // Stores a printer row with the given port and the printer code 'E'. Called before the window
    // is made.
    void storePrinter(const QString& porta);

    std::unique_ptr<TestContext> m_test;
};

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Makes the window on the heap, shows it and waits until it is active, because keyboard focus
// works only in an active window. If it does not become active in time, a warning is logged and
// the test goes on, so a later focus check may be what fails.
template <typename Window> std::unique_ptr<Window> shown(TestContext& test) {
    auto window = std::make_unique<Window>(test.context());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window not active");
    return window;
}

// Reads the headings from the model, not from the view, so a column the view hides or moves still
// appears here in model order.
QStringList headings(const QTableView* grid) {
    QStringList list;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        list << grid->model()->headerData(column, Qt::Horizontal).toString();
    return list;
}

// Gives the widget with the keyboard focus, or null if there is none.
QWidget* focused() {
    QWidget* w = QApplication::focusWidget();
    // An editable drop-down's own box stands for the drop-down.
    if (w && qobject_cast<QComboBox*>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

} // namespace

// Runs before each test function and each data row, so records, settings and printed jobs do not
// carry over from one to the next.
void TestLedgerWindows::init() {
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
}

// Fails the test if an expected message was never shown. The windows are locals of the test
// functions and are gone by now, so the context they were built on can be released.
void TestLedgerWindows::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestLedgerWindows::storePrinter(const QString& porta) {
    // The port is bound as a value, while the code 'E' is fixed in the statement. The listing test
    // relies on that code when it builds the bytes it expects.
    Query::run(m_test->db(),
               QStringLiteral(R"(INSERT INTO "tbPortaImpressora" ("Porta", "Daruma") VALUES )"
                              R"((:porta, 'E'))"),
               {{QStringLiteral("porta"), porta}});
}

void TestLedgerWindows::theContasMenuOpensBothWindows() {
    CommandWindows windows;
    registerFinanceWindows(windows);
    const LoggedUser user;
    // The registry returns a plain QDialog, so the casts below are what shows that each menu
    // command is tied to the right window class.
    std::unique_ptr<QDialog> receivables =
        windows.create(MainCommand::ContasReceber, m_test->context(), user);
    QVERIFY(qobject_cast<Tfreceber*>(receivables.get()));
    std::unique_ptr<QDialog> payables =
        windows.create(MainCommand::ContasPagar, m_test->context(), user);
    QVERIFY(qobject_cast<Tfpagar*>(payables.get()));
}

// The receivables window has a tab for service orders between the record tab and the search tab.
// The search tab is therefore index 2 there and index 1 in the payables window, and the other
// tests use these numbers. The blank after "Cadastro" belongs to the caption.
void TestLedgerWindows::captionsOfBothWindows_data() {
    QTest::addColumn<bool>("payables");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("newCaption");
    QTest::addColumn<QString>("newHint");
    QTest::addColumn<QString>("deleteCaption");
    QTest::addColumn<QStringList>("searchHeadings");
    QTest::newRow("receivables") << false << text("Entradas do Caixa")
                                 << QStringList{text("Cadastro "),
                                                text("Ordem de Serviços a Receber"),
                                                text("Pesquisa Contas à Receber")}
                                 << text("&Novo") << text("Clique para inserir nova entrada!")
                                 << text("Apagar")
                                 << QStringList{text("Data Emissão"),     text("Data Vencimento"),
                                                text("Nome (Credor)"),    text("Referência"),
                                                text("Data Recebimento"), text("Valor")};
    QTest::newRow("payables") << true << text("Saídas do Caixa")
                              << QStringList{text("Cadastro "), text("Pesquisa")}
                              << text("&Nova Saída") << text("Clique para adcionar ")
                              << text("&Deletar")
                              << QStringList{text("Data Emissão"),   text("Data Vencimento"),
                                             text("Saída Nome"),     text("Credor"),
                                             text("Data Pagamento"), text("Valor")};
}

void TestLedgerWindows::captionsOfBothWindows() {
    QFETCH(bool, payables);
    QFETCH(QString, caption);
    QFETCH(QStringList, tabs);
    QFETCH(QString, newCaption);
    QFETCH(QString, newHint);
    QFETCH(QString, deleteCaption);
    QFETCH(QStringList, searchHeadings);
    // The window is built but not shown. Captions, enabled states and isHidden() can be read all
    // the same, whereas isVisible() would be false for every control.
    std::unique_ptr<LedgerWindow> window;
    if (payables)
        window = std::make_unique<Tfpagar>(m_test->context());
    else
        window = std::make_unique<Tfreceber>(m_test->context());
    QCOMPARE(window->windowTitle(), caption);
    QStringList shownTabs;
    for (int i = 0; i < window->tabs()->count(); ++i)
        shownTabs << window->tabs()->tabText(i);
    QCOMPARE(shownTabs, tabs);
    auto* addNew = childWidget<QPushButton>(*window, "BtNovo");
    QCOMPARE(addNew->text(), newCaption);
    QCOMPARE(addNew->toolTip(), newHint);
    QCOMPARE(childWidget<QPushButton>(*window, "BtApagar")->text(), deleteCaption);
    QCOMPARE(childWidget<QPushButton>(*window, "BtGravar")->text(), text("&Gravar"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtCancelar")->text(), text("&Cancelar"));
    // Without a record being edited there is nothing to save or to cancel.
    QVERIFY(!childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(*window, "BtCancelar")->isEnabled());
    QCOMPARE(childWidget<QToolButton>(*window, "NavAnterior")->toolTip(),
             text("Registro Anterior (PgUp)"));
    QCOMPARE(childWidget<QToolButton>(*window, "NavProximo")->toolTip(),
             text("Próximo Registro (PgDn)"));
    QCOMPARE(childWidget<QToolButton>(*window, "BtPesquisar")->toolTip(),
             text("Pesquisar Contas!"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtStatus")->toolTip(),
             text("Clique aqui para mudar Status desta conta!"));
    QCOMPARE(childWidget<QLabel>(*window, "LabCodigo")->text(),
             payables ? text("Documento") : text("Código"));
    QCOMPARE(headings(childWidget<QTableView>(*window, "GridPesquisa")), searchHeadings);
    // The reminder grid has the same headings in both windows; only the title of its box differs.
    QCOMPARE(headings(childWidget<QTableView>(*window, "GridLembrete")),
             (QStringList{text("Saída"), text("Credor"), text("Vencimento"), text("Valor")}));
    QCOMPARE(childWidget<QGroupBox>(*window, "PanelLembrete")->title(),
             payables ? text("Contas à vencer Hoje") : text("Contas à Receber Hoje"));
    // The date comes from the fixed test clock.
    QCOMPARE(childWidget<QLabel>(*window, "LabLembreteData")->text(), text("18/12/2026"));
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupCheque")->title(),
             payables ? text("Dados do Cheque / Observações / Dados Comprovante Pagamento: ")
                      : text("Pagamento com Cheque"));
    // Both windows start with the unpaid records, under a different label in each.
    QCOMPARE(childWidget<QLabel>(*window, "LabFiltro")->text(),
             payables ? text("Todas Não Pagas") : text("Não Pagas"));
    if (payables) {
        QCOMPARE(headings(childWidget<QTableView>(*window, "GridLista")),
                 (QStringList{text("Nome(Credor)"), text("Referente")}));
        QCOMPARE(childWidget<QToolButton>(*window, "BtCalendario")->toolTip(),
                 text("Calendário Ativar!"));
        QCOMPARE(childWidget<QGroupBox>(*window, "GroupOrdenar")->title(), text("Ordenar: "));
    } else {
        // Only the receivables list hides its header; the payables list shows two headings.
        QVERIFY(childWidget<QTableView>(*window, "GridLista")->horizontalHeader()->isHidden());
        QCOMPARE(childWidget<QGroupBox>(*window, "GroupOrdem")->title(),
                 text("Ordem Serviço Selecionada: "));
        QCOMPARE(childWidget<QPushButton>(*window, "BtQuitarOS")->text(), text("Quitar OS"));
    }
}

void TestLedgerWindows::aRecordIsTypedAndSavedByKeyboard_data() {
    QTest::addColumn<bool>("payables");
    QTest::newRow("receivables") << false;
    QTest::newRow("payables") << true;
}

// Follows one record from the Insert key to the stored row. The steps are the same for both
// windows; only the table that is read at the end differs.
void TestLedgerWindows::aRecordIsTypedAndSavedByKeyboard() {
    QFETCH(bool, payables);
    // A customer whose name begins with the typed text is on file. The name box must still keep
    // just "JOSÉ" and not complete it to "JOSÉ DA SILVA".
    m_test->build().customer({{text("Nome"), text("JOSÉ DA SILVA")}});
    std::unique_ptr<LedgerWindow> window =
        payables ? std::unique_ptr<LedgerWindow>(shown<Tfpagar>(*m_test))
                 : std::unique_ptr<LedgerWindow>(shown<Tfreceber>(*m_test));
    auto* name = childWidget<QComboBox>(*window, "DBComboNome");
    auto* save = childWidget<QPushButton>(*window, "BtGravar");
    // Insert starts a new record from the "Localizar" box as well. The window moves the focus to
    // the name, enables saving, gives the first code, 000001, and sets the due date to today.
    QTest::keyClick(childWidget<QLineEdit>(*window, "EdLocalizar"), Qt::Key_Insert);
    QCOMPARE(focused(), name);
    QVERIFY(save->isEnabled());
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), text("000001"));
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditDataVencimento")->text(), text("18/12/2026"));

    typeText(name->lineEdit(), text("josé"));
    QCOMPARE(name->currentText(), text("JOSÉ"));
    QTest::keyClick(name->lineEdit(), Qt::Key_Return);
    auto* reference = childWidget<QComboBox>(*window, "DBComboReferencia");
    QCOMPARE(focused(), reference);
    typeText(reference->lineEdit(), text("conserto"));
    auto* amount = childWidget<QLineEdit>(*window, "DBEditValor");
    amount->setFocus();
    // The box takes two decimals at most, so the last digit of 1234,567 is dropped. The thousands
    // dot appears only after saving.
    QTest::keyClicks(amount, QStringLiteral("1234,567"));
    QCOMPARE(amount->text(), text("1234,56"));
    auto* due = childWidget<QLineEdit>(*window, "DBEditDataVencimento");
    due->setFocus();
    // The box already holds today's date. Selecting it lets the typed digits replace it, and the
    // separators need not be typed: 31012027 is stored as 2027-01-31.
    due->selectAll();
    QTest::keyClicks(due, QStringLiteral("31012027"));

    // Queued before the click, because the message comes up while the click is being handled.
    m_test->messages().expect(text("Despesa Salva com sucesso!"));
    // The due date was the last box typed in and has not been left with Enter. Its new value must
    // reach the record all the same.
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!save->isEnabled());
    QCOMPARE(amount->text(), text("1.234,56"));
    const QString table = payables ? text("tbpagar") : text("tbreceber");
    // A table name cannot be bound as a value, so it is quoted and put into the text. The
    // reference box is stored in the column "Fantasia".
    Query row(m_test->db(), QStringLiteral("SELECT \"Nome\", \"Fantasia\", \"Valordocumento\", "
                                           "\"DataVencimento\", \"Codigo\" FROM %1")
                                .arg(quoteIdentifier(table)));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), text("JOSÉ"));
    QCOMPARE(row.value(1).toString(), text("CONSERTO"));
    QCOMPARE(row.value(2).toDouble(), 1234.56);
    QCOMPARE(row.value(3).toString(), text("2027-01-31"));
    // The code is stored as the number 1; the zeros in 000001 are only for display.
    QCOMPARE(row.value(4).toInt(), 1);
    QCOMPARE(childWidget<QLabel>(*window, "LabTotal")->text(), text("Total: 1.234,56"));
    QCOMPARE(childWidget<QLabel>(*window, "LabQtdRegistros")->text(), text("1"));
}

// On the record tab Enter moves to the next box and Esc back to the one before. Esc must not close
// the window here, although it does on the search tab.
void TestLedgerWindows::enterAndEscMoveWhileTheRecordTabIsShown() {
    auto window = shown<Tfreceber>(*m_test);
    auto* issue = childWidget<QLineEdit>(*window, "DBEditDataEmissao");
    auto* due = childWidget<QLineEdit>(*window, "DBEditDataVencimento");
    issue->setFocus();
    QTest::keyClick(issue, Qt::Key_Return);
    QCOMPARE(focused(), due);
    QTest::keyClick(due, Qt::Key_Escape);
    QCOMPARE(focused(), issue);
    QVERIFY(window->isVisible());
    QVERIFY(window->keyPreview());
    // "De:" hands over to "A:", and Esc in "A:" goes back.
    auto* from = childWidget<QLineEdit>(*window, "EdDe");
    auto* to = childWidget<QLineEdit>(*window, "EdAte");
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(focused(), to);
    QTest::keyClick(to, Qt::Key_Escape);
    QCOMPARE(focused(), from);
    // F2 goes to "Localizar".
    QTest::keyClick(from, Qt::Key_F2);
    QCOMPARE(focused(), childWidget<QLineEdit>(*window, "EdLocalizar"));
}

// The amount box lets digits, dots and commas through, so 1.2.3 can be typed and is refused only
// when the box is left or the record is saved.
void TestLedgerWindows::aNumberThatIsNoneKeepsTheFocus() {
    auto window = shown<Tfpagar>(*m_test);
    QTest::keyClick(childWidget<QLineEdit>(*window, "EdLocalizar"), Qt::Key_Insert);
    auto* amount = childWidget<QLineEdit>(*window, "DBEditValor");
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("1.2.3"));
    m_test->messages().expect(text("'1.2.3' não é um número válido"));
    QTest::keyClick(amount, Qt::Key_Return);
    // The focus stays where the mistake is, so the user can correct it at once.
    QCOMPARE(QApplication::focusWidget(), amount);
    // With a reference filled in, the amount is what holds the save back. The same message comes
    // again and the focus returns to the amount.
    typeText(childWidget<QComboBox>(*window, "DBComboReferencia")->lineEdit(), text("LUZ"));
    m_test->messages().expect(text("'1.2.3' não é um número válido"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), amount);
    // The refused save must leave no row behind, not even one without an amount.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbpagar\"")).toInt(), 0);
    // A dot is fine as a thousands separator: 1.234,5 is a number where 1.2.3 is not, and Enter
    // moves on.
    amount->setText(text("1.234,5"));
    QTest::keyClick(amount, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != amount);
}

void TestLedgerWindows::theSearchTabTakesItsOwnKeys() {
    // One payable is open and the other is paid, so the number of records tells which filter is in
    // force.
    m_test->build().payable({{text("DataVencimento"), QDate(2026, 12, 1)}});
    m_test->build().payable({{text("DataVencimento"), QDate(2026, 11, 1)},
                             {text("DataPagamento"), QDate(2026, 11, 2)}});
    auto window = shown<Tfpagar>(*m_test);
    // Index 1 is the search tab of the payables window. Choosing it turns the window's own key
    // handling off, so that Enter and Esc act on the search dates.
    window->tabs()->setCurrentIndex(1);
    QVERIFY(!window->keyPreview());
    // The search tab opens on the open payables.
    QCOMPARE(window->book().count(), 1);
    auto* from = childWidget<QLineEdit>(*window, "EdPesquisaDe");
    auto* to = childWidget<QLineEdit>(*window, "EdPesquisaAte");
    from->setFocus();
    // The range from 01/10/2026 to 31/12/2026 holds both due dates. Enter in the first date moves
    // to the second, and Enter in the second runs the search.
    QTest::keyClicks(from, QStringLiteral("01102026"));
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(focused(), to);
    QTest::keyClicks(to, QStringLiteral("31122026"));
    QTest::keyClick(to, Qt::Key_Return);
    // The date search is not limited to open payables: the paid one is found too, and the count
    // goes from 1 to 2.
    QCOMPARE(window->book().count(), 2);
    QCOMPARE(childWidget<QLabel>(*window, "PanelTotal")->text(), text("Total: 200,00"));
    QTest::keyClick(to, Qt::Key_Escape);
    QCOMPARE(focused(), from);

    // Back on the record tab everything is listed and the keys are the window's again.
    window->tabs()->setCurrentIndex(0);
    QVERIFY(window->keyPreview());
    QCOMPARE(childWidget<QLabel>(*window, "LabFiltro")->text(), text("Todas cadastrada"));
    // The filter buttons are named after the number of their RecordChoice, so the name is put
    // together here. The temporary byte array lives until the end of the whole expression, which
    // keeps the pointer from constData() valid during the call.
    QVERIFY(childWidget<QRadioButton>(
                *window,
                QStringLiteral("RbFiltro%1").arg(int(RecordChoice::All)).toLatin1().constData())
                ->isChecked());
    // The toolbar's search lists everything and leaves the keys as they were.
    QTest::mouseClick(childWidget<QToolButton>(*window, "BtPesquisar"), Qt::LeftButton);
    QCOMPARE(window->tabs()->currentIndex(), 1);
    // Key handling stays on here, unlike after choosing the same tab by hand, so the state depends
    // on how the tab was reached.
    QVERIFY(window->keyPreview());
    QCOMPARE(window->book().count(), 2);
}

// Three records are enough for a first, a middle and a last position. The buttons that lead
// nowhere must be disabled at both ends.
void TestLedgerWindows::pageKeysMoveAndTheNavigatorFollows() {
    for (int code = 1; code <= 3; ++code)
        m_test->build().receivable({{text("Codigo"), code}});
    auto window = shown<Tfreceber>(*m_test);
    auto* code = childWidget<QLineEdit>(*window, "DBEditCodigo");
    auto* first = childWidget<QToolButton>(*window, "NavPrimeiro");
    auto* prior = childWidget<QToolButton>(*window, "NavAnterior");
    auto* next = childWidget<QToolButton>(*window, "NavProximo");
    auto* last = childWidget<QToolButton>(*window, "NavUltimo");
    QCOMPARE(code->text(), text("000001"));
    QVERIFY(!first->isEnabled() && !prior->isEnabled());
    QVERIFY(next->isEnabled() && last->isEnabled());
    QTest::keyClick(code, Qt::Key_PageDown);
    QCOMPARE(code->text(), text("000002"));
    // In the middle there is a way to go in both directions.
    QVERIFY(first->isEnabled() && next->isEnabled());
    QTest::mouseClick(last, Qt::LeftButton);
    QCOMPARE(code->text(), text("000003"));
    QVERIFY(!next->isEnabled() && !last->isEnabled());
    QTest::keyClick(code, Qt::Key_PageUp);
    QCOMPARE(code->text(), text("000002"));
    // Grid rows count from 0, so record 000002 is row 1. The list follows the keys and buttons.
    QCOMPARE(childWidget<QTableView>(*window, "GridLista")->currentIndex().row(), 1);
}

// The codes are 10, 20 and 30, so a code cannot be mistaken for a position in the list.
void TestLedgerWindows::f1InTheCodeBoxAsksForACode() {
    for (int code = 1; code <= 3; ++code)
        m_test->build().payable({{text("Codigo"), code * 10}});
    auto window = shown<Tfpagar>(*m_test);
    auto* code = childWidget<QLineEdit>(*window, "DBEditCodigo");
    code->setFocus();
    // The answer to the input box is queued together with its prompt. The code is typed as 20 and
    // shown with six digits.
    m_test->messages().expectInput(LedgerBook::CodePrompt, text("20"));
    QTest::keyClick(code, Qt::Key_F1);
    QCOMPARE(code->text(), text("000020"));
    QCOMPARE(m_test->messages().shown().last().prompt.title, text("Localizar Documento"));
    // Two boxes come up in this order: the question for the code, then the message that 99 does
    // not exist. The window stays on the record it was showing.
    m_test->messages()
        .expectInput(LedgerBook::CodePrompt, text("99"))
        .expect(text("Documento não localizado !!!"));
    // A click on the caption beside the box asks the same question as F1.
    QTest::mouseClick(childWidget<QLabel>(*window, "LabCodigo"), Qt::LeftButton);
    QCOMPARE(code->text(), text("000020"));
}

void TestLedgerWindows::filterChoicesShowTheirLabelAndCount() {
    // One open and two paid receivables: the filters must count 1, 2 and 3.
    m_test->build().receivable({});
    m_test->build().receivable({{text("DataPagamento"), QDate(2026, 12, 1)}});
    m_test->build().receivable({{text("DataPagamento"), QDate(2026, 12, 2)}});
    auto window = shown<Tfreceber>(*m_test);
    auto* count = childWidget<QLabel>(*window, "LabQtdRegistros");
    QCOMPARE(count->text(), text("1"));
    auto* paid = childWidget<QRadioButton>(
        *window, QStringLiteral("RbFiltro%1").arg(int(RecordChoice::Paid)).toLatin1().constData());
    QCOMPARE(paid->text(), text("Paga"));
    // QTest clicks the middle of a widget unless told otherwise, but a radio button reacts only
    // where its mark and text are. The point 4 pixels from the left edge hits the mark however
    // wide the button is.
    QTest::mouseClick(paid, Qt::LeftButton, {}, QPoint(4, paid->height() / 2));
    QCOMPARE(count->text(), text("2"));
    QCOMPARE(childWidget<QLabel>(*window, "LabFiltro")->text(), text("Pagas"));
    QCOMPARE(childWidget<QLabel>(*window, "LabTotal")->text(), text("Total: 200,00"));
    QCOMPARE(childWidget<QLabel>(*window, "LabStatus")->text(), text("Paga"));
    // The first of the two paid records is shown, with its own payment date.
    QCOMPARE(childWidget<QLabel>(*window, "LabDataPagamento")->text(), text("01/12/2026"));
    // A click on "De:" puts today in; "Todas" clears both dates.
    QTest::mouseClick(childWidget<QLabel>(*window, "LabDe"), Qt::LeftButton);
    QCOMPARE(childWidget<QLineEdit>(*window, "EdDe")->text(), text("18/12/2026"));
    auto* all = childWidget<QRadioButton>(
        *window, QStringLiteral("RbFiltro%1").arg(int(RecordChoice::All)).toLatin1().constData());
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(4, all->height() / 2));
    QCOMPARE(count->text(), text("3"));
    // An emptied date box does not read as an empty string: the separators stay, so the text is
    // "//".
    QCOMPARE(childWidget<QLineEdit>(*window, "EdDe")->text(), text("//"));
}

// Undoes a payment from the status button and checks that the record has moved from the paid to
// the unpaid ones.
void TestLedgerWindows::aReversedPaymentShowsInTheStatusBox() {
    m_test->build().payable({{text("DataPagamento"), QDate(2026, 12, 1)}});
    auto window = shown<Tfpagar>(*m_test);
    window->tabs()->setCurrentIndex(0);
    QVERIFY(window->book().chooseRecord(RecordChoice::Paid));
    auto* status = childWidget<QPushButton>(*window, "BtStatus");
    QCOMPARE(childWidget<QLabel>(*window, "LabStatus")->text(), text("Paga em"));
    QCOMPARE(status->text(), text("Desfazer Pag."));
    // The button asks first, and the scripted answer is Yes.
    m_test->messages().expect(text("Deseja Colocar essa conta como Não Paga? "),
                              Messages::Button::Yes);
    QTest::mouseClick(status, Qt::LeftButton);
    // The record is unpaid now, so the list has to be filtered again to reach it. Caption, button
    // and date must all follow.
    QVERIFY(window->book().chooseRecord(RecordChoice::NotPaid));
    QCOMPARE(childWidget<QLabel>(*window, "LabStatus")->text(), text("Não Paga"));
    QCOMPARE(status->text(), text("Quitar Agora"));
    QVERIFY(childWidget<QLabel>(*window, "LabDataPagamento")->text().isEmpty());
}

// The panel is hidden while nothing is due today and opens once a payable due today has been
// saved.
void TestLedgerWindows::thePayablesReminderOpensAndClosesByItself() {
    auto window = shown<Tfpagar>(*m_test);
    auto* reminder = childWidget<QGroupBox>(*window, "PanelLembrete");
    auto* notes = childWidget<QPlainTextEdit>(*window, "DBMemoObs");
    QVERIFY(!reminder->isVisible());
    // The notes box gives up height while the reminder is open, so its full height is kept for the
    // comparisons below.
    const int fullHeight = notes->height();
    // The new record gets today as its due date by default. That is why saving it below is enough
    // to bring the reminder up.
    QTest::keyClick(notes, Qt::Key_Insert);
    typeText(childWidget<QComboBox>(*window, "DBComboReferencia")->lineEdit(), text("LUZ"));
    QTest::keyClicks(childWidget<QLineEdit>(*window, "DBEditValor"), QStringLiteral("42,5"));
    m_test->messages().expect(text("Despesa Salva com sucesso!"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    QVERIFY(reminder->isVisible());
    QCOMPARE(childWidget<QLabel>(*window, "LabLembreteTotal")->text(), text("Total: 42,50"));
    QCOMPARE(childWidget<QTableView>(*window, "GridLembrete")->model()->rowCount(), 1);
    // The layout is adjusted in the event loop and not at once. The QTRY macros keep handling
    // events and check again until the height is right or the time is up.
    QTRY_VERIFY(notes->height() < fullHeight);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFecharLembrete"), Qt::LeftButton);
    QVERIFY(!reminder->isVisible());
    QTRY_COMPARE(notes->height(), fullHeight);
    auto* show = childWidget<QLabel>(*window, "LabMostrarLembrete");
    QCOMPARE(show->toolTip(), text("Mostrar Lembrete de Contas!"));
    // Once closed, the reminder can be brought back with a click on this label.
    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(reminder->isVisible());
}

// Unlike in the payables window, the panel is there from the start even when nothing is due, with
// a total of 0,00.
void TestLedgerWindows::theReceivablesReminderIsClosedAndShownByHand() {
    auto window = shown<Tfreceber>(*m_test);
    auto* reminder = childWidget<QGroupBox>(*window, "PanelLembrete");
    QVERIFY(reminder->isVisible());
    QCOMPARE(childWidget<QLabel>(*window, "LabLembreteTotal")->text(), text("Total: 0,00"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFecharLembrete"), Qt::LeftButton);
    QVERIFY(!reminder->isVisible());
    auto* show = childWidget<QLabel>(*window, "LabMostrarLembrete");
    QCOMPARE(show->toolTip(), text("Mostrar contas a receber hoje!"));
    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(reminder->isVisible());
}

void TestLedgerWindows::quitarOsEmptiesTheListOfOrders() {
    // The order is marked FINALIZADO, and the list must show it as one to be received.
    m_test->build().serviceOrder({{text("Codigo"), 12},
                                  {text("Andamento"), text("FINALIZADO")},
                                  {text("NomeCliente"), text("ANA")},
                                  {text("VrTotal"), 80.0}});
    auto window = shown<Tfreceber>(*m_test);
    // Index 1 is the tab with the service orders, which only the receivables window has.
    window->tabs()->setCurrentIndex(1);
    auto* grid = childWidget<QTableView>(*window, "GridOrdens");
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(headings(grid),
             (QStringList{text("Data"), text("Nº OS"), text("Vendedor"), text("Cód. Cliente"),
                          text("Nome Cliente"), text("Forma Pagamento"), text("Desconto"),
                          text("Valor Total")}));
    QCOMPARE(childWidget<QLabel>(*window, "LabOSNumero")->text(), text("000012"));
    QCOMPARE(childWidget<QLabel>(*window, "LabOSCliente")->text(), text("ANA"));
    QCOMPARE(childWidget<QLabel>(*window, "LabOSValor")->text(), text("R$ 80,00"));
    auto* settle = childWidget<QPushButton>(*window, "BtQuitarOS");
    // Two boxes follow each other: the question, answered with Yes, and the message that the order
    // is settled.
    m_test->messages()
        .expect(OrdersToReceive::SettleQuestion, Messages::Button::Yes)
        .expect(OrdersToReceive::SettledMessage);
    QTest::mouseClick(settle, Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 0);
    // The details beside the grid have to be cleared as well, or they would still show an order
    // that is no longer in the list.
    QVERIFY(childWidget<QLabel>(*window, "LabOSValor")->text().isEmpty());
    // With an empty list the button gives this message straight away and asks nothing.
    m_test->messages().expect(OrdersToReceive::NothingToSettleMessage);
    QTest::mouseClick(settle, Qt::LeftButton);
}

// Compares the job that reached the printer with a listing built here from the same data. The
// layout itself is checked in the printout tests; this one is about passing on the right company,
// lines, total, printer code and code page.
void TestLedgerWindows::thePayablesListingGoesToTheReceiptPrinter() {
    // Has to be stored before the window is made, since the print button is hidden when there is
    // no printer row.
    storePrinter(text("S"));
    m_test->build().payable({{text("Fantasia"), text("LUZ")},
                             {text("Valordocumento"), 10.0},
                             {text("DataPagamento"), QDate(2026, 12, 3)}});
    m_test->build().payable({{text("Fantasia"), text("ÁGUA")}, {text("Valordocumento"), 2.5}});
    auto window = shown<Tfpagar>(*m_test);
    auto* thermal = childWidget<QPushButton>(*window, "BtImprimirTermica");
    QVERIFY(!thermal->isHidden());
    window->tabs()->setCurrentIndex(1);
    // The search tab opens on unpaid payables only. With all of them chosen the listing has both
    // lines, and 10,00 + 2,50 gives the 1250 cents expected below.
    QVERIFY(window->book().chooseSearch(SearchChoice::All));
    m_test->printer().selectPrinter(text("Termica"));
    m_test->messages().expect(PayablesListing::SentMessage);
    // Shift+F1 in the search grid prints the listing.
    QTest::keyClick(childWidget<QTableView>(*window, "GridPesquisa"), Qt::Key_F1,
                    Qt::ShiftModifier);
    QCOMPARE(m_test->printer().jobs().size(), 1);
    // The dates of the period are empty because none were entered. "E" is the code stored by
    // storePrinter.
    const QByteArray expected =
        PayablesListing::document(Company::read(m_test->db()), {}, {}, m_test->clock().now(),
                                  PayablesListing::lines(window->book().list()), 1250, text("E"),
                                  ReceiptPrinterSettings::codePage(m_test->settings()))
            .bytes();
    QCOMPARE(m_test->printer().jobs().first().bytes(), expected);
    // The Epson is told the code page first.
    QVERIFY(expected.startsWith("\x1bt\x10\x0f"));
    QVERIFY(expected.contains("03/12/2026  LUZ"));
    QVERIFY(expected.contains("R$ 12,50\r\n"));
    m_test->messages().expect(PayablesListing::SentMessage);
    // The button takes the same path as the key, so a second job is added and the same message
    // shown.
    QTest::mouseClick(thermal, Qt::LeftButton);
    QCOMPARE(m_test->printer().jobs().size(), 2);
}

void TestLedgerWindows::thermalPrintingIsHiddenWithoutAPrinter() {
    // No printer row is stored here. isHidden() tells that the button itself was hidden, whatever
    // tab is in front.
    auto window = shown<Tfpagar>(*m_test);
    QVERIFY(childWidget<QPushButton>(*window, "BtImprimirTermica")->isHidden());
}

void TestLedgerWindows::savedListsFillTheBoxes() {
    // Writes a file into the test's folder. If it cannot be opened, QVERIFY marks the test as
    // failed but returns only from this lambda, so the test body goes on.
    const auto write = [this](const char* name, const QByteArray& contents) {
        QFile f(QDir(m_test->folder()).filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    };
    // The lists are written before the window is made. lista_saida.txt fills the name box and
    // lista_credor.txt the reference box; the line break at the end of each file adds no empty
    // entry.
    write("lista_saida.txt", "COPEL\r\n");
    write("lista_credor.txt", "LUZ\r\nAGUA\r\n");
    auto window = shown<Tfpagar>(*m_test);
    auto* name = childWidget<QComboBox>(*window, "DBComboNome");
    auto* reference = childWidget<QComboBox>(*window, "DBComboReferencia");
    QCOMPARE(name->count(), 1);
    QCOMPARE(name->itemText(0), text("COPEL"));
    QCOMPARE(reference->count(), 2);
    auto* saveReference = childWidget<QPushButton>(*window, "BtSalvarReferencia");
    QVERIFY(!saveReference->isHidden());
    // Nothing has been typed yet, so there is no new entry to keep.
    QVERIFY(!saveReference->isEnabled());
    QTest::keyClick(name->lineEdit(), Qt::Key_Insert);
    typeText(reference->lineEdit(), text("GÁS"));
    // GÁS is not in the list, so it can be added now.
    QVERIFY(saveReference->isEnabled());
    m_test->messages().expect(text("Deseja salvar essa saída para inclusão posterior?"),
                              Messages::Button::Yes);
    QTest::mouseClick(saveReference, Qt::LeftButton);
    // The new entry goes to the end of the list. The button is disabled again, and the box must
    // keep its text while the list changes.
    QCOMPARE(reference->count(), 3);
    QCOMPARE(reference->itemText(2), text("GÁS"));
    QVERIFY(!saveReference->isEnabled());
    QCOMPARE(reference->currentText(), text("GÁS"));
}

// Closing tries to save first. If that fails, the window must stay open with the entered data; if
// it works, the window closes.
void TestLedgerWindows::closingWithAnUnsavedRecordSavesItFirst() {
    auto window = shown<Tfreceber>(*m_test);
    QTest::keyClick(childWidget<QLineEdit>(*window, "EdLocalizar"), Qt::Key_Insert);
    typeText(childWidget<QComboBox>(*window, "DBComboReferencia")->lineEdit(), text("VENDA"));
    // The reference is there but the amount is missing, so the save is refused and with it the
    // closing.
    m_test->messages().expect(text("Valor da Entrada em branco. Preencha!"));
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    // The focus goes to the box that has to be filled in.
    QCOMPARE(focused(), childWidget<QLineEdit>(*window, "DBEditValor"));
    QTest::keyClicks(childWidget<QLineEdit>(*window, "DBEditValor"), QStringLiteral("7"));
    m_test->messages().expect(text("Despesa Salva com sucesso!"));
    QVERIFY(window->close());
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Valordocumento\" FROM "
                                                        "\"tbreceber\""))
                 .toDouble(),
             7.0);
}

// The calculator only works out a figure; the test makes sure that it writes no record.
void TestLedgerWindows::theLoanCalculatorShowsTheInstalment() {
    auto window = shown<Tfreceber>(*m_test);
    auto* open = childWidget<QToolButton>(*window, "BtCalculadora");
    auto* panel = childWidget<QWidget>(*window, "PanelCalculadora");
    QVERIFY(open->text().isEmpty());
    QVERIFY(!panel->isVisible());
    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    // The button that opens the panel is hidden while the panel is shown, and comes back when it
    // is left.
    QVERIFY(!open->isVisible());
    auto* months = childWidget<QLineEdit>(*window, "EdMeses");
    QCOMPARE(QApplication::focusWidget(), months);
    // 12 months at 2 % a month on 1.000,00: 1000 × 0,02 / (1 − 1,02^−12) = 20 / 0,2115 = 94,56,
    // the equal instalment paid at the end of each month.
    QTest::keyClicks(months, QStringLiteral("12"));
    QTest::keyClicks(childWidget<QLineEdit>(*window, "EdTaxa"), QStringLiteral("2"));
    QTest::keyClicks(childWidget<QLineEdit>(*window, "EdValorEmprestimo"),
                     QStringLiteral("1.000,00"));
    auto* calculate = childWidget<QToolButton>(*window, "BtCalcular");
    QCOMPARE(calculate->toolTip(), text("Calcular"));
    QTest::mouseClick(calculate, Qt::LeftButton);
    auto* instalment = childWidget<QLineEdit>(*window, "EdPrestacao");
    QCOMPARE(instalment->text(), text("94,56"));
    QVERIFY(instalment->isReadOnly());
    // A box that holds no number stops with a message; the result stays.
    childWidget<QLineEdit>(*window, "EdTaxa")->setText(text("x"));
    m_test->messages().expect(text("'x' não é um número válido"));
    QTest::mouseClick(calculate, Qt::LeftButton);
    QCOMPARE(instalment->text(), text("94,56"));
    // Nothing is stored.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbreceber\"")).toInt(),
        0);
    auto* leave = childWidget<QToolButton>(*window, "BtSairCalculadora");
    QCOMPARE(leave->toolTip(), text("Sair da Calculadora!"));
    QTest::mouseClick(leave, Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(open->isVisible());
    // The payables have no calculator.
    Tfpagar payables(m_test->context());
    QVERIFY(!payables.findChild<QWidget*>(QStringLiteral("PanelCalculadora")));
}

// Goes through the instalment panel: first a series that is refused, then one of three instalments
// that is stored.
void TestLedgerWindows::theInstalmentPanelWritesASeries() {
    m_test->build().customer({{text("Nome"), text("MARIA DA SILVA")}});
    auto window = shown<Tfreceber>(*m_test);
    auto* panel = childWidget<QGroupBox>(*window, "PanelParcelas");
    QCOMPARE(panel->title(), text("Gerar Parcelas - Carnê"));
    QVERIFY(!panel->isVisible());
    auto* open = childWidget<QPushButton>(*window, "BtGerarParcelas");
    QCOMPARE(open->toolTip(), text("Gerar Contas Parceladas"));
    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    // The panel starts with today's date, one instalment and an amount of 0,00.
    QCOMPARE(childWidget<QLineEdit>(*window, "MaskEdit7")->text(), text("18/12/2026"));
    auto* document = childWidget<QLineEdit>(*window, "Edit3");
    QCOMPARE(QApplication::focusWidget(), document);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBNumeroParcela")->text(), text("1"));
    QCOMPARE(childWidget<QLineEdit>(*window, "ValorParcela")->text(), text("0,00"));

    // One instalment is refused: it is entered with "Novo".
    QTest::keyClicks(document, QStringLiteral("77x"));
    QCOMPARE(document->text(), text("77"));
    QTest::keyClick(document, Qt::Key_Return);
    auto* customer = childWidget<QComboBox>(*window, "ComClientes");
    // The name is typed in small letters and comes out in capitals, which matches the customer on
    // file.
    typeText(customer->lineEdit(), text("maria da silva"));
    QCOMPARE(customer->currentText(), text("MARIA DA SILVA"));
    typeText(childWidget<QLineEdit>(*window, "ParcelaRef"), text("geladeira"));
    // The count is still 1. The refusal keeps the panel open, so what was typed so far can be used
    // again below.
    m_test->messages().expect(InstalmentPlan::TooFewMessage);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerarParcelaAgora"), Qt::LeftButton);
    QVERIFY(panel->isVisible());

    auto* count = childWidget<QLineEdit>(*window, "DBNumeroParcela");
    // Selecting the old text first makes the 3 replace the 1 instead of being added to it.
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("3"));
    auto* amount = childWidget<QLineEdit>(*window, "ValorParcela");
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("250,50"));
    auto* no = childWidget<QRadioButton>(*window, "RbEntradaNao");
    // "Não" means no down payment, and the summary line repeats the choice together with the
    // count.
    QTest::mouseClick(no, Qt::LeftButton, {}, QPoint(4, no->height() / 2));
    QCOMPARE(childWidget<QLabel>(*window, "LabResumoParcelas")->text(),
             text("Sem Entrada + 3 Parcela(s)"));
    QVERIFY(childWidget<QLabel>(*window, "LabResumoParcelas")->isVisible());
    m_test->messages().expect(InstalmentPlan::GeneratedMessage);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerarParcelaAgora"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    // Afterwards the window lists the unpaid receivables, where the three new ones are: 3 × 250,50
    // = 751,50.
    QCOMPARE(window->book().count(), 3);
    QCOMPARE(childWidget<QLabel>(*window, "LabFiltro")->text(), text("Não Pagas"));
    QCOMPARE(childWidget<QLabel>(*window, "LabTotal")->text(), text("Total: 751,50"));
    // Without a down payment the first instalment is due one month after 18/12/2026. Dates are
    // stored as year-month-day text, so MIN finds the earliest one.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT MIN(\"DataVencimento\") FROM "
                                                        "\"tbreceber\""))
                 .toString(),
             text("2027-01-18"));
}

// The panel can be closed with its button or by moving the focus out of it. Neither way may store
// anything.
void TestLedgerWindows::theInstalmentPanelClosesWhenLeft() {
    auto window = shown<Tfreceber>(*m_test);
    auto* panel = childWidget<QGroupBox>(*window, "PanelParcelas");
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerarParcelas"), Qt::LeftButton);
    QTest::mouseClick(childWidget<QToolButton>(*window, "BtFecharParcelas"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerarParcelas"), Qt::LeftButton);
    auto* date = childWidget<QLineEdit>(*window, "MaskEdit7");
    date->setFocus();
    date->selectAll();
    // The 31st of February fits the digits of a date but is no date, so it is refused when the box
    // is left. The panel stays open.
    QTest::keyClicks(date, QStringLiteral("31022027"));
    m_test->messages().expect(text("Data Inválida!"));
    QTest::keyClick(date, Qt::Key_Tab);
    QVERIFY(panel->isVisible());
    // This box lies outside the panel, and moving the focus there closes the panel.
    childWidget<QLineEdit>(*window, "EdLocalizar")->setFocus();
    QVERIFY(!panel->isVisible());
    QVERIFY(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbreceber\"")).toInt() ==
        0);
}

void TestLedgerWindows::theBookletIsPrintedFromTheSearchTab() {
    m_test->build().receivable({{text("Fantasia"), text("GELADEIRA")}, {text("DocParcela"), 1}});
    auto window = shown<Tfreceber>(*m_test);
    QString title;
    // Starts with a value that neither preview uses, so a preview that is never opened cannot pass
    // for the right zoom.
    ReportPreview::Zoom zoom = ReportPreview::Zoom::Percent;
    // The window calls this function with the report and the zoom it wants, so the test can look
    // at both without opening a preview window.
    window->setPreview([&](const ReportDefinition& definition, ReportPreview::Zoom shownZoom) {
        title = definition.title();
        zoom = shownZoom;
    });
    // The search tab is index 2 in the receivables window. The booklet opens as a whole page, the
    // list report at page width.
    window->tabs()->setCurrentIndex(2);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerarCarne"), Qt::LeftButton);
    QCOMPARE(title, text("Carnê"));
    QCOMPARE(zoom, ReportPreview::Zoom::WholePage);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimir"), Qt::LeftButton);
    QCOMPARE(title, text("Entradas"));
    QCOMPARE(zoom, ReportPreview::Zoom::PageWidth);
}

void TestLedgerWindows::everyFieldLetsTheWindowClose_data() {
    QTest::addColumn<bool>("payables");
    QTest::newRow("receivables") << false;
    QTest::newRow("payables") << true;
}

// With the focus in each control in turn, the close box closes the window, and on the search
// tab so does Esc; nothing is asked and nothing is shown.
void TestLedgerWindows::everyFieldLetsTheWindowClose() {
    QFETCH(bool, payables);
    // One record in each table, so that the window under test has something to show.
    m_test->build().receivable({});
    m_test->build().payable({});
    // The return type is written out because the two branches give different pointer types, which
    // both convert to one of the base class.
    const auto open = [&]() -> std::unique_ptr<LedgerWindow> {
        if (payables)
            return shown<Tfpagar>(*m_test);
        return shown<Tfreceber>(*m_test);
    };
    // Names are kept instead of pointers: the window they come from is destroyed at the end of the
    // block, and each pass below opens a new one.
    QStringList names;
    {
        auto window = open();
        for (QWidget* w : window->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
                names << w->objectName();
    }
    // Guards against a loop with next to nothing in it, which would pass without testing anything.
    QVERIFY(names.size() > 20);
    for (const QString& name : std::as_const(names)) {
        for (bool byEsc : {false, true}) {
            auto window = open();
            QWidget* w = window->findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            // The Esc pass starts on the search tab because Esc moves the focus back on the record
            // tab and does not close the window there.
            if (byEsc)
                window->tabs()->setCurrentWidget(
                    window->findChild<QWidget*>(QStringLiteral("TabPesquisa")));
            for (QWidget* parent = w->parentWidget(); parent; parent = parent->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(parent->parentWidget()))
                    tabs->setCurrentWidget(parent);
            w->setFocus();
            const bool onSearch =
                window->tabs()->currentWidget()->objectName() == QLatin1String("TabPesquisa");
            if (byEsc && onSearch) {
                // Esc in the second date goes back to the first one first.
                if (name == QLatin1String("EdPesquisaAte"))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                // The focus widget is asked for again here, since the first Esc may have moved the
                // focus.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                window->close();
            }
            QVERIFY2(!window->isVisible(), qPrintable(name));
        }
    }
    // Nothing was edited, so closing must neither save nor ask. A single message from any of the
    // passes fails the test.
    QVERIFY(m_test->messages().shown().isEmpty());
}

// In a program linked with Qt Widgets this main makes a QApplication, which has to exist before
// any of the windows is built.
QTEST_MAIN(TestLedgerWindows)
#include "tst_ledgerwindows.moc"
