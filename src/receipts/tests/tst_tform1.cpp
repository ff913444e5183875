/*
 * Drives the receipt and promissory note window through its widgets and checks what is shown,
 * printed and stored. Before each test or data row a fresh context with its own database, message
 * queue, capturing printer and fixed clock is made, and afterwards message expectations left unmet
 * fail the test. Rows are usually stored first, since the window opens on what it finds; then it
 * is shown and activated, and keys and clicks are sent to child widgets found by object name.
 * Printing is either recorded by a callback or, where windows come from the command registry, runs
 * through to the captured job or the preview. Expected messages have to be queued before the
 * action that raises them.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/amountinwords.h"
#include "data/query.h"
#include "receipts/core/promissorynotes.h"
#include "receipts/core/receiptcoupon.h"
#include "receipts/core/receipts.h"
#include "receipts/ui/dropdownbox.h"
#include "receipts/ui/receiptwindows.h"
#include "receipts/ui/tform1.h"
#include "reporting/ui/reportpreview.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

using Printout = TForm1::Printout;
// Lets Printout travel through QVariant, which the "printout" data column and its QFETCH need. It
// stands at global scope because the macro specialises a Qt template and cannot be used inside the
// unnamed namespace below.
Q_DECLARE_METATYPE(TForm1::Printout)

namespace {

// The exact wording for 1.555,23, compared character by character, including the commas, "Um Mil"
// and the final full stop. The keyboard test finds it on the screen and in the table, the print
// test in the fields handed to the printout.
const QString Words1555 =
    QStringLiteral("Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte e Três Centavos.");

// Reads what the user sees, not what is stored. It works for QLineEdit children only; combo boxes
// and the multi-line boxes are looked up with their own type in the tests.
QString shown(const QWidget& window, const char* name) {
    return childWidget<QLineEdit>(window, name)->text();
}

// Reads one column straight from the table, so a test can tell a real save from a value that is
// merely on the screen. A column name cannot be a bound parameter, so it is quoted and put into
// the SQL text, while the number is bound.
QString storedReceipt(Database& db, const QString& field, int number) {
    return Query::scalar(db,
                         QStringLiteral("SELECT %1 FROM \"cadastro\" WHERE \"Codigo\" = :codigo")
                             .arg(quoteIdentifier(field)),
                         {{QStringLiteral("codigo"), number}})
        .toString();
}

} // namespace

// Holds one test per behaviour of the window, with the helpers and recorders they share. Qt Test
// uses the same object for the whole run, so state kept in members survives from one test to the
// next unless init() resets it.
class TestTForm1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function, and again around each row of a
    // data-driven one, so rows never see each other's records.
    void init();
    void cleanup();

    void captionsAndOpening();
    void menuEntriesOpenTheirPage_data();
    void menuEntriesOpenTheirPage();
    void thermalButtonFollowsThePrinterSetting_data();
    void thermalButtonFollowsThePrinterSetting();
    void enterAndEscMoveBetweenFields();
    void leavingTheValueByKeyboard();
    void aWrongValueKeepsTheFocusAndWritesNothing();
    void customerCodeByEnter();
    void payerAndIssuerDropDowns();
    void printChoicesShowTheirButtons();
    void everyPrintButtonPrintsWhatTheScreenShows_data();
    void everyPrintButtonPrintsWhatTheScreenShows();
    void anAmountThatCannotPrintPrintsNothing();
    void thermalCouponGoesToTheReceiptPrinter();
    void theStandardPrintoutShowsTheLogoOrSaysWhyNot_data();
    void theStandardPrintoutShowsTheLogoOrSaysWhyNot();
    void cancelOnOnePageLeavesTheOtherUntouched();
    void deleteAsksAndReturnsToTheCustomerCode();
    void dueDateByKeyboardAndItsButton();
    void closingSavesWhatWasTyped_data();
    void closingSavesWhatWasTyped();
    void closingDropsAnUntouchedNewDocument();
    void closesFromAnyField_data();
    void closesFromAnyField();
    void fitsTheScreen();

private:
    // Builds the window with recorders in place of its outside effects: a printout is noted in
    // m_printed and m_fields, and a request for the customer screen only raises a counter. Both
    // lambdas capture this and the window works on m_test's context, so the returned window must
    // be destroyed before cleanup() drops that context. Local variables in the tests ensure this.
    std::unique_ptr<TForm1> makeWindow(TForm1::Page page = TForm1::Page::Receipt) {
        auto window =
            std::make_unique<TForm1>(m_test->context(), LoggedUser{}, page,
                                     [this](Printout printout, const DocumentFields& fields) {
                                         m_printed << printout;
                                         // Overwrites the fields of an earlier printout, whereas
                                         // the list above grows. A test that prints twice can
                                         // therefore inspect the values of the last one only.
                                         m_fields = fields;
                                     });
        window->setCustomerScreen([this](QWidget*) { ++m_customerScreens; });
        return window;
    }
    // Focus checks need an active window, because QApplication::focusWidget() is null while none
    // of the application's windows has the keyboard focus. The function returns void because
    // QVERIFY leaves it with a plain return on failure.
    void showAndActivate(QWidget& window) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Writes the row directly, without the window's own save. Amount and words are both stored as
    // text, and several tests count on "10,00" and "Dez Reais." to show that a refused change left
    // the record alone.
    void storeReceipt(int number, const QString& payer) {
        m_test->db().insertRow(QStringLiteral("cadastro"),
                               {{QStringLiteral("Codigo"), number},
                                {QStringLiteral("Reci"), payer},
                                {QStringLiteral("Valor2"), QStringLiteral("10,00")},
                                {QStringLiteral("Importancia"), QStringLiteral("Dez Reais.")}});
    }
    // Stores the receipt printer's setting: "S" in Porta makes the thermal button visible and "N"
    // hides it. The model goes to the column Daruma and is the value the coupon test passes on to
    // ReceiptCoupon::build(). Call it before the window is created.
    void setPrinter(const QString& porta, const QString& model = QStringLiteral("E")) {
        m_test->db().insertRow(
            QStringLiteral("tbPortaImpressora"),
            {{QStringLiteral("Porta"), porta}, {QStringLiteral("Daruma"), model}});
    }

    // Owns the database, the message queue, the printer and the temporary folder of the running
    // test. It is null between cleanup() and the next init().
    std::unique_ptr<TestContext> m_test;
    // A list rather than a single value, so that comparing it proves both the kind of printout and
    // that it ran exactly once.
    QList<Printout> m_printed;
    // Values handed over with the latest printout, keyed by column name.
    DocumentFields m_fields;
    // Number of times the window asked for the customer screen.
    int m_customerScreens = 0;
};

// Fixes the clock at 5 March 2010, 9:00, on which the expected text "05 de março de 2010" rests.
// The recorders are emptied here because the test object outlives the single test.
void TestTForm1::init() {
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2010, 3, 5), QTime(9, 0)));
    m_printed.clear();
    m_fields.clear();
    m_customerScreens = 0;
}

void TestTForm1::cleanup() {
    // An expected message that never came fails the test here, with the pending ones as the
    // failure text. QVERIFY2 then returns before the reset, and the next init() replaces the
    // context instead.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Pins the wording of the window and the state it opens in. The window is never shown here, since
// captions, models and enabled states can be read without it. The note has number 4 although it is
// the only one, so "000004" proves that the stored number is displayed and not a position or a
// count.
void TestTForm1::captionsAndOpening() {
    storeReceipt(1, QStringLiteral("ANA"));
    storeReceipt(2, QStringLiteral("BRUNO"));
    m_test->db().insertRow(
        QStringLiteral("BD_NP"),
        {{QStringLiteral("Codigo"), 4}, {QStringLiteral("Emitente"), QStringLiteral("CARLA")}});
    const auto window = makeWindow();
    QCOMPARE(window->objectName(), QStringLiteral("TForm1"));
    QCOMPARE(window->windowTitle(), QStringLiteral("RECIBO"));
    auto* pages = childWidget<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->tabText(0), QStringLiteral("Emitir Recibo"));
    // The blank at the end belongs to the expected caption; comparisons here do not trim. The same
    // holds for several label texts further down.
    QCOMPARE(pages->tabText(1), QStringLiteral("Emitir Nota Promissória "));
    QCOMPARE(pages->currentIndex(), 0);

    // Captions are gathered in the order of the object names and compared as one list, so the two
    // lists must be kept in the same order and length. The ampersands are part of the text, which
    // pins the shortcut letters too.
    QStringList captions;
    for (const char* name :
         {"BtNovo", "BtGravar", "BtCancelar", "BtApagar", "BtImprimirA4", "BtImprimirA4Padrao",
          "BtImprimir1Via", "BtImprimir2Vias", "BtImprTermica", "BtNovoNP", "BtGravarNP",
          "BtCancelarNP", "BtApagarNP", "BtImprimirNP"})
        captions << childWidget<QPushButton>(*window, name)->text();
    QStringList expected;
    for (const char* caption :
         {"&Novo", "&Gravar", "&Cancelar", "&Apagar", "&Imprimir A4...", "&Imprimir A4...",
          "Imprimir / 1 via", "Imprimir / 2 vias", "Impr. Termica", "&Novo", "&Gravar", "&Cancelar",
          "&Apagar", "&Imprimir..."})
        expected << QString::fromUtf8(caption);
    QCOMPARE(captions, expected);
    QCOMPARE(childWidget<QRadioButton>(*window, "RbPersonalizada")->text(),
             QStringLiteral("Pesonalizada"));
    QCOMPARE(childWidget<QRadioButton>(*window, "RbPadrao")->text(), QStringLiteral("Padrão"));
    QCOMPARE(childWidget<QRadioButton>(*window, "Rb1Via")->text(), QStringLiteral("1 (Uma) via"));
    QCOMPARE(childWidget<QRadioButton>(*window, "Rb2Vias")->text(),
             QStringLiteral("2 (Duas) vias"));
    QCOMPARE(childWidget<QGroupBox>(*window, "PanelVias")->title(),
             QStringLiteral("Selecione Qtd :"));
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupImprimir")->title(),
             QStringLiteral("Imprimir Versão de Recibo"));
    QCOMPARE(childWidget<QRadioButton>(*window, "RbDigitarEmitente")->text(),
             QStringLiteral("Digitar Emitente"));
    QCOMPARE(childWidget<QRadioButton>(*window, "RbBuscarEmitente")->text(),
             QStringLiteral("Buscar Emitente"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdValor2")->toolTip(),
             QStringLiteral("Ex: Para 1.555,23 Coloque 1555,23 sem o ponto!!!!"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtAos")->toolTip(),
             QStringLiteral("Preenche Automatico o campo Aos!"));
    // The labels are not looked up by object name; their texts are collected and searched. A
    // caption must equal a whole label text, and the position of a label does not matter.
    QStringList labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        labels << label->text();
    // Each caption is also given as the failure message, so a missing one is named. The literals
    // hold accented letters and are turned into QString as UTF-8.
    for (const char* caption :
         {"Codigo Cliente", "Recebi(emos)", "CPF/CNPJ", "Endereço", "Valor do Recibo",
          "A importância de:", "Referente", "Cidade ", "UF", "Data ", "RG/IE", "Obs: (rodapé)",
          "Localizar Cliente", "Ao (s)", "Pagarei por esta única via de NOTA PROMISSÓRIA a ",
          "CPF / CNPJ", "Valor da nota", "Ou a sua Ordem a quantia de :", "Localizar Emitente"})
        QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupDadosCliente")->title(),
             QStringLiteral("Dados do Cliente"));
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupVencimento")->title(),
             QStringLiteral("Vencimento Dia / Mês / ano"));

    // On the last receipt and the last note; the lists show number and name.
    QCOMPARE(shown(*window, "EdCodigo"), QStringLiteral("000002"));
    QCOMPARE(childWidget<DropDownBox>(*window, "CbReci")->currentText(), QStringLiteral("BRUNO"));
    QCOMPARE(shown(*window, "EdCodigoNP"), QStringLiteral("000004"));
    auto* receipts = childWidget<QTableView>(*window, "GradeRecibos");
    QCOMPARE(receipts->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nº"));
    QCOMPARE(receipts->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Recebemos"));
    QCOMPARE(receipts->model()->rowCount(), 2);
    // Rows count from 0, so row 1 is receipt number 2, the same one the boxes show.
    QCOMPARE(receipts->currentIndex().row(), 1);
    // Column 1 is the name column. For notes it shows Emitente, where the receipts list shows the
    // payer.
    QCOMPARE(childWidget<QTableView>(*window, "GradeNotas")->model()->index(0, 1).data().toString(),
             QStringLiteral("CARLA"));
    // Nothing has been edited yet, so there is nothing to save or to cancel.
    QVERIFY(!childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(*window, "BtCancelar")->isEnabled());
    // The words are shown, never typed.
    QVERIFY(childWidget<QPlainTextEdit>(*window, "EdImportancia")->isReadOnly());
    QCOMPARE(childWidget<QPlainTextEdit>(*window, "EdImportancia")->toPlainText(),
             QStringLiteral("Dez Reais."));
}

// The command is carried as int and cast back in the test, so the column needs no metatype for
// MainCommand. The page number is the tab index: 0 for receipts, 1 for notes.
void TestTForm1::menuEntriesOpenTheirPage_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("page");
    QTest::newRow("Recibo") << int(MainCommand::Recibo) << 0;
    QTest::newRow("Nota Promissoria") << int(MainCommand::NotaPromissoria) << 1;
}

// Creates the window through the command registry instead of makeWindow(), so it covers the
// registration itself: the right class, the right tab and the first field that gets the focus.
// That field is the customer code for receipts and the day for notes.
void TestTForm1::menuEntriesOpenTheirPage() {
    QFETCH(int, command);
    QFETCH(int, page);
    CommandWindows windows;
    registerReceiptWindows(windows);
    const auto window = windows.create(MainCommand(command), m_test->context(), LoggedUser{});
    QVERIFY(qobject_cast<TForm1*>(window.get()));
    QCOMPARE(childWidget<QTabWidget>(*window, "PageControl1")->currentIndex(), page);
    showAndActivate(*window);
    // Without the cast the two branches have unrelated pointer types and the conditional
    // expression does not compile. QWidget* is also the type focusWidget() returns, which QCOMPARE
    // needs on both sides.
    QCOMPARE(QApplication::focusWidget(),
             page == 0 ? static_cast<QWidget*>(childWidget<QLineEdit>(*window, "EdCodigo2"))
                       : childWidget<QComboBox>(*window, "CbDia"));
}

void TestTForm1::thermalButtonFollowsThePrinterSetting_data() {
    QTest::addColumn<QString>("porta");
    QTest::addColumn<bool>("visible");
    // An empty value stands for no row in the settings table at all, which is a different case
    // from a row holding "N".
    QTest::newRow("never configured") << QString() << false;
    QTest::newRow("off") << QStringLiteral("N") << false;
    QTest::newRow("on") << QStringLiteral("S") << true;
}

void TestTForm1::thermalButtonFollowsThePrinterSetting() {
    QFETCH(QString, porta);
    QFETCH(bool, visible);
    // The row has to exist before the window is built, as the setting is not changed afterwards in
    // this test.
    if (!porta.isEmpty())
        setPrinter(porta);
    const auto window = makeWindow();
    // A child of a hidden window reports isVisible() as false. Without showing the window the "on"
    // row would fail, and the other two would pass without proving anything.
    showAndActivate(*window);
    QCOMPARE(childWidget<QPushButton>(*window, "BtImprTermica")->isVisible(), visible);
}

// Enter goes forward through the fields and Esc goes back. Most keys are sent to whatever widget
// has the focus, so each step starts from where the previous one really ended.
void TestTForm1::enterAndEscMoveBetweenFields() {
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo2");
    auto* payer = childWidget<DropDownBox>(*window, "CbReci");
    code->setFocus();
    // Enter on an empty code moves on; no customer screen.
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), payer);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdCpfpagador"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), payer);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), code);
    // Checked after the whole walk: Enter on the empty code counted no request for a customer
    // screen, and Esc moved the focus without closing the window.
    QCOMPARE(m_customerScreens, 0);
    QVERIFY(window->isVisible());

    auto* reason = childWidget<QLineEdit>(*window, "EdReferente");
    reason->setFocus();
    // Key_Enter is the key on the numeric pad and Key_Return the main one; both have to move on.
    QTest::keyClick(reason, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdCidade"));
    auto* issuerId = childWidget<QLineEdit>(*window, "EdRgemitente");
    issuerId->setFocus();
    QTest::keyClick(issuerId, Qt::Key_Return);
    // From the issuer's RG the order goes to the address and then to the footer remark, so a
    // change of the field order shows up here.
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdEnd2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdObs_recibo"));
}

// Follows one receipt from "&Novo" to the saved row. Leaving the value box with Enter does the
// work: 1555,23 becomes 1.555,23, the words are filled in and the focus goes to the reason,
// skipping the read-only words.
void TestTForm1::leavingTheValueByKeyboard() {
    const auto window = makeWindow();
    showAndActivate(*window);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtNovo"), Qt::LeftButton);
    // The table is empty, so the new receipt gets number 1, shown with six digits.
    QCOMPARE(shown(*window, "EdCodigo"), QStringLiteral("000001"));
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdCodigo2"));
    auto* amount = childWidget<QLineEdit>(*window, "EdValor2");
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("1555,23"));
    // Checked before the box is left: typing alone already counts as a change that can be saved.
    QVERIFY(childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(amount->text(), QStringLiteral("1.555,23"));
    QCOMPARE(childWidget<QPlainTextEdit>(*window, "EdImportancia")->toPlainText(), Words1555);
    // The date comes from the fixed clock set in init(), not from the day the test runs.
    QCOMPARE(shown(*window, "EdDiames"), QStringLiteral("05 de março de 2010"));
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdReferente"));
    typeText(QApplication::focusWidget(), QStringLiteral("CONSERTO"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    // From here the table is read, not the screen. The amount is stored as formatted text, with
    // the thousands dot, together with its words.
    QCOMPARE(storedReceipt(m_test->db(), QStringLiteral("Importancia"), 1), Words1555);
    QCOMPARE(storedReceipt(m_test->db(), QStringLiteral("Valor2"), 1), QStringLiteral("1.555,23"));
    QCOMPARE(storedReceipt(m_test->db(), QStringLiteral("Referente"), 1),
             QStringLiteral("CONSERTO"));
    // After the save the receipt is no longer being edited, so both buttons are off again.
    QVERIFY(!childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(*window, "BtCancelar")->isEnabled());
}

// Covers two kinds of refusal. Text that is no number stays as typed and the old words remain; a
// number beyond the range of the words is still formatted, but the words are emptied. In both
// cases the focus ends up in the value box again.
void TestTForm1::aWrongValueKeepsTheFocusAndWritesNothing() {
    storeReceipt(1, QStringLiteral("ANA"));
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* amount = childWidget<QLineEdit>(*window, "EdValor2");
    amount->setFocus();
    // The box holds "10,00" from the stored row; with all of it selected, the first key replaces
    // it instead of adding to it.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("abc"));
    m_test->messages().expect(QStringLiteral("'abc' não é um número válido"));
    QTest::keyClick(amount, Qt::Key_Tab);
    // Delivers the events posted while the Tab was handled, so the focus is read after it has
    // settled.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), amount);
    QCOMPARE(amount->text(), QStringLiteral("abc"));
    QCOMPARE(childWidget<QPlainTextEdit>(*window, "EdImportancia")->toPlainText(),
             QStringLiteral("Dez Reais."));

    // "&Gravar" (a click leaves the focus in the box) reads the text again: nothing written.
    m_test->messages().expect(QStringLiteral("'abc' não é um número válido"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    // The table still holds the amount put there by storeReceipt(), which shows that the refused
    // save did not write the row's value.
    QCOMPARE(storedReceipt(m_test->db(), QStringLiteral("Valor2"), 1), QStringLiteral("10,00"));

    // Out of range: the message, the figure and no words.
    amount->selectAll();
    // The dots are read as thousands separators, so this is a valid number, one million. That is
    // over the limit, hence the range message instead of the one for invalid numbers.
    QTest::keyClicks(amount, QStringLiteral("1.000.000"));
    m_test->messages().expect(AmountInWords::rangeMessage());
    QTest::keyClick(amount, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), amount);
    QCOMPARE(amount->text(), QStringLiteral("1.000.000,00"));
    QCOMPARE(childWidget<QPlainTextEdit>(*window, "EdImportancia")->toPlainText(), QString());
}

// Enter on a customer code either fills the payer's boxes or asks for the customer screen. Only
// customer 7 exists; code 8 is tried first, so the second attempt also shows that a miss does not
// block a later hit.
void TestTForm1::customerCodeByEnter() {
    m_test->build().customer({{QStringLiteral("Codigo"), 7},
                              {QStringLiteral("Nome"), QStringLiteral("JOSÉ DA SILVA")},
                              {QStringLiteral("Endereco"), QStringLiteral("RUA B, 20")},
                              {QStringLiteral("CIC"), QStringLiteral("123.456.789-00")}});
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo2");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("8"));
    QTest::keyClick(code, Qt::Key_Return);
    // No such customer: the customer screen, no message, the focus stays.
    QCOMPARE(m_customerScreens, 1);
    QCOMPARE(QApplication::focusWidget(), code);

    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("7"));
    QTest::keyClick(code, Qt::Key_Return);
    // Still 1 from the attempt with code 8: a customer that is found needs no screen.
    QCOMPARE(m_customerScreens, 1);
    QCOMPARE(childWidget<DropDownBox>(*window, "CbReci")->currentText(),
             QStringLiteral("JOSÉ DA SILVA"));
    QCOMPARE(shown(*window, "EdEnd"), QStringLiteral("RUA B, 20"));
    QCOMPARE(shown(*window, "EdCpfpagador"), QStringLiteral("123.456.789-00"));
    // No receipt was stored and "&Novo" was not pressed, so taking over the customer has itself
    // started receipt number 1.
    QCOMPARE(shown(*window, "EdCodigo"), QStringLiteral("000001"));
    // The focus jumps over the boxes just filled and lands on the first one the user still has to
    // supply.
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdValor2"));
}

// Choosing from either drop-down fills the related boxes. The customers are inserted with MARIA
// before ANA, so finding ANA as the first item proves sorting by name and not by order of entry.
void TestTForm1::payerAndIssuerDropDowns() {
    m_test->build().customer({{QStringLiteral("Codigo"), 3},
                              {QStringLiteral("Nome"), QStringLiteral("MARIA")},
                              {QStringLiteral("Endereco"), QStringLiteral("AV. BRASIL, 500")},
                              {QStringLiteral("CIC"), QStringLiteral("987")},
                              {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
                              {QStringLiteral("UF"), QStringLiteral("SP")}});
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* payer = childWidget<DropDownBox>(*window, "CbReci");
    payer->setFocus();
    payer->showPopup();
    // Filled as it opens, in name order.
    QCOMPARE(payer->count(), 2);
    QCOMPARE(payer->itemText(0), QStringLiteral("ANA"));
    payer->hidePopup();
    // The customer registered while the window is open is offered the next time.
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("BRUNO")}});
    // Opening the list again reads the customers again, so the count goes from 2 to 3 without a
    // new window.
    payer->showPopup();
    QCOMPARE(payer->count(), 3);
    // While the list is open its view takes the keys. End goes to the last of ANA, BRUNO and
    // MARIA, and Return picks it.
    QTest::keyClick(payer->view(), Qt::Key_End);
    QTest::keyClick(payer->view(), Qt::Key_Return);
    QCOMPARE(payer->currentText(), QStringLiteral("MARIA"));
    QCOMPARE(shown(*window, "EdCpfpagador"), QStringLiteral("987"));
    QCOMPARE(shown(*window, "EdEnd"), QStringLiteral("AV. BRASIL, 500"));
    // The customer code is shown plain, as "3", unlike the receipt number with its leading zeros.
    QCOMPARE(shown(*window, "EdCodigo2"), QStringLiteral("3"));
    QCOMPARE(shown(*window, "EdCidade"), QStringLiteral("CAMPINAS"));
    QCOMPARE(shown(*window, "EdUF"), QStringLiteral("SP"));
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdValor2"));

    // The company is stored after the window was opened and is still offered, because the issuer
    // list is filled on opening too.
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA SÃO JOÃO")},
                            {QStringLiteral("Cnpj"), QStringLiteral("12.345.678/0001-90")},
                            {QStringLiteral("IE"), QStringLiteral("110")},
                            {QStringLiteral("End"), QStringLiteral("RUA DAS FLORES, 100")}});
    auto* typed = childWidget<QLineEdit>(*window, "EdEmitente");
    auto* chosen = childWidget<DropDownBox>(*window, "CbEmitente");
    // The issuer has two widgets, one for typing and one for choosing, and the radio buttons
    // decide which of them is visible.
    QVERIFY(typed->isVisible() && !chosen->isVisible());
    childWidget<QRadioButton>(*window, "RbBuscarEmitente")->click();
    QVERIFY(!typed->isVisible() && chosen->isVisible());
    chosen->showPopup();
    QCOMPARE(chosen->count(), 1);
    QTest::keyClick(chosen->view(), Qt::Key_Return);
    QCOMPARE(shown(*window, "EdCpf"), QStringLiteral("12.345.678/0001-90"));
    QCOMPARE(shown(*window, "EdRgemitente"), QStringLiteral("110"));
    QCOMPARE(shown(*window, "EdEnd2"), QStringLiteral("RUA DAS FLORES, 100"));
    childWidget<QRadioButton>(*window, "RbDigitarEmitente")->click();
    // Going back to typing keeps the issuer chosen in the list, so the name can be edited from
    // there.
    QCOMPARE(typed->text(), QStringLiteral("LOJA SÃO JOÃO"));
}

// The version chosen decides which print button is visible, and for the standard version the
// number of copies decides which button the panel offers. The steps depend on each other, as each
// click on the standard button flips the panel.
void TestTForm1::printChoicesShowTheirButtons() {
    storeReceipt(1, QStringLiteral("ANA"));
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* personalised = childWidget<QPushButton>(*window, "BtImprimirA4");
    auto* standard = childWidget<QPushButton>(*window, "BtImprimirA4Padrao");
    auto* panel = childWidget<QGroupBox>(*window, "PanelVias");
    auto* one = childWidget<QPushButton>(*window, "BtImprimir1Via");
    auto* two = childWidget<QPushButton>(*window, "BtImprimir2Vias");
    QVERIFY(personalised->isVisible() && !standard->isVisible() && !panel->isVisible());
    childWidget<QRadioButton>(*window, "RbPadrao")->click();
    QVERIFY(!personalised->isVisible() && standard->isVisible());
    // "&Imprimir A4..." of the standard version toggles the panel.
    QTest::mouseClick(standard, Qt::LeftButton);
    // One copy is the initial choice, so only its button is visible when the panel opens.
    QVERIFY(panel->isVisible() && one->isVisible() && !two->isVisible());
    QTest::mouseClick(standard, Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    // The panel was closed by the second click; this third one opens it again so that the copies
    // can be changed.
    QTest::mouseClick(standard, Qt::LeftButton);
    childWidget<QRadioButton>(*window, "Rb2Vias")->click();
    QVERIFY(!one->isVisible() && two->isVisible());
    QTest::mouseClick(two, Qt::LeftButton);
    // Exactly one entry: the three clicks that opened and closed the panel printed nothing.
    QCOMPARE(m_printed, QList<Printout>{Printout::StandardTwoCopies});
    // Printing closes the panel as well, without another click on the standard button.
    QVERIFY(!panel->isVisible());
}

// The columns give the object names of the controls to press. An empty version or copies means
// there is no such choice to make, as for the note, which has its own page and a single print
// button.
void TestTForm1::everyPrintButtonPrintsWhatTheScreenShows_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Printout>("printout");
    QTest::newRow("personalised") << "RbPersonalizada"
                                  << ""
                                  << "BtImprimirA4" << Printout::Personalised;
    QTest::newRow("standard, 1 via") << "RbPadrao"
                                     << "Rb1Via"
                                     << "BtImprimir1Via" << Printout::StandardOneCopy;
    QTest::newRow("standard, 2 vias") << "RbPadrao"
                                      << "Rb2Vias"
                                      << "BtImprimir2Vias" << Printout::StandardTwoCopies;
    QTest::newRow("the note") << ""
                              << ""
                              << "BtImprimirNP" << Printout::Note;
}

// One body serves both pages: note selects the page to open, the amount box and the field names to
// look up. Printing straight after typing shows that the print button reads the box itself and
// does not depend on a save or on leaving the field.
void TestTForm1::everyPrintButtonPrintsWhatTheScreenShows() {
    QFETCH(QString, version);
    QFETCH(QString, copies);
    QFETCH(QString, button);
    QFETCH(Printout, printout);
    storeReceipt(1, QStringLiteral("ANA"));
    m_test->db().insertRow(QStringLiteral("BD_NP"), {{QStringLiteral("Codigo"), 1},
                                                     {QStringLiteral("Dia"), 5},
                                                     {QStringLiteral("Mes"), QStringLiteral("03")},
                                                     {QStringLiteral("Ano"), 2010}});
    const bool note = printout == Printout::Note;
    const auto window = makeWindow(note ? TForm1::Page::Note : TForm1::Page::Receipt);
    showAndActivate(*window);
    // Typed, not saved and not yet left: the printout states it.
    auto* amount = childWidget<QLineEdit>(*window, note ? "EdValorNP" : "EdValor2");
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("1555,23"));
    if (!note)
        childWidget<QLineEdit>(*window, "EdReferente")->setText(QString());
    if (!version.isEmpty())
        childWidget<QRadioButton>(*window, qPrintable(version))->click();
    // The standard version takes two more steps: its button opens the panel, and the copies chosen
    // there bring up the button that really prints.
    if (version == QLatin1String("RbPadrao")) {
        childWidget<QPushButton>(*window, "BtImprimirA4Padrao")->click();
        childWidget<QRadioButton>(*window, qPrintable(copies))->click();
    }
    QTest::mouseClick(childWidget<QPushButton>(*window, qPrintable(button)), Qt::LeftButton);
    QCOMPARE(m_printed, QList<Printout>{printout});
    // The printout gets the formatted amount, not the typed 1555,23, and the box is brought up to
    // date as well, as checked below.
    QCOMPARE(m_fields.value(note ? QStringLiteral("Valor") : QStringLiteral("Valor2")),
             QStringLiteral("1.555,23"));
    // The words travel under Ou for a note and under Importancia for a receipt.
    QCOMPARE(m_fields.value(note ? QStringLiteral("Ou") : QStringLiteral("Importancia")),
             Words1555);
    QCOMPARE(amount->text(), QStringLiteral("1.555,23"));
    // The stored note has no such text and its button was not pressed, so it is worked out for the
    // printout from day 5, month 03 and year 2010.
    if (note)
        QCOMPARE(m_fields.value(QStringLiteral("Aos")),
                 QStringLiteral("Ao(s) cinco dia(s) do mes de março do ano de dois mil e dez"));
    else
        QCOMPARE(m_fields.value(QStringLiteral("Reci")), QStringLiteral("ANA"));
}

// An amount is checked before anything is handed to the printer. An empty one and one beyond the
// range each bring their own message, and neither may reach the recorder.
void TestTForm1::anAmountThatCannotPrintPrintsNothing() {
    const auto window = makeWindow();
    showAndActivate(*window);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtNovo"), Qt::LeftButton);
    m_test->messages().expect(QStringLiteral("Valor Não pode ser nulo!"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimirA4"), Qt::LeftButton);
    auto* amount = childWidget<QLineEdit>(*window, "EdValor2");
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("1000000"));
    m_test->messages().expect(AmountInWords::rangeMessage());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimirA4"), Qt::LeftButton);
    // Covers both attempts at once, since the list is not cleared between them.
    QVERIFY(m_printed.isEmpty());
}

// Uses the registered window, because makeWindow() would replace the real printing with its
// recorder. The button only opens a menu: one entry sends the coupon to the printer, the other
// shows a page in the preview.
void TestTForm1::thermalCouponGoesToTheReceiptPrinter() {
    setPrinter(QStringLiteral("S"), QStringLiteral("E"));
    storeReceipt(1, QStringLiteral("ANA"));
    CommandWindows windows;
    registerReceiptWindows(windows);
    const auto window = windows.create(MainCommand::Recibo, m_test->context(), LoggedUser{});
    showAndActivate(*window);
    auto* thermal = childWidget<QPushButton>(*window, "BtImprTermica");
    QVERIFY(thermal->isVisible());
    QVERIFY(thermal->menu());
    // The printer's name and the success message are both arranged before the menu entry is
    // triggered. The captured job must then carry that name.
    m_test->messages().expectPrinter(QStringLiteral("termica"));
    m_test->messages().expect(QStringLiteral("Impressão Enviada com Sucesso!"));
    childWidget<QAction>(*thermal->menu(), "AcCupomTermica")->trigger();
    // Has to come before constFirst(), which needs a list that is not empty.
    QCOMPARE(m_test->printer().jobs().size(), 1);
    const CapturePrinter::Job& job = m_test->printer().jobs().constFirst();
    QCOMPARE(job.printer, QStringLiteral("termica"));
    QCOMPARE(job.title, QStringLiteral("RECIBO"));
    // Rebuilds the fields the window should have passed on: each column of the table present and
    // empty, then the four that the stored row fills. The expected bytes come from the same
    // ReceiptCoupon::build(), so this checks the data, the model and the encoding used by the
    // window, not the layout of the coupon.
    DocumentFields fields;
    for (const FieldDef& def : Schema::catalogue().table(QStringLiteral("cadastro"))->fields)
        fields.insert(def.name, QString());
    fields.insert(QStringLiteral("Codigo"), QStringLiteral("000001"));
    fields.insert(QStringLiteral("Reci"), QStringLiteral("ANA"));
    fields.insert(QStringLiteral("Valor2"), QStringLiteral("10,00"));
    fields.insert(QStringLiteral("Importancia"), QStringLiteral("Dez Reais."));
    QCOMPARE(
        job.bytes(),
        ReceiptCoupon::build(fields, QStringLiteral("E"), QStringLiteral("windows-1252")).bytes());

    // The page for roll paper goes to the preview.
    QString previewTitle;
    // The preview is modal, so trigger() does not return until it is closed. The timer is set
    // beforehand and fires inside the preview's event loop, where it notes the title and closes
    // it. If no preview is up, the title stays empty and the comparison below fails.
    QTimer::singleShot(0, this, [&] {
        if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            previewTitle = preview->windowTitle();
            preview->reject();
        }
    });
    childWidget<QAction>(*thermal->menu(), "AcPaginaTermica")->trigger();
    QCOMPARE(previewTitle, QStringLiteral("RECIBO Nº 000001"));
}

void TestTForm1::theStandardPrintoutShowsTheLogoOrSaysWhyNot_data() {
    QTest::addColumn<bool>("present");
    QTest::newRow("logo file present: the preview") << true;
    QTest::newRow("logo file missing: its error, no preview") << false;
}

// The path is stored in both rows, but the file is written only in the first. This separates a
// logo that cannot be loaded from having no logo configured.
void TestTForm1::theStandardPrintoutShowsTheLogoOrSaysWhyNot() {
    QFETCH(bool, present);
    const QString path = QDir(m_test->folder()).filePath(QStringLiteral("logo.png"));
    if (present) {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(path));
    }
    m_test->db().insertRow(QStringLiteral("logo"), {{QStringLiteral("LogoCaminho"), path}});
    storeReceipt(1, QStringLiteral("ANA"));
    CommandWindows windows;
    registerReceiptWindows(windows);
    const auto window = windows.create(MainCommand::Recibo, m_test->context(), LoggedUser{});
    showAndActivate(*window);
    childWidget<QRadioButton>(*window, "RbPadrao")->click();
    childWidget<QPushButton>(*window, "BtImprimirA4Padrao")->click();
    // The message must name the full path and carry the error title and icon, so all three are
    // part of the expectation.
    if (!present)
        m_test->messages().expect(
            QStringLiteral("Não foi possível carregar a imagem \"%1\".").arg(path),
            QStringLiteral("Erro"), Messages::Icon::Error);
    // -1 means that no preview came up. That differs from 0, which would be a preview without a
    // picture.
    int images = -1;
    QTimer::singleShot(0, this, [&] {
        if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            images = int(preview->report().images.size());
            preview->reject();
        }
    });
    childWidget<QPushButton>(*window, "BtImprimir1Via")->click();
    // With the logo missing no preview runs an event loop, so the timer may still be waiting. It
    // refers to images by reference and has to fire before the value is read and the function
    // ends.
    QCoreApplication::processEvents();
    QCOMPARE(images, present ? 1 : -1);
}

// Both pages are edited at the same time and only the receipt is cancelled. Each page must keep
// its own editing state, so the note's text and its buttons stay as they were.
void TestTForm1::cancelOnOnePageLeavesTheOtherUntouched() {
    storeReceipt(1, QStringLiteral("ANA"));
    m_test->db().insertRow(QStringLiteral("BD_NP"), {{QStringLiteral("Codigo"), 1},
                                                     {QStringLiteral("Msg"), QStringLiteral("A")}});
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* reason = childWidget<QLineEdit>(*window, "EdReferente");
    reason->setFocus();
    typeText(reason, QStringLiteral("ALUGUEL"));
    auto* pages = childWidget<QTabWidget>(*window, "PageControl1");
    pages->setCurrentIndex(1);
    auto* remark = childWidget<QLineEdit>(*window, "EdMsg");
    remark->setFocus();
    // Puts the cursor behind the stored "A" without selecting it, so the typed "B" makes "AB"
    // instead of replacing the text.
    remark->end(false);
    typeText(remark, QStringLiteral("B"));
    QVERIFY(childWidget<QPushButton>(*window, "BtCancelarNP")->isEnabled());
    pages->setCurrentIndex(0);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtCancelar"), Qt::LeftButton);
    // Back to the stored row, which has no reason.
    QCOMPARE(reason->text(), QString());
    QVERIFY(!childWidget<QPushButton>(*window, "BtCancelar")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QCOMPARE(remark->text(), QStringLiteral("AB"));
    QVERIFY(childWidget<QPushButton>(*window, "BtGravarNP")->isEnabled());
    QVERIFY(childWidget<QPushButton>(*window, "BtCancelarNP")->isEnabled());
    // Asks the note's own object as well, so that the result does not rest on the look of the
    // buttons alone.
    QVERIFY(window->notes().isEditing());
}

void TestTForm1::deleteAsksAndReturnsToTheCustomerCode() {
    storeReceipt(1, QStringLiteral("ANA"));
    storeReceipt(2, QStringLiteral("BRUNO"));
    const auto window = makeWindow();
    showAndActivate(*window);
    // Puts the focus somewhere else first; otherwise finding it on the customer code at the end
    // would prove nothing.
    childWidget<QLineEdit>(*window, "EdReferente")->setFocus();
    // The last argument is the answer given to the question: the test says yes.
    m_test->messages().expect(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"),
                              QStringLiteral("Exclusão"), Messages::Icon::Question,
                              Messages::Button::Yes);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtApagar"), Qt::LeftButton);
    QCOMPARE(childWidget<QTableView>(*window, "GradeRecibos")->model()->rowCount(), 1);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdCodigo2"));
    // The window had opened on receipt 2, so that one was deleted and the remaining receipt 1 is
    // shown.
    QCOMPARE(shown(*window, "EdCodigo"), QStringLiteral("000001"));
}

// Fills in the due date without the mouse and lets the button turn it into words. The button
// refuses an incomplete date, which is tried first while all three boxes are still unset.
void TestTForm1::dueDateByKeyboardAndItsButton() {
    const auto window = makeWindow(TForm1::Page::Note);
    showAndActivate(*window);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtNovoNP"), Qt::LeftButton);
    QCOMPARE(shown(*window, "EdCodigoNP"), QStringLiteral("000001"));
    auto* day = childWidget<QComboBox>(*window, "CbDia");
    QCOMPARE(QApplication::focusWidget(), day);
    auto* button = childWidget<QPushButton>(*window, "BtAos");
    // Nothing chosen yet: the message, nothing written.
    m_test->messages().expect(QStringLiteral("Preencha data corretamente!"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(childWidget<QPlainTextEdit>(*window, "EdAos")->toPlainText(), QString());

    // Day 5, March, 2010 chosen with the keys, moving on with Enter.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(day, Qt::Key_Down);
    // Enter leaves the day for the month, and below it leads from month to year and from year to
    // the button.
    QTest::keyClick(day, Qt::Key_Return);
    auto* month = childWidget<QComboBox>(*window, "CbMes");
    QCOMPARE(QApplication::focusWidget(), month);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(month, Qt::Key_Down);
    QTest::keyClick(month, Qt::Key_Return);
    auto* year = childWidget<QComboBox>(*window, "CbAno");
    // The year is typed instead of being reached with the arrow keys, and the digits together must
    // select one entry.
    QTest::keyClicks(year, QStringLiteral("2012"));
    QCOMPARE(year->currentText(), QStringLiteral("2012"));
    QTest::keyClick(year, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), button);
    // Starting from nothing chosen, five steps down give "05" and three give "03", so the entries
    // have two digits and begin at 01.
    QCOMPARE(day->currentText(), QStringLiteral("05"));
    QCOMPARE(month->currentText(), QStringLiteral("03"));
    // Space presses the button that has the focus. Here 05, 03 and 2012 become cinco, março and
    // dois mil e doze.
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(childWidget<QPlainTextEdit>(*window, "EdAos")->toPlainText(),
             QStringLiteral("Ao(s) cinco dia(s) do mes de março do ano de dois mil e doze"));
    // The note now has something to save, with no text typed by hand.
    QVERIFY(childWidget<QPushButton>(*window, "BtGravarNP")->isEnabled());
}

// Each row names the box to type in, the way of closing and the row's value afterwards. An empty
// message means that closing must succeed silently; any other text means the window has to stay
// open.
void TestTForm1::closingSavesWhatWasTyped_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("bySair");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a reason, by the close box") << "EdReferente"
                                                << "ALUGUEL" << false << QString() << "Referente"
                                                << "ALUGUEL";
    QTest::newRow("a reason, by Sair") << "EdReferente"
                                       << "ALUGUEL" << true << QString() << "Referente"
                                       << "ALUGUEL";
    // The box is never left, so closing has to read and format it: 25 is stored as 25,00.
    QTest::newRow("an amount not yet read") << "EdValor2"
                                            << "25" << false << QString() << "Valor2"
                                            << "25,00";
    // The stored value is the old one from storeReceipt(), because the refused save must not
    // write.
    QTest::newRow("an amount that is no amount keeps the window open")
        << "EdValor2"
        << "abc" << false << "'abc' não é um número válido"
        << "Valor2"
        << "10,00";
}

// Closing with a typed change runs the page's save, as "&Gravar" does, and asks nothing; a
// refusal of that save keeps the window open on the box to correct.
void TestTForm1::closingSavesWhatWasTyped() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, bySair);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    storeReceipt(1, QStringLiteral("ANA"));
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* edit = childWidget<QLineEdit>(*window, qPrintable(box));
    edit->setFocus();
    edit->selectAll();
    typeText(edit, typed);
    if (!message.isEmpty())
        m_test->messages().expect(message);
    if (bySair)
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtSair"), Qt::LeftButton);
    else
        window->close();
    // One check for both outcomes: the window is still visible exactly when a message was
    // expected.
    QCOMPARE(window->isVisible(), !message.isEmpty());
    QCOMPARE(storedReceipt(m_test->db(), field, 1), stored);
    // The accepted rows are finished; the rest applies to the refused amount only.
    if (message.isEmpty())
        return;
    QCOMPARE(QApplication::focusWidget(), edit);
    // Corrected, it is saved on leaving.
    edit->selectAll();
    typeText(edit, QStringLiteral("12"));
    // No message is expected this time, so one that came up would fail the test.
    window->close();
    QVERIFY(!window->isVisible());
    QCOMPARE(storedReceipt(m_test->db(), field, 1), QStringLiteral("12,00"));
}

// "&Novo" was pressed on both pages and nothing was typed. Closing must drop both new documents
// without asking and without leaving rows behind.
void TestTForm1::closingDropsAnUntouchedNewDocument() {
    storeReceipt(1, QStringLiteral("ANA"));
    const auto window = makeWindow();
    showAndActivate(*window);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtNovo"), Qt::LeftButton);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtNovoNP"), Qt::LeftButton);
    window->close();
    QVERIFY(!window->isVisible());
    // Not a single message, neither a question nor an error.
    QVERIFY(m_test->messages().shown().isEmpty());
    // Counts the rows in the table itself. The table name is quoted into the SQL text, as it
    // cannot be bound.
    const auto count = [this](const char* table) {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM %1")
                                               .arg(quoteIdentifier(QLatin1String(table))))
            .toInt();
    };
    // The receipt stored at the start is kept; only the new one is gone.
    QCOMPARE(count("cadastro"), 1);
    QCOMPARE(count("BD_NP"), 0);
}

void TestTForm1::closesFromAnyField_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("receipt page") << 0;
    QTest::newRow("note page") << 1;
}

// Works in two passes: the first walks the page with Tab and notes the names of the fields
// reached, the second opens a new window for each name and closes it from there. A new field in
// the Tab order is therefore covered without a change here.
void TestTForm1::closesFromAnyField() {
    QFETCH(int, page);
    storeReceipt(1, QStringLiteral("ANA"));
    m_test->db().insertRow(QStringLiteral("BD_NP"), {{QStringLiteral("Codigo"), 1}});
    // The fields of the page, as Tab reaches them.
    QStringList fields;
    {
        // This window lives in its own block, so it is destroyed before the second pass opens
        // others.
        const auto window = makeWindow(TForm1::Page(page));
        showAndActivate(*window);
        // The walk begins at the field focused on opening and ends when Tab comes back to it. It
        // also ends if the focus is lost or after 100 steps, so that a Tab order that never
        // returns to the start cannot hang the test.
        QWidget* start = QApplication::focusWidget();
        QWidget* w = start;
        do {
            fields << w->objectName();
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        } while (w && w != start && fields.size() < 100);
        window->close();
    }
    // Guards the second pass: had the walk stopped early, that loop would have next to nothing to
    // check and would still pass.
    QVERIFY(fields.size() > 15);
    // By the close box and by "&Sair", in turn.
    bool closeBox = true;
    for (const QString& field : std::as_const(fields)) {
        // Flipped before the test for an empty name, so a widget without a name uses up its turn.
        // Starting from true, the first field closes by "&Sair", the second by the close box.
        closeBox = !closeBox;
        if (field.isEmpty())
            continue;
        const auto window = makeWindow(TForm1::Page(page));
        showAndActivate(*window);
        auto* focused = window->findChild<QWidget*>(field);
        QVERIFY2(focused, qPrintable(field));
        // Arrives as if by Tab, the way the field was found, since widgets may treat the focus
        // reason differently.
        focused->setFocus(Qt::TabFocusReason);
        if (closeBox)
            window->close();
        else
            childWidget<QPushButton>(*window, "BtSair")->click();
        // Handles events still posted after the close, so a late message or a window kept open
        // would be noticed.
        QCoreApplication::processEvents();
        QVERIFY2(!window->isVisible(), qPrintable(field));
        // No field was changed, so leaving it may not bring up a message. The field's name is
        // given to tell which one failed.
        QVERIFY2(m_test->messages().shown().isEmpty(), qPrintable(field));
    }
}

// The window has to fit a screen of 1024 by 768. The smallest height it asks for is held to 740,
// tighter than the limit for its actual height. No focus is checked, so showing it is enough.
void TestTForm1::fitsTheScreen() {
    const auto window = makeWindow();
    window->show();
    QVERIFY(window->width() <= 1024 && window->height() <= 768);
    QVERIFY(window->minimumSizeHint().width() <= 1024);
    QVERIFY(window->minimumSizeHint().height() <= 740);
}

// Creates the application object the widgets need and runs the tests. The moc output is included
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
