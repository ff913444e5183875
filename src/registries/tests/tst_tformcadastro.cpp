/*
 * Drives the customer form through its real widgets, found by object name, and checks what the
 * form shows as well as what reaches the database. Before each test init() builds a fresh context
 * with three customers and the date set to 15 April 2026, and makeWindow() opens a form on it with
 * a canned postal code service. Dialogs are scripted: a test queues the messages it expects before
 * the action that raises them, and cleanup() fails the test if one is left over. Tests that depend
 * on focus or keys call showAndActivate() first.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "data/query.h"
#include "registries/core/customers.h"
#include "registries/ui/customerwindows.h"
#include "registries/ui/tformcadastro.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

namespace {

// Joins the names of the enabled buttons in list order, so one comparison proves which are on and,
// by absence, which are off. On the last of several records the result has BtPrimeiro and
// BtAnterior but neither BtProximo nor BtUltimo. There are two loops because the navigation
// buttons are QToolButton and the others QPushButton.
QString enabledButtons(const QWidget& window) {
    QStringList on;
    for (const char* name : {"BtPrimeiro", "BtAnterior", "BtProximo", "BtUltimo"})
        if (childWidget<QToolButton>(window, name)->isEnabled())
            on << QString::fromLatin1(name);
    for (const char* name : {"BtNovo", "BtGravar", "BtCancelar", "BtDeletar", "BtImprimir"})
        if (childWidget<QPushButton>(window, name)->isEnabled())
            on << QString::fromLatin1(name);
    return on.join(QLatin1Char(' '));
}

} // namespace

// Qt Test calls init() and cleanup() around each test slot, and once per row for a test with a
// _data slot, so both rows of deleteFollowsTheLevel() start with three customers.
class TestTFormCadastro : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void captionsAndOpeningRow();
    void registeredCommandOpensTheWindow();
    void typingEnablesGravarAndSaving();
    void enterMovesOnAndLeavingCepFillsTheAddress();
    void localizarAndTheNameList();
    void deleteFollowsTheLevel_data();
    void deleteFollowsTheLevel();
    void listingPeriodKeysAndPageChange();

private:
    // The default level "S" is the one that may delete. The returned window uses m_test's context,
    // so it must be destroyed before cleanup() resets m_test; keeping it in a local variable of
    // the test ensures that.
    std::unique_ptr<TFormCadastro> makeWindow(const QString& level = QStringLiteral("S")) {
        LoggedUser user;
        user.level = level;
        auto window = std::make_unique<TFormCadastro>(m_test->context(), user);
        // Records the text it is asked for, then answers with a fixed address. The keys are the
        // widget names without their prefix: "CARRO" ends up in EdCARRO and "UF" in CbUF.
        window->setPostalCodeService([this](const QString& cep) {
            m_asked << cep;
            PostalCodeLookup::Result result;
            result.ok = true;
            result.fields = {{QStringLiteral("Endereco"), QStringLiteral("Rua das Flores")},
                             {QStringLiteral("CARRO"), QStringLiteral("Centro")},
                             {QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                             {QStringLiteral("UF"), QStringLiteral("SP")}};
            return result;
        });
        return window;
    }
    // Keyboard focus is dependable only in an active window. A failing QVERIFY here marks the test
    // as failed but returns from this helper alone.
    void showAndActivate(QWidget& window) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    std::unique_ptr<TestContext> m_test;
    // CEPs passed to the canned service, in call order. The test object lives through the whole
    // run, so init() has to empty the list.
    QStringList m_asked;
};

void TestTFormCadastro::init() {
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 4, 15), QTime(9, 0)));
    m_asked.clear();
    // The insertion order differs from the alphabet on purpose: BRUNO, ANA and CARLA SILVA get
    // codes 1, 2 and 3, while by name ANA comes first. A list sorted by code would therefore fail
    // the tests.
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("BRUNO")}});
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("ANA")}});
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("CARLA SILVA")},
                              {QStringLiteral("Email"), QStringLiteral("carla@exemplo.com.br")}});
}

void TestTFormCadastro::cleanup() {
    // Prints the messages still pending as the reason for the failure. In that case the function
    // returns before reset(), and the next init() replaces the context.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// The window stays hidden, since texts, enabled states and the current row can be read without
// showing it.
void TestTFormCadastro::captionsAndOpeningRow() {
    const auto window = makeWindow();
    QCOMPARE(window->objectName(), QStringLiteral("TFormCadastro"));
    QCOMPARE(window->windowTitle(), QStringLiteral("CADASTRO DE CIENTES"));
    auto* pages = childWidget<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->tabText(0), QStringLiteral("Cadastro"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Listagem"));
    QStringList captions;
    for (const char* name : {"BtNovo", "BtGravar", "BtCancelar", "BtDeletar", "BtImprimir",
                             "BtSair", "BtEmail", "BtOK", "BtImprimirLista"})
        captions << childWidget<QPushButton>(*window, name)->text();
    // The comparison includes the ampersands, which set the Alt shortcuts, so "&Novo" answers to
    // Alt+N. The order is that of the names in the loop above.
    QCOMPARE(captions, (QStringList{QStringLiteral("&Novo"), QStringLiteral("&Gravar"),
                                    QStringLiteral("Cancelar"), QStringLiteral("&Deletar"),
                                    QStringLiteral("&Imprimir"), QStringLiteral("&SAIR"),
                                    QStringLiteral("email"), QStringLiteral("&OK"),
                                    QStringLiteral("Imprimir lista")}));
    QCOMPARE(childWidget<QPushButton>(*window, "BtEmail")->toolTip(),
             QStringLiteral("Enviar Email via Outlook!"));
    QCOMPARE(childWidget<QLabel>(*window, "LbCodigo")->text(), QStringLiteral("Código"));
    QStringList labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        labels << label->text();
    // Only presence is checked, because findChildren() also returns labels that are not captions.
    // The caption doubles as the failure message and so names the missing one.
    for (const char* caption : {"Data", "Nome", "CPF/CNPJ", "RG / IE", "Fone", "Celular", "CEP",
                                "Bairro", "Cidade", "UF", "Contato", "Email", "Localizar"})
        QVERIFY2(labels.contains(QString::fromLatin1(caption)), caption);
    // The accented captions stay out of the loop because fromLatin1() would read each UTF-8
    // accented letter as two characters.
    QVERIFY(labels.contains(QStringLiteral("Endereço")));
    QVERIFY(labels.contains(QStringLiteral("Observação")));
    QCOMPARE(childWidget<QGroupBox>(*window, "PanelPeriodo")->title(),
             QStringLiteral("Entre com um período"));
    auto* states = childWidget<QComboBox>(*window, "CbUF");
    // A blank entry at index 0 is followed by 27 codes at 1 to 27. With AM in last place, an
    // alphabetically sorted list would fail.
    QCOMPARE(states->count(), 28);
    QCOMPARE(states->itemText(0), QString());
    QCOMPARE(states->itemText(27), QStringLiteral("AM"));

    // Opened on the highest code, with every name listed in order and the current one chosen.
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCodigo")->text(), QStringLiteral("000003"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("CARLA SILVA"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNome")->maxLength(), 50);
    // In a Qt mask 9 is a required digit and 0 an optional one, so five digits are needed and
    // three may follow. The hyphen is part of text().
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCEP")->inputMask(), QStringLiteral("99999-000;_"));
    auto* names = childWidget<QListView>(*window, "ListaNomes");
    QCOMPARE(names->model()->rowCount(), 3);
    QCOMPARE(names->model()->index(0, 0).data().toString(), QStringLiteral("ANA"));
    // By name the rows are ANA 0, BRUNO 1 and CARLA SILVA 2.
    QCOMPARE(names->currentIndex().row(), 2);
    // The last row leaves nothing to move forward to, and without an edit there is nothing to save
    // or cancel.
    QCOMPARE(enabledButtons(*window),
             QStringLiteral("BtPrimeiro BtAnterior BtNovo BtDeletar BtImprimir"));
}

// Goes through the command table instead of the constructor. The cast proves the type of window
// created, and code 000003 that it opened on this test's data.
void TestTFormCadastro::registeredCommandOpensTheWindow() {
    CommandWindows windows;
    registerCustomerWindows(windows);
    QVERIFY(windows.has(MainCommand::Clientes));
    const auto window = windows.create(MainCommand::Clientes, m_test->context(), LoggedUser{});
    QVERIFY(qobject_cast<TFormCadastro*>(window.get()));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCodigo")->text(), QStringLiteral("000003"));
}

void TestTFormCadastro::typingEnablesGravarAndSaving() {
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* name = childWidget<QLineEdit>(*window, "EdNome");
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    // Novo proposes the code after the highest, 3 + 1 padded to six digits, and takes the date
    // from the test context.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtNovo"), Qt::LeftButton);
    QCOMPARE(window->focusWidget(), name);
    QCOMPARE(code->text(), QStringLiteral("000004"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdData")->text(), QStringLiteral("15/04/2026"));
    // Gravar is on before anything is typed. While the new record is open, navigation, Novo and
    // Deletar are off.
    QCOMPARE(enabledButtons(*window), QStringLiteral("BtGravar BtCancelar BtImprimir"));
    typeText(name, QStringLiteral("JOÃO"));
    // A code box takes digits only.
    QTest::keyClicks(code, QStringLiteral("x"));
    QCOMPARE(code->text(), QStringLiteral("000004"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    // Reads the table directly, so the name is known to be stored and not merely displayed.
    QCOMPARE(
        Query::scalar(m_test->db(),
                      QStringLiteral("SELECT \"Nome\" FROM \"tbCliente\" WHERE \"Codigo\" = 4"))
            .toString(),
        QStringLiteral("JOÃO"));
    // Saving returns the form to browsing, on a record that is again last by name.
    QCOMPARE(enabledButtons(*window),
             QStringLiteral("BtPrimeiro BtAnterior BtNovo BtDeletar BtImprimir"));
    auto* names = childWidget<QListView>(*window, "ListaNomes");
    QCOMPARE(names->model()->rowCount(), 4);
    QCOMPARE(names->currentIndex().data().toString(), QStringLiteral("JOÃO"));

    // The context records opened URLs, so the test can check that one click opened exactly one
    // mailto link.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtEmail"), Qt::LeftButton);
    QCOMPARE(m_test->urls().opened().size(), 1);
    QCOMPARE(m_test->urls().opened().first().scheme(), QStringLiteral("mailto"));
}

void TestTFormCadastro::enterMovesOnAndLeavingCepFillsTheAddress() {
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* name = childWidget<QLineEdit>(*window, "EdNome");
    name->setFocus();
    // Return moves to the next field as Tab would.
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(window->focusWidget(), childWidget<QLineEdit>(*window, "EdCIC"));
    auto* cep = childWidget<QLineEdit>(*window, "EdCEP");
    cep->setFocus();
    // Typing in a masked box starts at the cursor, so it is put at the front first. The mask
    // supplies the hyphen: 13010000 becomes 13010-000.
    cep->home(false);
    QTest::keyClicks(cep, QStringLiteral("13010000"));
    // Key_Enter is the keypad key, whereas Key_Return above is the main one; both must move on.
    QTest::keyClick(cep, Qt::Key_Enter);
    // A single entry shows that leaving the box once asks the service once.
    QCOMPARE(m_asked, QStringList{QStringLiteral("13010-000")});
    QCOMPARE(childWidget<QLineEdit>(*window, "EdEndereco")->text(),
             QStringLiteral("Rua das Flores"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCARRO")->text(), QStringLiteral("Centro"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCidade")->text(), QStringLiteral("Campinas"));
    QCOMPARE(childWidget<QComboBox>(*window, "CbUF")->currentText(), QStringLiteral("SP"));
    QCOMPARE(window->focusWidget(), childWidget<QLineEdit>(*window, "EdApelido"));
    QVERIFY(childWidget<QPushButton>(*window, "BtGravar")->isEnabled());

    // A service that cannot be reached shows its error and leaves the fields alone.
    window->setPostalCodeService([](const QString&) {
        PostalCodeLookup::Result result;
        result.error = QStringLiteral("Connection refused");
        return result;
    });
    // Must be queued before Tab leaves the box. The CEP is unchanged since the first lookup, yet
    // leaving the box asks again.
    m_test->messages().expect(QStringLiteral("Connection refused"));
    cep->setFocus();
    QTest::keyClick(cep, Qt::Key_Tab);
    QCOMPARE(childWidget<QLineEdit>(*window, "EdEndereco")->text(),
             QStringLiteral("Rua das Flores"));
}

void TestTFormCadastro::localizarAndTheNameList() {
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* search = childWidget<QLineEdit>(*window, "EdLocalizar");
    auto* names = childWidget<QListView>(*window, "ListaNomes");
    // "sil" finds CARLA SILVA, so case is ignored and the match need not begin the name.
    QTest::keyClicks(search, QStringLiteral("sil"));
    QCOMPARE(names->model()->rowCount(), 1);
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("CARLA SILVA"));
    // clear() emits textChanged but not textEdited, so the list has to follow changes made by code
    // too.
    search->clear();
    QCOMPARE(names->model()->rowCount(), 3);
    names->setFocus();
    // Item views take mouse events on their viewport, and visualRect() gives coordinates within
    // it. Row 1 is BRUNO.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualRect(names->model()->index(1, 0)).center());
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("BRUNO"));
    // Anterior follows the name order: from BRUNO, code 1, it goes to ANA, code 2. ANA is row 0,
    // so the button then switches off.
    QTest::mouseClick(childWidget<QToolButton>(*window, "BtAnterior"), Qt::LeftButton);
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("ANA"));
    QCOMPARE(names->currentIndex().row(), 0);
    QVERIFY(!childWidget<QToolButton>(*window, "BtAnterior")->isEnabled());

    // Clicking the code label asks for a code. "abc" matches none, so the second message follows
    // and the form stays on ANA.
    m_test->messages().expectInput(Customers::FindPrompt, QStringLiteral("abc"));
    m_test->messages().expect(Customers::CodeNotFound);
    QTest::mouseClick(childWidget<QLabel>(*window, "LbCodigo"), Qt::LeftButton);
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNome")->text(), QStringLiteral("ANA"));
}

void TestTFormCadastro::deleteFollowsTheLevel_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("enabled");
    // The column names and types must match the QFETCH lines of the test.
    QTest::newRow("administrator") << "S" << true;
    QTest::newRow("other level") << "P" << false;
}

void TestTFormCadastro::deleteFollowsTheLevel() {
    QFETCH(QString, level);
    QFETCH(bool, enabled);
    const auto window = makeWindow(level);
    showAndActivate(*window);
    auto* remove = childWidget<QPushButton>(*window, "BtDeletar");
    QCOMPARE(remove->isEnabled(), enabled);
    // Without the right to delete there is no click and no question to expect.
    if (!enabled)
        return;
    // The scripted answer is Yes, so one of the three customers goes and two remain.
    m_test->messages().expect(Customers::DeleteQuestion, Customers::DeleteTitle,
                              Messages::Icon::Question, Messages::Button::Yes);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbCliente\"")).toInt(),
        2);
    // Gravar is on after a deletion, unlike after opening or saving.
    QVERIFY(childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QCOMPARE(childWidget<QListView>(*window, "ListaNomes")->model()->rowCount(), 2);
}

void TestTFormCadastro::listingPeriodKeysAndPageChange() {
    // Runs before the form opens so that it loads the new date. Code 2 is ANA, who becomes the
    // only customer dated in March 2026.
    Query::run(
        m_test->db(),
        QStringLiteral("UPDATE \"tbCliente\" SET \"Data\" = '2026-03-10' WHERE \"Codigo\" = 2"));
    const auto window = makeWindow();
    showAndActivate(*window);
    auto* pages = childWidget<QTabWidget>(*window, "PageControl1");
    pages->setCurrentIndex(1);
    auto* from = childWidget<QLineEdit>(*window, "EdDataInicial");
    auto* to = childWidget<QLineEdit>(*window, "EdDataFinal");
    auto* grid = childWidget<QTableView>(*window, "GradeClientes");
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("CPF/CNPJ"));
    from->setFocus();
    from->home(false);
    // Dates are typed as day, month and year without separators: 01032026 and 31032026 enclose 10
    // March.
    QTest::keyClicks(from, QStringLiteral("01032026"));
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(window->focusWidget(), to);
    to->home(false);
    QTest::keyClicks(to, QStringLiteral("31032026"));
    QTest::keyClick(to, Qt::Key_Return);
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("ANA"));
    // Leaving the listing page drops the period, so the grid returns from one row to three.
    pages->setCurrentIndex(0);
    QCOMPARE(grid->model()->rowCount(), 3);
}

// QTEST_MAIN supplies the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTFormCadastro)
#include "tst_tformcadastro.moc"
