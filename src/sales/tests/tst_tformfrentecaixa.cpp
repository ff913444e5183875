/*
 * Drives the till window with simulated keys and mouse clicks, then checks what reaches its labels
 * and grid, the recorded print jobs and the database. init() gives a test or data row its own
 * TestContext with two products, and the expected totals come from their prices: 12.50 for the
 * hammer with two in stock, 30.00 for the labour item without stock control. A test opens the
 * window on that context, puts the customer panel away with F9 where it is in the way, and enters
 * codes in EdCodigo ended by Enter. Message boxes come up while a key is being handled, so they
 * are declared with expect() before that key is sent. cleanup() then fails a test whose declared
 * messages did not appear.
 */
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "common/password.h"
#include "data/query.h"
#include "pix/core/pixpayload.h"
#include "pix/core/pixsettings.h"
#include "reporting/qrencoder.h"
#include "sales/ui/saleswindows.h"
#include "sales/ui/tformfrentecaixa.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/symbolscanner.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

namespace {

// Looks the label up again at each call, so a check made after a key press reads the text as it
// stands then.
QString text(const QWidget& window, const char* label) {
    return childWidget<QLabel>(window, label)->text();
}

} // namespace

// Qt Test runs the private slots as test functions, except init(), cleanup() and those ending in
// _data, which supply the rows for the slot of the same name. The helpers stand in a plain private
// section so that they are not run as tests.
class TestTFormFrenteCaixa : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and again before each data row, so a sale left by one row
    // cannot change the next.
    void init();
    void cleanup();

    void registeredWithOperatorName();
    void saleByScannerAndKeyboard();
    void keysReachTheWindowFromAnyField_data();
    void keysReachTheWindowFromAnyField();
    void refusalsKeepTheSale();
    void leavingAnOpenSaleIsRefused();
    void nothingIsClosedOnceTheOnlySaleIsCancelled();
    void closingPrintsTheCouponWhenAsked_data();
    void closingPrintsTheCouponWhenAsked();
    void welcomeTextGrows_data();
    void welcomeTextGrows();
    void typedInTheCustomerPanelReachesTheSale_data();
    void typedInTheCustomerPanelReachesTheSale();
    void confirmedCustomerShownOnTheScreen();
    void payingShowsTheSaleNotTheLastMessage();
    void screenCouponAndDatabaseAgreeToTheCent();
    void pixCodeBesideThePaymentPanel();
    void fitsTheScreen_data();
    void fitsTheScreen();

private:
    // Needs the context made by init(). The window is not shown: keys sent straight to a widget
    // still arrive, and focus can be followed with window->focusWidget(), but hasFocus() and
    // isVisible() stay false. The caller holds the window in a local, so it is destroyed before
    // cleanup() drops the context it was built on.
    std::unique_ptr<TFormFrenteCaixa> openWindow() {
        return std::make_unique<TFormFrenteCaixa>(m_test->context(), m_user);
    }
    // For tests that depend on real focus changes, mouse clicks or visibility. hasFocus() is true
    // only in an active window, hence the wait for activation and not merely for the window to
    // appear.
    std::unique_ptr<TFormFrenteCaixa> shownWindow() {
        auto window = openWindow();
        window->show();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // pointer; qFatal ends the whole run instead.
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("window not active");
        return window;
    }
    // Reads the stored row and not the window's own copy, so a value that is merely on the screen
    // does not pass. The column name is pasted into the SQL because a bound parameter can stand
    // for a value but not for an identifier; callers pass fixed column names.
    QVariant saleField(qint64 key, const QString& field) {
        return Query::scalar(
            m_test->db(),
            QStringLiteral("SELECT \"%1\" FROM \"tbVendas\" WHERE \"Chave\" = :k").arg(field),
            {{QStringLiteral("k"), key}});
    }
    // Gives "S" for a closed sale and "N" for one still open.
    QString saleStatus(qint64 key) {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"Finalizada\" FROM \"tbVendas\" WHERE "
                                            "\"Chave\" = :k"),
                             {{QStringLiteral("k"), key}})
            .toString();
    }

    // Held by pointer so that init() can build a new context and cleanup() can destroy it, while
    // the test object itself lives through the whole run.
    std::unique_ptr<TestContext> m_test;
    // The name is expected word for word in the operator labels. It is shared by the tests, so one
    // that needs another name changes a copy.
    LoggedUser m_user{1, QStringLiteral("SUP"), QStringLiteral("MARIA CAIXA"), QStringLiteral("A")};
};

void TestTFormFrenteCaixa::init() {
    m_test = std::make_unique<TestContext>();
    Builders& build = m_test->build();
    // Stock is monitored here and PermiteVenda is "N", which makes a quantity above the stock a
    // refusal.
    build.product(7891000100015, {{QStringLiteral("Descricao"), QStringLiteral("MARTELO")},
                                  {QStringLiteral("Valor"), 12.5},
                                  {QStringLiteral("MonitorarEstq"), QStringLiteral("S")},
                                  {QStringLiteral("PermiteVenda"), QStringLiteral("N")}});
    // Two in stock: the scanner test sells one, the refusal test asks for three and must be turned
    // down. Raising this to three or more would take away that refusal.
    build.stockEntry(7891000100015, 2);
    // Not monitored, so it needs no stock entry and three of it can be sold at once: 3 × 30.00 =
    // 90.00.
    build.product(20, {{QStringLiteral("Descricao"), QStringLiteral("MAO DE OBRA")},
                       {QStringLiteral("Valor"), 30.0},
                       {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
}

void TestTFormFrenteCaixa::cleanup() {
    // Catches the opposite of an unexpected box: a message that was declared but did not come. The
    // pending ones are printed as the reason for the failure.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Goes through the command registry instead of the constructor, so it also covers the link between
// MainCommand::Vendas and this window.
void TestTFormFrenteCaixa::registeredWithOperatorName() {
    CommandWindows windows;
    registerSalesWindows(windows);
    const std::unique_ptr<QDialog> dialog =
        windows.create(MainCommand::Vendas, m_test->context(), m_user);
    // create() hands back a plain QDialog; the cast shows which class was registered, and is null
    // for a different one.
    QVERIFY(qobject_cast<TFormFrenteCaixa*>(dialog.get()));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Caixa"));
    QCOMPARE(text(*dialog, "LabOperador"), QStringLiteral("Operador: MARIA CAIXA"));
    QCOMPARE(text(*dialog, "LabOperadorCliente"), QStringLiteral("Operador (a) MARIA CAIXA"));
}

void TestTFormFrenteCaixa::saleByScannerAndKeyboard() {
    const auto window = openWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    auto* quantity = childWidget<QLineEdit>(*window, "EdQtd");
    auto* grid = childWidget<QTableWidget>(*window, "GridItens");
    auto* customerPanel = childWidget<QGroupBox>(*window, "PanCliente");
    QVERIFY(!customerPanel->isHidden());
    // The customer panel is open at the start and holds the focus, which is why F9 below goes to
    // the focused widget and not to the code field.
    QCOMPARE(window->focusWidget(), childWidget<QLineEdit>(*window, "EdCodCliente"));
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("CAIXA LIVRE"));
    QCOMPARE(text(*window, "LabVenda"), QStringLiteral("Venda Nº: 0001"));
    QCOMPARE(quantity->text(), QStringLiteral("01"));

    // F9 without a customer code hides the panel, moves on to the item code and leaves the sale to
    // "CONSUMIDOR".
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    QVERIFY(customerPanel->isHidden());
    QCOMPARE(window->focusWidget(), code);
    QCOMPARE(window->till().header().customerName, QStringLiteral("CONSUMIDOR"));

    // A scanner types its digits and ends with Enter.
    QTest::keyClicks(code, QStringLiteral("7891000100015"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(grid->rowCount(), 1);
    // Grid columns used here: 0 is the code, 1 the description, 2 the quantity and 4 the line
    // total.
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("7891000100015"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("MARTELO"));
    QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("12,50"));
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("MARTELO"));
    QCOMPARE(text(*window, "LabTotal"), QStringLiteral("12,50"));
    // An empty field that keeps the focus lets the next scan follow with no key in between;
    // leftover digits would run into the next code.
    QVERIFY(code->text().isEmpty());
    QCOMPARE(window->focusWidget(), code);

    // The quantity first, Enter moves on to the code.
    quantity->setFocus();
    // Selects the "01" so that the typed digit replaces it instead of being added to it.
    quantity->selectAll();
    QTest::keyClicks(quantity, QStringLiteral("3"));
    QTest::keyClick(quantity, Qt::Key_Return);
    QCOMPARE(window->focusWidget(), code);
    QTest::keyClicks(code, QStringLiteral("20"));
    // Key_Enter is the one on the numeric keypad, while Key_Return above is the main one; both
    // must enter the item.
    QTest::keyClick(code, Qt::Key_Enter);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("3,00"));
    QCOMPARE(text(*window, "LabTotalItem"), QStringLiteral("90,00"));
    QCOMPARE(text(*window, "LabTotal"), QStringLiteral("102,50"));
    // The quantity falls back to 01 after an item, so the 3 does not carry over to the next scan.
    QCOMPARE(quantity->text(), QStringLiteral("01"));

    QTest::keyClick(code, Qt::Key_F6);
    auto* received = childWidget<QLineEdit>(*window, "EdValorRecebido");
    QVERIFY(!childWidget<QGroupBox>(*window, "PanPagamento")->isHidden());
    // The panel opens with the full total as the amount received, so an exact payment needs no
    // typing.
    QCOMPARE(received->text(), QStringLiteral("102,50"));
    QCOMPARE(window->focusWidget(), received);
    // Typed with no selectAll() first: the change of 7,50 comes out only if opening the panel left
    // the proposed amount selected, so that 110 replaces 102,50.
    QTest::keyClicks(received, QStringLiteral("110"));
    QCOMPARE(text(*window, "LabTroco"), QStringLiteral("7,50"));

    // This test adds no row to tbPortaImpressora, and closing the sale must then send nothing to
    // the printer.
    const qsizetype printedBefore = m_test->printer().jobs().size();
    m_test->messages().expect(QStringLiteral("Venda Finalizada com Sucesso!"));
    QTest::keyClick(received, Qt::Key_F11);
    QCOMPARE(saleStatus(window->till().saleKey()), QStringLiteral("S"));
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("VENDA FINALIZADA"));
    QCOMPARE(m_test->printer().jobs().size(), printedBefore);

    // Once the sale is closed F12 asks before leaving; the Yes given here is what ends the dialog
    // as Accepted.
    m_test->messages().expect(QStringLiteral("Deseja Sair da tela de Venda?"),
                              QStringLiteral("Sair"), Messages::Icon::Question,
                              Messages::Button::Yes);
    QTest::keyClick(code, Qt::Key_F12);
    QCOMPARE(window->result(), int(QDialog::Accepted));
}

// A row gives the widget that receives the key, the key itself, the panel that must open and the
// field that must then have the focus.
void TestTFormFrenteCaixa::keysReachTheWindowFromAnyField_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("focus");

    // Kept as int because the column is declared int and Qt Test requires the streamed type to
    // match the column's; the keys are cast for the same reason.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("F1 from the code") << "EdCodigo" << int(Qt::Key_F1) << none << "PanDesconto"
                                      << "EdDesconto";
    QTest::newRow("F2 from the quantity") << "EdQtd" << int(Qt::Key_F2) << none << "PanPagamento"
                                          << "EdValorRecebido";
    QTest::newRow("Ctrl+X from the grid") << "GridItens" << int(Qt::Key_X) << ctrl << "PanSenha"
                                          << "EdSenha";
    // A line edit handles Ctrl+C and Ctrl+V itself as copy and paste, so this row and the next
    // show that the window gets these keys first. Ctrl+C, Ctrl+V and Ctrl+O open the same panel
    // and differ in the field that takes the focus.
    QTest::newRow("Ctrl+C from the code") << "EdCodigo" << int(Qt::Key_C) << ctrl << "PanCliente"
                                          << "EdCodCliente";
    QTest::newRow("Ctrl+V from the code") << "EdCodigo" << int(Qt::Key_V) << ctrl << "PanCliente"
                                          << "EdCodVendedor";
    QTest::newRow("Ctrl+O from the quantity") << "EdQtd" << int(Qt::Key_O) << ctrl << "PanCliente"
                                              << "EdObs";
}

void TestTFormFrenteCaixa::keysReachTheWindowFromAnyField() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, panel);
    QFETCH(QString, focus);

    const auto window = openWindow();
    // The customer panel starts open. Without this F9 the rows that expect PanCliente to appear
    // would already fail at the check that it is hidden.
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    // Looked up as a plain QWidget because a row may name a line edit or the grid.
    auto* start = window->findChild<QWidget*>(from);
    QVERIFY(start);
    auto* shown = childWidget<QGroupBox>(*window, panel.toLatin1().constData());
    QVERIFY(shown->isHidden());
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!shown->isHidden());
    QCOMPARE(window->focusWidget()->objectName(), focus);
    // The key must act as a shortcut and leave nothing in the code field, whose text is taken as
    // an item at the next Enter.
    QVERIFY(childWidget<QLineEdit>(*window, "EdCodigo")->text().isEmpty());
}

// Three refusals in one sale: an unknown code, more than the stock, and closing with no amount
// received. After them the sale is still open and has no item.
void TestTFormFrenteCaixa::refusalsKeepTheSale() {
    const auto window = openWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    auto* quantity = childWidget<QLineEdit>(*window, "EdQtd");
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);

    m_test->messages().expect(QStringLiteral("Codigo 999 não cadastrado digite novamente!"));
    QTest::keyClicks(code, QStringLiteral("999"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("Codigo Não Cadastrado"));
    QVERIFY(code->text().isEmpty());

    // Three asked for against two in stock.
    quantity->setText(QStringLiteral("3"));
    m_test->messages().expect(
        QStringLiteral("Quantidade que deseja vender Maior que estoque atual Corrija!"));
    QTest::keyClicks(code, QStringLiteral("7891000100015"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(window->focusWidget(), quantity);
    // The refused quantity is left selected and focused, so the operator's next digit replaces it.
    QCOMPARE(quantity->selectedText(), QStringLiteral("3"));
    // With no item sold the grid still has a cell at 0, 0, with no text in it; the refused item
    // must not have filled it.
    QCOMPARE(childWidget<QTableWidget>(*window, "GridItens")->item(0, 0)->text(), QString());

    // The payment panel was not opened, so no amount has been proposed and F11 has nothing to
    // close the sale with.
    m_test->messages().expect(QStringLiteral("É necessario digitar o valor recebido!"));
    QTest::keyClick(code, Qt::Key_F11);
    QCOMPARE(saleStatus(window->till().saleKey()), QStringLiteral("N"));
}

// A sale is open as soon as the window is: no item is entered here, yet Escape is refused.
void TestTFormFrenteCaixa::leavingAnOpenSaleIsRefused() {
    const auto window = openWindow();
    // isVisible() is the test of whether the window closed, so the window has to be shown first.
    window->show();
    m_test->messages().expect(
        QStringLiteral("Prezado Operador:\r\nPara fechar o modulo Caixa terá que "
                       "Comfirmar a venda(F11) ou Cancelar (F4) a venda já "
                       "iniciada!"));
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    QVERIFY(window->isVisible());

    // F4 deletes the open sale, then leaves as F12 does: nothing left, the till closes.
    QTest::keyClick(window->focusWidget(), Qt::Key_F4);
    QVERIFY(!window->isVisible());
    // The cancelled sale is removed from the table, not just marked, so the count goes back to
    // zero.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(),
        0);
}

// Closes a sale, cancels it with the password and then presses F11 with an amount filled in. With
// no sale left, F11 must do nothing at all.
void TestTFormFrenteCaixa::nothingIsClosedOnceTheOnlySaleIsCancelled() {
    m_test->test().unlockUsers();
    // The table holds the protected form of the password, while the plain word is typed into
    // EdSenha further down; the two literals must stay the same.
    Query::run(m_test->db(),
               QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :s WHERE \"ID\" = 1"),
               {{QStringLiteral("s"),
                 Password::protect(QStringLiteral("chefe"), Password::Cost::Minimal)}});
    const auto window = openWindow();
    window->show();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    QTest::keyClick(code, Qt::Key_F9);
    QTest::keyClicks(code, QStringLiteral("20"));
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClick(code, Qt::Key_F6);
    auto* received = childWidget<QLineEdit>(*window, "EdValorRecebido");
    m_test->messages().expect(QStringLiteral("Venda Finalizada com Sucesso!"));
    QTest::keyClick(received, Qt::Key_F11);

    // The sale is already closed, so cancelling it goes through the password panel, unlike F4 on
    // an open sale, which asks for nothing.
    QTest::keyClick(code, Qt::Key_X, Qt::ControlModifier);
    auto* password = childWidget<QLineEdit>(*window, "EdSenha");
    QTest::keyClicks(password, QStringLiteral("chefe"));
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(!window->till().hasSale());
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("CAIXA LIVRE"));

    // Neither a success nor an empty box: any prompt here fails the test.
    received->setText(QStringLiteral("10"));
    QTest::keyClick(received, Qt::Key_F11);
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("CAIXA LIVRE"));
    // Shows both that the cancelled sale was deleted and that the last F11 did not create another.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(),
        0);
}

void TestTFormFrenteCaixa::closingPrintsTheCouponWhenAsked_data() {
    QTest::addColumn<QString>("imprimir");

    QTest::newRow("automatic printing on") << "S";
    QTest::newRow("automatic printing off") << "N";
}

// Runs once with Imprimir "S" and once with "N". That setting decides what F11 prints, while
// Ctrl+P prints in both cases.
void TestTFormFrenteCaixa::closingPrintsTheCouponWhenAsked() {
    QFETCH(QString, imprimir);

    m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                           {{QStringLiteral("Porta"), QStringLiteral("S")},
                            {QStringLiteral("Imprimir"), imprimir},
                            {QStringLiteral("Daruma"), QStringLiteral("E")}});
    const auto window = openWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    QTest::keyClicks(code, QStringLiteral("20"));
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClick(code, Qt::Key_F6);

    const bool automatic = imprimir == QLatin1String("S");
    const qsizetype before = m_test->printer().jobs().size();
    m_test->messages().expect(QStringLiteral("Venda Finalizada com Sucesso!"));
    // With "N" neither the printer choice nor the sent message is declared, so printing by mistake
    // shows up as an unexpected prompt as well as in the job count.
    if (automatic)
        m_test->messages()
            .expectPrinter(QStringLiteral("balcao"))
            .expect(QStringLiteral("Impressão Enviada com Sucesso!"));
    QTest::keyClick(window->focusWidget(), Qt::Key_F11);
    QCOMPARE(m_test->printer().jobs().size(), before + (automatic ? 1 : 0));

    // Ctrl+P prints the closed sale whatever the setting.
    m_test->messages()
        .expectPrinter(QStringLiteral("balcao"))
        .expect(QStringLiteral("Impressão Enviada com Sucesso!"));
    QTest::keyClick(code, Qt::Key_P, Qt::ControlModifier);
    // Counted from before the sale was closed: with "S" one automatic job plus this one makes 2,
    // with "N" this one alone makes 1.
    QCOMPARE(m_test->printer().jobs().size(), before + (automatic ? 2 : 1));
    QCOMPARE(m_test->printer().jobs().last().title, QStringLiteral("CUPOM DE VENDA"));
    QVERIFY(m_test->printer().jobs().last().bytes().contains("MAO DE OBRA"));
}

// The text grows by one character a step towards "SEJA BEM VINDO!!!", and the complete text leads
// back to the start.
void TestTFormFrenteCaixa::welcomeTextGrows_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("next");

    QTest::newRow("starts empty") << ""
                                  << "S";
    // The space between words is a step of its own, so this result differs from the text shown
    // only by a trailing blank.
    QTest::newRow("one more character") << "SEJA BEM"
                                        << "SEJA BEM ";
    QTest::newRow("completes") << "SEJA BEM VINDO!!"
                               << "SEJA BEM VINDO!!!";
    QTest::newRow("starts again") << "SEJA BEM VINDO!!!"
                                  << "";
}

// nextWelcome() is static and takes the text shown as its only input, so the steps are checked
// without a window or a timer.
void TestTFormFrenteCaixa::welcomeTextGrows() {
    QFETCH(QString, shown);
    QFETCH(QString, next);
    QCOMPARE(TFormFrenteCaixa::nextWelcome(shown), next);
}

// The ways of leaving a field in the customer panel; the switch in the test turns them into real
// keys and clicks.
enum class Leaving { Enter, CtrlO, CloseBox, Scan, Click, Tab, F12 };
// Makes the enum known to Qt's meta-type system, through which a test data column stores and
// fetches its values.
Q_DECLARE_METATYPE(Leaving)

void TestTFormFrenteCaixa::typedInTheCustomerPanelReachesTheSale_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leaving>("leaving");
    QTest::addColumn<QString>("field");
    // A QVariant, because the expected column holds text in some rows and a number in others.
    QTest::addColumn<QVariant>("stored");

    const QString remarks = QStringLiteral("ENTREGAR À TARDE");
    const QString obs = QStringLiteral("Obs");
    QTest::newRow("remarks, Enter")
        << "EdObs" << remarks << Leaving::Enter << obs << QVariant(remarks);
    QTest::newRow("remarks, Ctrl+O hides the panel")
        << "EdObs" << remarks << Leaving::CtrlO << obs << QVariant(remarks);
    QTest::newRow("remarks, x hides the panel")
        << "EdObs" << remarks << Leaving::CloseBox << obs << QVariant(remarks);
    QTest::newRow("remarks, an item scanned with the panel open")
        << "EdObs" << remarks << Leaving::Scan << obs << QVariant(remarks);
    QTest::newRow("remarks, a click in the grid")
        << "EdObs" << remarks << Leaving::Click << obs << QVariant(remarks);
    QTest::newRow("remarks, Tab") << "EdObs" << remarks << Leaving::Tab << obs << QVariant(remarks);
    QTest::newRow("remarks, leaving the till")
        << "EdObs" << remarks << Leaving::F12 << obs << QVariant(remarks);
    const QString seller = QStringLiteral("CodVendedor");
    // Typed as the text "7" but compared as the number 7.0 read back from CodVendedor.
    QTest::newRow("seller, Ctrl+O hides the panel")
        << "EdCodVendedor"
        << "7" << Leaving::CtrlO << seller << QVariant(7.0);
    QTest::newRow("seller, x hides the panel")
        << "EdCodVendedor"
        << "7" << Leaving::CloseBox << seller << QVariant(7.0);
    // For these rows the typed value and the checked one differ: code 42 is typed, and the sale
    // must hold the name found for it. The name has to match the customer built in the test body.
    const QString customer = QStringLiteral("NomeCliente");
    const QVariant joao(QStringLiteral("JOÃO DA SILVA"));
    QTest::newRow("customer code, Ctrl+O hides the panel")
        << "EdCodCliente"
        << "42" << Leaving::CtrlO << customer << joao;
    QTest::newRow("customer code, an item scanned with the panel open")
        << "EdCodCliente"
        << "42" << Leaving::Scan << customer << joao;
    QTest::newRow("customer code, a click in the grid")
        << "EdCodCliente"
        << "42" << Leaving::Click << customer << joao;
}

// Whatever the operator types in the panel must be stored in the sale however the field is left,
// even without Enter. The value is read back from tbVendas.
void TestTFormFrenteCaixa::typedInTheCustomerPanelReachesTheSale() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Leaving, leaving);
    QFETCH(QString, field);
    QFETCH(QVariant, stored);

    m_test->build().customer({{QStringLiteral("Codigo"), 42},
                              {QStringLiteral("Nome"), QStringLiteral("JOÃO DA SILVA")}});
    // Shown and active, since several cases rely on mouse clicks and on the field really losing
    // the focus.
    const auto window = shownWindow();
    auto* panel = childWidget<QGroupBox>(*window, "PanCliente");
    auto* edit = childWidget<QLineEdit>(*window, box.toLatin1().constData());
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    QVERIFY(!panel->isHidden());
    edit->setFocus();
    typeText(edit, typed);

    switch (leaving) {
    case Leaving::Enter:
        QTest::keyClick(edit, Qt::Key_Return);
        break;
    case Leaving::CtrlO:
        QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(panel->isHidden());
        break;
    case Leaving::CloseBox:
        QTest::mouseClick(childWidget<QWidget>(*window, "BtFecharCliente"), Qt::LeftButton);
        QVERIFY(panel->isHidden());
        break;
    // The click takes the focus out of the panel while it is still open, and then an item is
    // entered. Both must reach the sale: the field's value and the item.
    case Leaving::Scan:
        QTest::mouseClick(code, Qt::LeftButton);
        QTest::keyClicks(code, QStringLiteral("20"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(window->till().items().first().description, QStringLiteral("MAO DE OBRA"));
        break;
    case Leaving::Click:
        // A table is a scroll area and gets its mouse events on the viewport, so the click is sent
        // there.
        QTest::mouseClick(childWidget<QTableWidget>(*window, "GridItens")->viewport(),
                          Qt::LeftButton);
        QVERIFY(!edit->hasFocus());
        break;
    case Leaving::Tab:
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        break;
    // F12 on an open sale is refused, so the window stays; what was typed must have been stored
    // all the same.
    case Leaving::F12:
        m_test->messages().expect(Till::LeaveOpenSaleMessage);
        QTest::keyClick(edit, Qt::Key_F12);
        break;
    }
    QCOMPARE(saleField(window->till().saleKey(), field), stored);
    // Left out for the customer rows, where what is stored is the name and not the typed code.
    if (field != QLatin1String("NomeCliente"))
        QCOMPARE(edit->text(), typed);
    // Taken once: opening the panel again and leaving it asks nothing and changes nothing.
    QTest::keyClick(code, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(window->focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(saleField(window->till().saleKey(), field), stored);
}

// Entering a customer code and then pressing F9 keeps that customer, whereas F9 alone gives
// "CONSUMIDOR". The second half shows that the name does not stay on for the next sale.
void TestTFormFrenteCaixa::confirmedCustomerShownOnTheScreen() {
    m_test->build().customer({{QStringLiteral("Codigo"), 42},
                              {QStringLiteral("Nome"), QStringLiteral("JOÃO DA SILVA")}});
    const auto window = openWindow();
    auto* customerCode = childWidget<QLineEdit>(*window, "EdCodCliente");
    QTest::keyClicks(customerCode, QStringLiteral("42"));
    QTest::keyClick(customerCode, Qt::Key_Return);
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    QVERIFY(childWidget<QGroupBox>(*window, "PanCliente")->isHidden());
    QCOMPARE(text(*window, "LabCliente"), QStringLiteral("Cliente: JOÃO DA SILVA"));

    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    QTest::keyClicks(code, QStringLiteral("20"));
    QTest::keyClick(code, Qt::Key_Return);
    m_test->messages().expect(Till::ClosedMessage);
    QTest::keyClick(code, Qt::Key_F6);
    // No amount is typed: F6 has proposed the full total, which is enough for F11 to close the
    // sale.
    QTest::keyClick(window->focusWidget(), Qt::Key_F11);
    // F5 goes on to a new sale and F9 leaves its customer panel with no code, so the label must
    // drop the previous customer.
    QTest::keyClick(code, Qt::Key_F5);
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    QCOMPARE(text(*window, "LabCliente"), QStringLiteral("Cliente: CONSUMIDOR"));
}

// An unknown code puts its message in the title. Opening the payment panel must bring back the
// last item sold, and the change must follow the amount now proposed, not one typed earlier.
void TestTFormFrenteCaixa::payingShowsTheSaleNotTheLastMessage() {
    const auto window = openWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    QTest::keyClicks(code, QStringLiteral("20"));
    QTest::keyClick(code, Qt::Key_Return);
    m_test->messages().expect(QStringLiteral("Codigo 999 não cadastrado digite novamente!"));
    QTest::keyClicks(code, QStringLiteral("999"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(text(*window, "LabTitulo"), Till::TitleUnknownCode);

    // A discount shows no change yet: nothing was received.
    QTest::keyClick(code, Qt::Key_F1);
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    QCOMPARE(text(*window, "LabTroco"), QStringLiteral("0,00"));
    QTest::keyClick(code, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(text(*window, "LabTroco"), QStringLiteral("0,00"));

    // Opening the panel proposes the full 30,00, hence a change of 0,00.
    QTest::keyClick(code, Qt::Key_F2);
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("MAO DE OBRA"));
    QCOMPARE(text(*window, "LabTroco"), QStringLiteral("0,00"));
    auto* received = childWidget<QLineEdit>(*window, "EdValorRecebido");
    received->selectAll();
    QTest::keyClicks(received, QStringLiteral("20"));
    // 20 received for 30 to pay gives 20 − 30 = −10; the shortfall is shown with its sign, not cut
    // off at zero.
    QCOMPARE(text(*window, "LabTroco"), QStringLiteral("-10,00"));
    QTest::keyClick(received, Qt::Key_F2);

    m_test->messages().expect(QStringLiteral("Codigo 998 não cadastrado digite novamente!"));
    QTest::keyClicks(code, QStringLiteral("998"));
    QTest::keyClick(code, Qt::Key_Return);
    // Opening the panel again proposes the total afresh, so the 20 typed before, and its −10,00,
    // are gone.
    QTest::keyClick(code, Qt::Key_F6);
    QCOMPARE(text(*window, "LabTitulo"), QStringLiteral("MAO DE OBRA"));
    QCOMPARE(text(*window, "LabTroco"), QStringLiteral("0,00"));
}

// Lines are rounded before they are added: 0,495 becomes 0,50, and three of them make 1,50. Adding
// first would give 1,485, shown as 1,49, and the total would no longer match the printed lines.
void TestTFormFrenteCaixa::screenCouponAndDatabaseAgreeToTheCent() {
    // Daruma is "N" here and "E" in the coupon test. The message after printing depends on it,
    // "Impressão Padrão Enviada" here against "Impressão Enviada" there, so the expected text has
    // to change along with this value.
    m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                           {{QStringLiteral("Porta"), QStringLiteral("S")},
                            {QStringLiteral("Imprimir"), QStringLiteral("N")},
                            {QStringLiteral("Daruma"), QStringLiteral("N")}});
    m_test->build().product(99, {{QStringLiteral("Descricao"), QStringLiteral("BALA")},
                                 {QStringLiteral("Valor"), 0.99},
                                 {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    const auto window = openWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    auto* quantity = childWidget<QLineEdit>(*window, "EdQtd");
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    // Three lines of 0,5 × 0,99 = 0,495.
    for (int line = 0; line < 3; ++line) {
        // Set again for each line because the quantity returns to 01 after an item.
        quantity->setText(QStringLiteral("0,5"));
        QTest::keyClicks(code, QStringLiteral("99"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(text(*window, "LabTotalItem"), QStringLiteral("0,50"));
    }
    auto* grid = childWidget<QTableWidget>(*window, "GridItens");
    for (int row = 0; row < 3; ++row)
        QCOMPARE(grid->item(row, 4)->text(), QStringLiteral("0,50"));
    QCOMPARE(text(*window, "LabTotal"), QStringLiteral("1,50"));
    QCOMPARE(saleField(window->till().saleKey(), QStringLiteral("VrVenda")).toDouble(), 1.5);

    m_test->messages()
        .expectPrinter(QStringLiteral("balcao"))
        .expect(QStringLiteral("Impressão Padrão Enviada com Sucesso!"));
    QTest::keyClick(code, Qt::Key_P, Qt::ControlModifier);
    const QByteArray coupon = m_test->printer().jobs().last().bytes();
    // Compared byte for byte, with column spacing and CR LF, so a change in the coupon's layout
    // fails here as well as a wrong amount.
    QCOMPARE(coupon.count("                    R$ 0,99  R$ 0,50\r\n"), 3);
    QVERIFY(coupon.contains("SUB-TOTAL R$.....:         R$ 1,50\r\n"));
    QVERIFY(coupon.contains("TOTAL A PAGAR....:         R$ 1,50\r\n"));
}

// Choosing PIX shows the code of the sale's total beside the payment panel, with its caption and
// the copy-and-paste text that F10 copies; the code on the screen scans.
void TestTFormFrenteCaixa::pixCodeBesideThePaymentPanel() {
    // The receiver's name in the code comes from this row, in capitals and without accents:
    // "Oficina do Zé" becomes "OFICINA DO ZE".
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("Oficina do Zé")},
                            {QStringLiteral("Cidade"), QStringLiteral("Piracicaba")}});
    PixSettings::write(m_test->db(),
                       {QStringLiteral("+5519987654321"), QString(), QString(), false});
    const auto window = shownWindow();
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    QTest::keyClick(window->focusWidget(), Qt::Key_F9);
    QTest::keyClicks(code, QStringLiteral("20"));
    QTest::keyClick(code, Qt::Key_Return);
    QWidget* panel = childWidget<QWidget>(*window, "PanPix");
    // F6 opens the payment panel alone; the code appears only after PIX is chosen.
    QTest::keyClick(code, Qt::Key_F6);
    QVERIFY(!panel->isVisible());

    auto* pix = childWidget<QRadioButton>(*window, "RbForma12");
    QCOMPARE(pix->text(), QStringLiteral("PIX"));
    pix->click();
    QVERIFY(panel->isVisible());
    const QString payload = childWidget<QLineEdit>(*window, "EdPixCopiaCola")->text();
    // The text is parsed back and checked field by field, so the test does not depend on the exact
    // string. The amount of 30.0 is the price of the one item sold.
    const PixPayload::Reading reading = PixPayload::parse(payload);
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    QCOMPARE(*reading.charge.amount, 30.0);
    QCOMPARE(reading.charge.key, QStringLiteral("+5519987654321"));
    QCOMPARE(reading.charge.receiverName, QStringLiteral("OFICINA DO ZE"));
    QCOMPARE(text(*window, "LabLegendaPix"),
             QStringLiteral("Pague com PIX  R$ 30,00\nChave: +5519987654321"));

    // F10 copies the text wherever the focus is.
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied just before, so a payload found there must have come from this
    // key.
    QTest::keyClick(window->focusWidget(), Qt::Key_F10);
    QCOMPARE(QGuiApplication::clipboard()->text(), payload);

    const QPixmap shown = childWidget<QLabel>(*window, "ImgQrPix")->pixmap();
    QVERIFY(!shown.isNull());
    // Four pixels a module for a key of ordinary length, the quiet zone included.
    const double modules = 1.0 / QrEncoder::encode(payload, 1.0)->moduleWidth;
    // The symbol is encoded at size 1.0, so 1 / moduleWidth is the number of modules across: a
    // width of 0.02 would mean 50 modules and a picture of 200 pixels. Rounding takes up the error
    // of the division.
    QCOMPARE(shown.width(), qRound(4 * modules));
    QCOMPARE(shown.height(), shown.width());
    // The picture is read back only where SymbolScanner reports nothing missing; elsewhere the
    // size checks above are what remains.
    if (SymbolScanner::missing().isEmpty())
        QCOMPARE(SymbolScanner::read(shown.toImage()), QStringList{payload});

    // Another form of payment, or the panel hidden, takes the code away.
    childWidget<QRadioButton>(*window, "RbForma0")->click();
    QVERIFY(!panel->isVisible());
    pix->click();
    QVERIFY(panel->isVisible());
    // F2 hides the payment panel and the code goes with it. F10 must then copy nothing, or the
    // operator could paste a code no longer on the screen.
    QTest::keyClick(window->focusWidget(), Qt::Key_F2);
    QVERIFY(!panel->isVisible());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window->focusWidget(), Qt::Key_F10);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    // Opening the panel again brings the code back without another click: hiding it did not undo
    // the choice of PIX.
    QTest::keyClick(window->focusWidget(), Qt::Key_F2);
    QVERIFY(panel->isVisible());

    // Closing the sale keeps it paid by PIX.
    m_test->messages().expect(Till::ClosedMessage, QStringLiteral("Atenção"),
                              Messages::Icon::Information);
    QTest::keyClick(window->focusWidget(), Qt::Key_F11);
    QVERIFY(!panel->isVisible());
    QCOMPARE(saleField(window->till().saleKey(), QStringLiteral("ForPagamento")).toString(),
             QStringLiteral("PIX"));
}

// Pix means the payment panel with the code beside it. All leaves the code out, and AllWithPix is
// the fullest screen.
enum class Panels { None, Customer, Payment, Pix, All, AllWithPix };
Q_DECLARE_METATYPE(Panels)

void TestTFormFrenteCaixa::fitsTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<Panels>("panels");

    for (const QSize& screen : {QSize(1024, 768), QSize(1366, 768)}) {
        // Adds the row with its screen size and returns it, so the caller streams the panels into
        // the same row. The width goes into the name to tell the two screens' rows apart, as in
        // "1024, a long name", making 2 × 6 = 12 rows.
        const auto row = [&screen](const char* what) -> QTestData& {
            const QByteArray name = QByteArray::number(screen.width()) + ", " + what;
            return QTest::newRow(name.constData()) << screen;
        };
        row("a long name") << Panels::None;
        row("a long name and the customer panel") << Panels::Customer;
        row("a long name and the payment panel") << Panels::Payment;
        row("every panel at once") << Panels::All;
        row("a long name and the PIX code") << Panels::Pix;
        row("every panel at once and the PIX code") << Panels::AllWithPix;
    }
}

// Fills the window with long names, a large price and the chosen panels, then checks that it still
// fits the screen. The data goes in through the same keys as in the other tests, so the labels get
// their real texts.
void TestTFormFrenteCaixa::fitsTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(Panels, panels);

    const QString longName =
        QStringLiteral("PARAFUSO SEXTAVADO 1/4 X 2\" INOX COM PORCA E ARRUELA");
    m_test->build().product(30, {{QStringLiteral("Descricao"), longName},
                                 {QStringLiteral("Valor"), 1234567.89},
                                 {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    m_test->build().customer(
        {{QStringLiteral("Codigo"), 42},
         {QStringLiteral("Nome"),
          QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA DE ALBUQUERQUE")}});
    // A copy, so that the long name does not reach m_user, which later tests share.
    LoggedUser user = m_user;
    user.name = QStringLiteral("FRANCISCO DE ASSIS NASCIMENTO PEREIRA DA COSTA");
    TFormFrenteCaixa window(m_test->context(), user);
    window.resize(screen);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* customerCode = childWidget<QLineEdit>(window, "EdCodCliente");
    QTest::keyClicks(customerCode, QStringLiteral("42"));
    QTest::keyClick(customerCode, Qt::Key_Return);
    QTest::keyClick(window.focusWidget(), Qt::Key_F9);
    auto* code = childWidget<QLineEdit>(window, "EdCodigo");
    QTest::keyClicks(code, QStringLiteral("30"));
    QTest::keyClick(code, Qt::Key_Return);
    // The title shows at most 50 characters. The description has 52, so its last two letters are
    // cut off.
    QCOMPARE(text(window, "LabTitulo"), longName.left(50));
    const bool all = panels == Panels::All || panels == Panels::AllWithPix;
    // The code stands beside the open payment panel, so the Pix case has to open that panel too.
    const bool paying = all || panels == Panels::Payment || panels == Panels::Pix;
    const bool pix = panels == Panels::Pix || panels == Panels::AllWithPix;
    if (paying)
        QTest::keyClick(code, Qt::Key_F6);
    if (pix) {
        // The longest key there is, so its caption is as wide as it gets.
        m_test->db().insertRow(QStringLiteral("empresa"),
                               {{QStringLiteral("Empresa"), longName},
                                {QStringLiteral("Cidade"), QStringLiteral("Natal")}});
        // 65 letters plus the 12 characters of the domain part make a key of 77. It must be stored
        // before PIX is chosen below, since that click brings up the code and its caption.
        PixSettings::write(m_test->db(),
                           {QString(QString(65, QLatin1Char('a')) + QStringLiteral("@example.com")),
                            QString(), QString(), true});
        childWidget<QRadioButton>(window, "RbForma12")->click();
        QVERIFY(childWidget<QWidget>(window, "PanPix")->isVisible());
    }
    // F9 put this panel away after the customer was entered, so it has to be opened again.
    if (panels == Panels::Customer || all)
        QTest::keyClick(code, Qt::Key_C, Qt::ControlModifier);
    if (all) {
        QTest::keyClick(code, Qt::Key_F1);
        QTest::keyClick(code, Qt::Key_X, Qt::ControlModifier);
    }
    // Each nested layout takes in its children's new sizes on its own posted request.
    for (int depth = 0; depth < 8; ++depth)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // The least size the layout asks for. A failure prints it, which shows by how much and in
    // which direction the window is too big.
    QVERIFY2(window.minimumSizeHint().width() <= screen.width() &&
                 window.minimumSizeHint().height() <= screen.height(),
             qPrintable(QStringLiteral("%1 × %2")
                            .arg(window.minimumSizeHint().width())
                            .arg(window.minimumSizeHint().height())));
    // When a layout needs more room than the window has, Qt enlarges the window, so a size still
    // equal to the screen shows that nothing pushed it outwards.
    QCOMPARE(window.size(), screen);
    // The total, the change and the buttons on the right stay on the screen.
    for (const char* name : {"LabTotal", "LabTroco", "BtComfirmarFinalizacao", "BtSair"}) {
        const QWidget* shown = childWidget<QWidget>(window, name);
        // These widgets may sit inside nested panels, so their corner is mapped to window
        // coordinates before the whole rectangle is compared with the window's.
        const QRect inWindow(shown->mapTo(&window, QPoint(0, 0)), shown->size());
        QVERIFY2(window.rect().contains(inWindow), name);
    }
}

// QTEST_MAIN supplies main() with a QApplication, which widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTFormFrenteCaixa)
#include "tst_tformfrentecaixa.moc"
