/*
 * Tests the service order window from the keyboard and mouse down to the rows of TOrdemServico and
 * tbitemsordem. showWindow() hands the window a callback that records printouts instead of making
 * them, while showRegisteredWindow() opens it through the registry with its real ones. Expected
 * messages are queued before the action that raises them, and cleanup() fails the test if done()
 * does not hold. Checks on the widgets show what the operator sees, and stored() shows what has
 * reached the database; many tests turn on the difference. 2026-12-18 is the date the window
 * itself fills in under the default context.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/password.h"
#include "data/cursor.h"
#include "data/query.h"
#include "products/core/stockbalance.h"
#include "reporting/ui/reportpreview.h"
#include "service_orders/core/orderstatus.h"
#include "service_orders/core/serviceorder.h"
#include "service_orders/ui/serviceorderwindows.h"
#include "service_orders/ui/tformordem.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

namespace {

using Printout = TFormOrdem::Printout;

} // namespace

// A test with a _data partner runs once for each row of it, with init() and cleanup() around each
// run.
class TestTFormOrdem : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void registeredForTheMenuCommand();
    void opensOnLastOrder_data();
    void opensOnLastOrder();
    void orderWithPartAndDiscount();
    void freeLineTypedInTheGrid();
    void gridCellsAreTypedAsTheyShow();
    void finaliseAndUnlock_data();
    void finaliseAndUnlock();
    void quoteFinalisesWithoutReceipt();
    void finaliseRefusals_data();
    void finaliseRefusals();
    void printControls_data();
    void printControls();
    void searchPanelMovesTheScreen();
    void previousServicesPanel();
    void leavingAsks_data();
    void leavingAsks();
    void leavingKeepsWhatWasTyped_data();
    void leavingKeepsWhatWasTyped();
    void commandsTakeTheFieldBeingTyped_data();
    void commandsTakeTheFieldBeingTyped();
    void customerCodeIsFetchedOnLeavingIt();
    void printoutsShowWhatIsTyped_data();
    void printoutsShowWhatIsTyped();
    void centsAgreeOnScreenPaperAndDatabase();
    void refusedNumbers_data();
    void refusedNumbers();
    void discountPanelWritesOnlyWhatIsConfirmed();
    void enterMovesOnFromTheEquipment();
    void customerBoxesShowTheirWholeText();

private:
    // The third argument is called in place of a real printout, so a print command leaves a record
    // in m_printed and opens no preview. The callback captures this, so the window must not
    // outlive the test object.
    std::unique_ptr<TFormOrdem> showWindow() {
        auto window = std::make_unique<TFormOrdem>(
            m_test->context(), LoggedUser(),
            [this](Printout printout, const ServiceOrderReportData& order,
                   const QMap<QString, QString>& labels) {
                // Keeps the kind of printout and the key of the order, enough to tell that the
                // right order was printed in the right form.
                m_printed << std::make_pair(
                    printout, order.order.values.value(QStringLiteral("Chave")).toLongLong());
                m_printedLabels = labels;
            });
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
        return window;
    }
    // Replaces the whole text of a box and confirms it with Return. The box has to be a QLineEdit,
    // as the result of the cast is used unchecked.
    void enter(QWidget* box, const QString& text) {
        box->setFocus();
        auto* edit = qobject_cast<QLineEdit*>(box);
        // Without the selection the text would be added to what the box already holds.
        edit->selectAll();
        typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Reads from the newest order, the one with the highest Chave, and from the database, so text
    // typed but not saved does not show. Where a test creates a later order, an earlier one has to
    // be read by its key.
    QVariant stored(const QString& field) {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"%1\" FROM \"TOrdemServico\" ORDER BY "
                                            "\"Chave\" DESC LIMIT 1")
                                 .arg(field));
    }
    // Gives user 1 a known password. It is stored in its protected form, so the window has to run
    // its real check on what is typed.
    void setSupervisorPassword(const QString& password) {
        m_test->test().unlockUsers();
        Query::run(m_test->db(),
                   QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :s WHERE \"ID\" = 1"),
                   {{QStringLiteral("s"), Password::protect(password, Password::Cost::Minimal)}});
    }

    // The window as the main window opens it, with its real printouts.
    std::unique_ptr<QDialog> showRegisteredWindow() {
        // The window is needed here beyond its creation, so the registry may be a local; it
        // returns a plain QDialog, whose widgets the tests find by name.
        CommandWindows windows;
        registerServiceOrderWindows(windows);
        std::unique_ptr<QDialog> window =
            windows.create(MainCommand::OrdemServico, m_test->context(), LoggedUser());
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
        return window;
    }
    // Queues the question asked on leaving with the answer Yes, so the next attempt to leave does
    // close the window.
    void expectLeaving() {
        m_test->messages().expect(ServiceOrder::LeaveQuestion, ServiceOrder::LeaveTitle,
                                  Messages::Icon::Question, Messages::Button::Yes);
    }
    qint64 count(const char* table) {
        return Query::scalar(
                   m_test->db(),
                   QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(table)))
            .toLongLong();
    }

    std::unique_ptr<TestContext> m_test;
    // Printouts in the order they were made. One test object serves all tests, so init() has to
    // clear the list.
    QList<std::pair<Printout, qint64>> m_printed;
    // The captions handed over with the latest printout. init() does not clear them, so they
    // should be read only after a print in the same test.
    QMap<QString, QString> m_printedLabels;
};

void TestTFormOrdem::init() {
    m_test = std::make_unique<TestContext>();
    m_printed.clear();
    // Sets the discount limit to 10 %. The update changes nothing when configExt is empty, and the
    // count after it then leads to an insert, so the limit stands either way.
    Query::run(m_test->db(), QStringLiteral("UPDATE \"configExt\" SET \"Desconto\" = 10"));
    if (Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"configExt\"")).toInt() ==
        0)
        m_test->db().insertRow(QStringLiteral("configExt"), {{QStringLiteral("Desconto"), 10.0}});
}

void TestTFormOrdem::cleanup() {
    // Read before the reset, while the messages still exist.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestTFormOrdem::registeredForTheMenuCommand() {
    CommandWindows windows;
    // Shows that the command is unknown at first, so that the window created below is owed to the
    // registration.
    QVERIFY(!windows.has(MainCommand::OrdemServico));
    registerServiceOrderWindows(windows);
    const std::unique_ptr<QDialog> dialog =
        windows.create(MainCommand::OrdemServico, m_test->context(), LoggedUser());
    QVERIFY(qobject_cast<TFormOrdem*>(dialog.get()));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Ordem de Serviços / Orçamento"));
}

void TestTFormOrdem::opensOnLastOrder_data() {
    // An empty value stands for no row in tbPortaImpressora at all, not for a row with an empty
    // field.
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<bool>("locked");
    QTest::newRow("open order, printer on") << "S"
                                            << "EM ABERTO" << true << false;
    QTest::newRow("finalised order, printer off") << "N"
                                                  << "FINALIZADO" << false << true;
    // A missing printer row hides the thermal button just as "N" does. PENDENTE also shows that a
    // status other than EM ABERTO does not lock the order by itself.
    QTest::newRow("printer never set up") << ""
                                          << "PENDENTE" << false << false;
}

void TestTFormOrdem::opensOnLastOrder() {
    QFETCH(QString, porta);
    QFETCH(QString, status);
    QFETCH(bool, thermal);
    QFETCH(bool, locked);
    if (!porta.isEmpty())
        m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                               {{QStringLiteral("Porta"), porta}});
    Builders& builders = m_test->build();
    // The older order keeps the builder's defaults and is the unlocked one reached at the end. The
    // window opens on order 8, which is stored after it.
    builders.serviceOrder({{QStringLiteral("Codigo"), 7}});
    builders.serviceOrder({{QStringLiteral("Codigo"), 8},
                           {QStringLiteral("Andamento"), status},
                           {QStringLiteral("NomeCliente"), QStringLiteral("Maria da Conceição")}});
    const auto window = showWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Ordem de Serviços / Orçamento"));
    // The layout must be able to shrink to a screen of 1024 by 768.
    QVERIFY(window->minimumSizeHint().width() <= 1024);
    QVERIFY(window->minimumSizeHint().height() <= 768);
    // The number is shown padded to six digits, 8 as 000008.
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000008"));
    QCOMPARE(childWidget<QComboBox>(*window, "DBComboAndamento")->currentText(), status);
    // The customer's snapshot shows upper-case whatever case it was stored in.
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditNomeCliente")->text(),
             QStringLiteral("MARIA DA CONCEIÇÃO"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtImprTermica")->isVisible(), thermal);
    QCOMPARE(childWidget<QPushButton>(*window, "BtAlterarOS")->isVisible(), locked);
    // One lock governs the grid, BtFinalizar and BtAlterarOS: the first two are disabled exactly
    // when the third is visible.
    QCOMPARE(childWidget<QTableView>(*window, "DBGridItens")->isEnabled(), !locked);
    QCOMPARE(childWidget<QPushButton>(*window, "BtFinalizar")->isEnabled(), !locked);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EditCodProduto"));
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupEquipamento")->title(),
             QStringLiteral("Equipamento"));
    // The tester checks the model's signals and indexes whenever it changes and reports errors as
    // test failures. As a child of the window it is still watching when the move to order 7
    // reloads the lines.
    new QAbstractItemModelTester(childWidget<QTableView>(*window, "DBGridItens")->model(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 window.get());
    // Moving to the open order lifts the lock.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtAnterior"), Qt::LeftButton);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000007"));
    QVERIFY(childWidget<QTableView>(*window, "DBGridItens")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(*window, "BtAlterarOS")->isVisible());
}

void TestTFormOrdem::orderWithPartAndDiscount() {
    Builders& builders = m_test->build();
    builders.customer({{QStringLiteral("Nome"), QStringLiteral("ANA LIMA")}});
    // Three pieces at 25,00 are in stock, which fixes the figures below: 4 is refused, 3 gives
    // 75,00, and the highest discount is 7,50.
    builders.product(789, {{QStringLiteral("Valor"), 25.0}});
    builders.stockEntry(789, 3);
    const auto window = showWindow();
    // F5 starts a new order, numbered 1 in the empty table, and puts the focus on the customer
    // code.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000001"));
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "DBEditCodCliente"));
    QTest::mouseClick(childWidget<QRadioButton>(*window, "RadioOS"), Qt::LeftButton);
    // No customer has the code 99. With the answer No the operator stays in the order and can type
    // another code.
    m_test->messages().expect(ServiceOrder::UnknownCustomer, ServiceOrder::UnknownCustomerTitle,
                              Messages::Icon::Question, Messages::Button::No);
    enter(childWidget<QLineEdit>(*window, "DBEditCodCliente"), QStringLiteral("99"));
    enter(childWidget<QLineEdit>(*window, "DBEditCodCliente"), QStringLiteral("1"));
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditNomeCliente")->text(),
             QStringLiteral("ANA LIMA"));
    // Fetching the customer changes the order, and the enabled BtGravar is the sign that the
    // change is not saved yet.
    QVERIFY(childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    QVERIFY(!childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    // The choice in RadioOS is stored as PV; an order holding OC is treated as a quote when it is
    // finalised.
    QCOMPARE(stored(QStringLiteral("OsOc")).toString(), QStringLiteral("PV"));

    // More than the stock is refused and the focus goes to the quantity.
    auto* quantity = childWidget<QLineEdit>(*window, "EditQtd");
    quantity->setText(QStringLiteral("4"));
    m_test->messages().expect(
        QStringLiteral("Quantidade que deseja vender Maior que estoque atual Corrija!"));
    enter(childWidget<QLineEdit>(*window, "EditCodProduto"), QStringLiteral("789"));
    QCOMPARE(QApplication::focusWidget(), quantity);
    // The price is filled in although the quantity was refused, so the product had been found
    // before the stock was compared.
    QCOMPARE(childWidget<QLineEdit>(*window, "EditValorUn")->text(), QStringLiteral("25,00"));
    // Exactly the stock: the comparison refuses more than 3, not 3 itself.
    quantity->setText(QStringLiteral("3"));
    enter(childWidget<QLineEdit>(*window, "EditCodProduto"), QStringLiteral("789"));
    // After a line is added, the entry boxes are ready for the next product: quantity back to 01
    // and the code empty.
    QCOMPARE(quantity->text(), QStringLiteral("01"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EditCodProduto")->text(), QString());
    QCOMPARE(childWidget<QTableView>(*window, "DBGridItens")->model()->rowCount(), 1);
    // The stock falls as soon as the line is added, 3 - 3 = 0, without waiting for the order to be
    // saved or finalised.
    QCOMPARE(StockBalance(m_test->db()).balance(789), 0.0);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditVrTotal")->text(), QStringLiteral("R$ 75,00"));

    // A discount above 10 % goes back to 0,00; one within it lowers the total.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtDesconto"), Qt::LeftButton);
    auto* discount = childWidget<QLineEdit>(*window, "DBEditValorDesconto");
    QVERIFY(discount->isVisible());
    m_test->messages().expect(
        QStringLiteral("Prezado Operador: Valor do Desconto não Permitido !"));
    // The limit is 10 % of 75,00, that is 7,50. One cent more is refused and the panel stays open,
    // while 7,50 itself passes and closes it.
    enter(discount, QStringLiteral("7,51"));
    QCOMPARE(discount->text(), QStringLiteral("0,00"));
    QVERIFY(discount->isVisible());
    enter(discount, QStringLiteral("7,50"));
    QVERIFY(!discount->isVisible());
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditVrTotal")->text(), QStringLiteral("R$ 67,50"));
    // 75 - 7.5 = 67.5, written to the database when the discount is confirmed.
    QCOMPARE(stored(QStringLiteral("VrTotal")).toDouble(), 67.5);
    QCOMPARE(stored(QStringLiteral("Desconto")).toDouble(), 7.5);
}

void TestTFormOrdem::freeLineTypedInTheGrid() {
    const auto window = showWindow();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    auto* grid = childWidget<QTableView>(*window, "DBGridItens");
    QAbstractItemModel* model = grid->model();
    QCOMPARE(model->rowCount(), 1); // the empty line a new order gets
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 0));
    // Writes through the model instead of an open editor, so the Return that follows goes to the
    // grid and moves it one column on.
    QVERIFY(model->setData(model->index(0, 0), QStringLiteral("MÃO DE OBRA")));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), 1);
    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("2")));
    m_test->messages().expect(QStringLiteral("'abc' não é um número válido"));
    // The refusal shows in two ways: setData() returns false and the message comes up. The cell
    // can then be filled with 35,5, its comma read as the decimal sign.
    QVERIFY(!model->setData(model->index(0, 2), QStringLiteral("abc")));
    QVERIFY(model->setData(model->index(0, 2), QStringLiteral("35,5")));
    // The subtotal is worked out from quantity and price, so it cannot be typed.
    QVERIFY(!(model->flags(model->index(0, 3)) & Qt::ItemIsEditable));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), 2);
    // Esc in the grid steps back one column and does not leave the window. From column 1, two more
    // Returns reach the subtotal in column 3.
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(grid->currentIndex().column(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), 3);
    QTest::keyClick(grid, Qt::Key_Return); // on the subtotal: totals
    // 2 x 35,5 = 71,00.
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditVrTotal")->text(), QStringLiteral("R$ 71,00"));
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("71,00"));
    // A line typed by hand is stored with its description although no product stands behind it.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT \"Descricao\" FROM \"tbitemsordem\""))
            .toString(),
        QStringLiteral("MÃO DE OBRA"));
}

void TestTFormOrdem::gridCellsAreTypedAsTheyShow() {
    // One line of 4 at 10,00, so the price typed below shows both in the line and in the order's
    // total.
    m_test->build().serviceOrder({}, {{5, 4, 10.0, QStringLiteral("N")}});
    const auto window = showWindow();
    auto* grid = childWidget<QTableView>(*window, "DBGridItens");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    grid->edit(grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The cell editor takes the focus when it opens; a null pointer here would mean that no line
    // editor did.
    QVERIFY(editor);
    // The editor starts with the text the cell shows, 10,00, and not with the raw number 10.
    QCOMPARE(editor->text(), QStringLiteral("10,00"));
    editor->selectAll();
    typeText(editor, QStringLiteral("12,345"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtTotalizar"), Qt::LeftButton);
    // The price is rounded to the cent before it is stored, 12,345 to 12,35.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT \"ValorUni\" FROM \"tbitemsordem\""))
            .toDouble(),
        12.35);
    // 4 x 12,35 = 49,40. Multiplying the unrounded price would give 49,38, so this shows that the
    // total is built on the stored price.
    QCOMPARE(stored(QStringLiteral("VrTotal")).toDouble(), 49.4);
    QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("49,40"));
}

void TestTFormOrdem::finaliseAndUnlock_data() {
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("receiptDate");
    // A paid order gets a receipt date. For an unpaid one the field is NULL, which reads as the
    // empty text of the next row.
    QTest::newRow("Pago") << true << "2026-12-18";
    QTest::newRow("Não Pago") << false << "";
}

void TestTFormOrdem::finaliseAndUnlock() {
    QFETCH(bool, paid);
    QFETCH(QString, receiptDate);
    // Stored in capitals because the password box turns what is typed into capitals, so "chefe"
    // below matches it.
    setSupervisorPassword(QStringLiteral("CHEFE"));
    m_test->build().serviceOrder({{QStringLiteral("VrTotal"), 40.0}}, {{5, 4, 10.0}});
    const auto window = showWindow();
    // F2 asks first, and the answer Yes opens the receipt panel; the status does not change until
    // F12.
    m_test->messages().expect(ServiceOrder::FinaliseQuestion, ServiceOrder::FinaliseTitle,
                              Messages::Icon::Question, Messages::Button::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QVERIFY(childWidget<QGroupBox>(*window, "PanelRecebimento")->isVisible());
    auto* received = childWidget<QLineEdit>(*window, "EditValorRecebido");
    QCOMPARE(QApplication::focusWidget(), received);
    QCOMPARE(childWidget<QLineEdit>(*window, "EditValorPagar")->text(), QStringLiteral("40,00"));
    // Typed without Return: the change is worked out while typing, 50 - 40 = 10,00.
    typeText(received, QStringLiteral("50"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EditTroco")->text(), QStringLiteral("10,00"));
    QVERIFY(childWidget<QRadioButton>(*window, "RadioPago")->isChecked());
    // A radio button takes clicks on its circle and caption only.
    QTest::mouseClick(childWidget<QRadioButton>(*window, paid ? "RadioPago" : "RadioNaoPago"),
                      Qt::LeftButton, {}, QPoint(6, 8));
    // The receipt date can be edited only while Pago is chosen.
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditDtOs")->isEnabled(), paid);
    // F12 confirms the receipt; this is the step that writes the status and the date.
    m_test->messages().expect(ServiceOrder::OrderFinalised);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    QVERIFY(!childWidget<QGroupBox>(*window, "PanelRecebimento")->isVisible());
    QCOMPARE(stored(QStringLiteral("Andamento")).toString(), OrderStatus::Finalised);
    QCOMPARE(stored(QStringLiteral("DtOs")).toString(), receiptDate);
    QVERIFY(!childWidget<QTableView>(*window, "DBGridItens")->isEnabled());
    QVERIFY(!childWidget<QLineEdit>(*window, "DBEditCodCliente")->isEnabled());
    // Clicking on a box of a locked order brings up the notice.
    m_test->messages().expect(ServiceOrder::LockedNotice);
    QTest::mouseClick(childWidget<QLineEdit>(*window, "DBEditVrTotal"), Qt::LeftButton);
    auto* unlock = childWidget<QPushButton>(*window, "BtAlterarOS");
    QVERIFY(unlock->isVisible());

    // Items are refused on the locked order.
    m_test->messages().expect(
        QStringLiteral("Prezado Operador:\r\nRegistro já finalizada Não Possivel "
                       "mais Alteração!\r\n     Para Inserir um Novo Tecle (F5)!"));
    enter(childWidget<QLineEdit>(*window, "EditCodProduto"), QStringLiteral("5"));

    QTest::mouseClick(unlock, Qt::LeftButton);
    auto* password = childWidget<QLineEdit>(*window, "EditSenha");
    QVERIFY(password->isVisible());
    // A wrong password first. The panel must stay open with its box emptied for another try, and
    // the order must stay locked.
    typeText(password, QStringLiteral("errada"));
    QCOMPARE(password->text(), QStringLiteral("ERRADA"));
    m_test->messages().expect(ServiceOrder::WrongSupervisor);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtOkSenha"), Qt::LeftButton);
    QVERIFY(password->isVisible());
    QVERIFY(password->text().isEmpty());
    QVERIFY(!childWidget<QTableView>(*window, "DBGridItens")->isEnabled());
    typeText(password, QStringLiteral("chefe"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtOkSenha"), Qt::LeftButton);
    QVERIFY(!password->isVisible());
    QVERIFY(childWidget<QTableView>(*window, "DBGridItens")->isEnabled());
    QVERIFY(!unlock->isVisible());
    // Unlocking puts the order in editing but does not write it; the change of status still has to
    // be saved.
    QVERIFY(childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    // Saving the unlocked order stores it as open again and removes the receipt date, also when it
    // had been paid.
    QCOMPARE(stored(QStringLiteral("Andamento")).toString(), OrderStatus::Open);
    QVERIFY(stored(QStringLiteral("DtOs")).isNull());
}

void TestTFormOrdem::quoteFinalisesWithoutReceipt() {
    m_test->build().serviceOrder({{QStringLiteral("OsOc"), QStringLiteral("OC")}});
    const auto window = showWindow();
    // A quote is finalised at once. There is no question and no receipt panel, just the one
    // message.
    m_test->messages().expect(ServiceOrder::QuoteFinalised);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFinalizar"), Qt::LeftButton);
    QVERIFY(!childWidget<QGroupBox>(*window, "PanelRecebimento")->isVisible());
    QCOMPARE(stored(QStringLiteral("Andamento")).toString(), OrderStatus::Finalised);
    // No money is received for a quote, so no receipt date is stored, yet the quote is locked like
    // any finalised order.
    QVERIFY(stored(QStringLiteral("DtOs")).isNull());
    QVERIFY(childWidget<QPushButton>(*window, "BtAlterarOS")->isVisible());
}

void TestTFormOrdem::finaliseRefusals_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<QString>("message");
    // The empty type becomes NULL in the order below, as in one whose type was never picked.
    QTest::newRow("type never chosen") << "" << false << ServiceOrder::ChooseType;
    QTest::newRow("while editing") << "PV" << true << ServiceOrder::SaveFirst;
}

void TestTFormOrdem::finaliseRefusals() {
    QFETCH(QString, type);
    QFETCH(bool, typing);
    QFETCH(QString, message);
    m_test->build().serviceOrder(
        {{QStringLiteral("OsOc"), type.isEmpty() ? QVariant() : QVariant(type)}});
    const auto window = showWindow();
    // Typing leaves the order with unsaved changes, the state in which finalising has to be
    // refused.
    if (typing)
        typeText(childWidget<QLineEdit>(*window, "DBEditObs"), QStringLiteral("urgente"));
    m_test->messages().expect(message);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QVERIFY(!childWidget<QGroupBox>(*window, "PanelRecebimento")->isVisible());
    // The refusal must not change the status.
    QCOMPARE(stored(QStringLiteral("Andamento")).toString(), OrderStatus::Open);
    // What was typed survives the refusal, in the capitals the box gives it.
    if (typing)
        QCOMPARE(childWidget<QLineEdit>(*window, "DBEditObs")->text(), QStringLiteral("URGENTE"));
}

void TestTFormOrdem::printControls_data() {
    QTest::addColumn<QString>("control"); // a button, or a key written "Ctrl+A", "F6"
    QTest::addColumn<Printout>("printout");
    QTest::newRow("Ordem de serviço") << "BtOrdemServico" << Printout::OrderA4;
    QTest::newRow("Recibo de Entrega") << "BtReciboEntrega" << Printout::DeliveryReceipt;
    QTest::newRow("Ctrl+A") << "Ctrl+A" << Printout::QuoteWithValues;
    QTest::newRow("Ctrl+B") << "Ctrl+B" << Printout::QuoteWithoutValues;
    QTest::newRow("F6") << "F6" << Printout::Narrow;
    QTest::newRow("F4") << "F4" << Printout::DeliveryCoupon;
    QTest::newRow("thermal panel, order coupon") << "BtImprimirF6" << Printout::OrderCoupon;
}

void TestTFormOrdem::printControls() {
    QFETCH(QString, control);
    QFETCH(Printout, printout);
    // With Porta at "S" the thermal button is visible, which the last row needs in order to click
    // it.
    m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                           {{QStringLiteral("Porta"), QStringLiteral("S")}});
    // Renames the equipment caption. The new name has to show on the screen and go out with the
    // printout.
    m_test->db().insertRow(QStringLiteral("tbCamposRef"),
                           {{QStringLiteral("Equipamento"), QStringLiteral("Aparelho")}});
    const qint64 key = m_test->build().serviceOrder({});
    const auto window = showWindow();
    // Shortcuts are sent to the widget that has the focus, as they would be from the keyboard, so
    // the window has to pick them up from there.
    QWidget* focus = QApplication::focusWidget();
    if (control == QLatin1String("Ctrl+A"))
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    else if (control == QLatin1String("Ctrl+B"))
        QTest::keyClick(focus, Qt::Key_B, Qt::ControlModifier);
    else if (control == QLatin1String("F6"))
        QTest::keyClick(focus, Qt::Key_F6);
    else if (control == QLatin1String("F4"))
        QTest::keyClick(focus, Qt::Key_F4);
    else if (control == QLatin1String("BtImprimirF6")) {
        // The coupon button sits in a panel that has to be opened first; printing closes it again.
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprTermica"), Qt::LeftButton);
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimirF6"), Qt::LeftButton);
        QVERIFY(!childWidget<QGroupBox>(*window, "PanelTermica")->isVisible());
    } else
        QTest::mouseClick(childWidget<QPushButton>(*window, qPrintable(control)), Qt::LeftButton);
    // Compares the whole list, so a second printout, a wrong kind or another order would each
    // fail.
    QCOMPARE(m_printed, (QList<std::pair<Printout, qint64>>{{printout, key}}));
    QCOMPARE(m_printedLabels.value(QStringLiteral("Equipamento")), QStringLiteral("Aparelho"));
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupEquipamento")->title(),
             QStringLiteral("Aparelho"));
}

void TestTFormOrdem::searchPanelMovesTheScreen() {
    Builders& builders = m_test->build();
    // The window opens on the last of these, 14, so arriving at 12 and then 13 shows that the
    // search has moved the screen.
    for (int number = 10; number <= 14; ++number)
        builders.serviceOrder({{QStringLiteral("Codigo"), number}});
    const auto window = showWindow();
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtLocalizar"), Qt::LeftButton);
    auto* box = childWidget<QLineEdit>(*window, "EditBusca");
    QVERIFY(box->isVisible());
    QCOMPARE(QApplication::focusWidget(), box);
    // The x is dropped in the number mode. The order on the screen follows the digits as they are
    // typed, with no Return.
    QTest::keyClicks(box, QStringLiteral("1x2"));
    QCOMPARE(box->text(), QStringLiteral("12"));
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000012"));
    const QAbstractItemModel* found = childWidget<QTableView>(*window, "DBGridPesquisa")->model();
    QStringList headings;
    for (int column = 0; column < found->columnCount(); ++column)
        headings << found->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{QStringLiteral("Data O.S"), QStringLiteral("Nº O.S"),
                                    QStringLiteral("Nº Serie"), QStringLiteral("Equipamento"),
                                    QStringLiteral("Nome"), QStringLiteral("Fone")}));

    // Reopened after another mode, the panel is back in the number mode, its option included.
    auto* byName = childWidget<QRadioButton>(*window, "RadioBusca1");
    // click() works wherever the caption ends, whereas a mouse click in the middle of the widget
    // might miss it.
    byName->click();
    QVERIFY(byName->isChecked());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtSairPesquisa"), Qt::LeftButton);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtLocalizar"), Qt::LeftButton);
    QVERIFY(childWidget<QRadioButton>(*window, "RadioBusca0")->isChecked());
    // The result is 13 and not 1213, so the text of the first search is gone when the panel
    // reopens.
    QTest::keyClicks(box, QStringLiteral("1x3"));
    QCOMPARE(box->text(), QStringLiteral("13"));
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000013"));
}

void TestTFormOrdem::previousServicesPanel() {
    Builders& builders = m_test->build();
    // The earlier order, with a line of 2 at 5,00. Orders 1 and 2 keep the builder's customer, so
    // this one belongs to the history of order 2.
    builders.serviceOrder(
        {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Data"), QDate(2026, 3, 1)}},
        {{9, 2, 5.0}});
    builders.serviceOrder(
        {{QStringLiteral("Codigo"), 2}, {QStringLiteral("Data"), QDate(2026, 12, 18)}});
    // The last order, on which the window opens, has no customer code, so F7 has nothing to look
    // up and is refused.
    builders.serviceOrder({{QStringLiteral("Codigo"), 3},
                           {QStringLiteral("CodCliente"), QVariant()},
                           {QStringLiteral("Data"), QDate(2026, 12, 18)}});
    const auto window = showWindow();
    m_test->messages().expect(
        QStringLiteral("Impossivel Identificar serviços anteriores sem o Codigo do "
                       "Cliente selecionado!"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    QVERIFY(!childWidget<QGroupBox>(*window, "PanelServicosAnteriores")->isVisible());
    // Moves to order 2, which has a customer.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtAnterior"), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    QVERIFY(childWidget<QGroupBox>(*window, "PanelServicosAnteriores")->isVisible());
    auto* orders = childWidget<QTableView>(*window, "DBGridAnteriores");
    // Only order 1 is listed: the order on the screen is not part of its own history.
    QCOMPARE(orders->model()->rowCount(), 1);
    QCOMPARE(orders->model()->index(0, 0).data().toString(), QStringLiteral("01/03/2026"));
    auto* lines = childWidget<QTableView>(*window, "DBGridExecutados");
    QCOMPARE(lines->model()->rowCount(), 1);
    // 2 x 5,00, taken from the line of the listed order.
    QCOMPARE(lines->model()->index(0, 3).data().toString(), QStringLiteral("R$ 10,00"));
    // The grids are headed with the window's captions, not with field names.
    const auto headings = [](const QTableView* grid) {
        QStringList texts;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            texts << grid->model()->headerData(column, Qt::Horizontal).toString();
        return texts;
    };
    QCOMPARE(headings(orders), (QStringList{QStringLiteral("Data"), QStringLiteral("Hora"),
                                            QStringLiteral("Nome"), QStringLiteral("Equipamento"),
                                            QStringLiteral("Nº Serie"), QStringLiteral("Total")}));
    QCOMPARE(headings(lines),
             (QStringList{QStringLiteral("Produto / Serviços"), QStringLiteral("Qtd"),
                          QStringLiteral("Preço Unitario"), QStringLiteral("SubTotal")}));
}

void TestTFormOrdem::leavingAsks_data() {
    QTest::addColumn<Messages::Button>("answer");
    QTest::newRow("Yes closes") << Messages::Button::Yes;
    QTest::newRow("No stays") << Messages::Button::No;
}

void TestTFormOrdem::leavingAsks() {
    QFETCH(Messages::Button, answer);
    const auto window = showWindow();
    // The same question in both rows; only the answer differs, and it alone decides whether the
    // window closes.
    m_test->messages().expect(ServiceOrder::LeaveQuestion, ServiceOrder::LeaveTitle,
                              Messages::Icon::Question, answer);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtSair"), Qt::LeftButton);
    QCOMPARE(window->isVisible(), answer == Messages::Button::No);
}

void TestTFormOrdem::leavingKeepsWhatWasTyped_data() {
    QTest::addColumn<QString>("typed"); // what is typed before leaving
    QTest::addColumn<bool>("closeBox"); // the close box, otherwise Esc
    QTest::newRow("customer picked with F3, then Esc") << "customer" << false;
    QTest::newRow("defect typed, then the close box") << "defect" << true;
    QTest::newRow("delivery date typed, Esc while in it") << "delivery" << false;
    QTest::newRow("grid cell being typed, then the close box") << "cell" << true;
}

void TestTFormOrdem::leavingKeepsWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(bool, closeBox);
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("ANA LIMA")}});
    const auto window = showWindow();
    // The new order is stored as soon as F5 is pressed, as the next check shows. What is typed
    // afterwards has to reach that row when the window closes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(stored(QStringLiteral("Codigo")).toInt(), 1);
    if (typed == QLatin1String("customer")) {
        // F3 opens a modal picker, and the key press does not return until it is closed. The timer
        // is set first, so it fires inside the picker and inserts the customer.
        QTimer::singleShot(0, this, [] {
            if (QWidget* picker = QApplication::activeModalWidget())
                QTest::mouseClick(childWidget<QPushButton>(*picker, "BtInserir"), Qt::LeftButton);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(childWidget<QLineEdit>(*window, "DBEditNomeCliente")->text(),
                 QStringLiteral("ANA LIMA"));
        // The picker had been the active window, so this one has to be active again before the
        // focus can be compared.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "DBEditEquipamento"));
    } else if (typed == QLatin1String("defect")) {
        typeText(childWidget<QLineEdit>(*window, "DBEditDefeito"), QStringLiteral("não liga"));
    } else if (typed == QLatin1String("delivery")) {
        auto* delivery = childWidget<QLineEdit>(*window, "DBEditDataEntrega");
        delivery->setFocus();
        // A masked box is filled from the cursor on. From position 0 the eight digits become
        // 24/12/2026.
        delivery->setCursorPosition(0);
        typeText(delivery, QStringLiteral("24122026"));
    } else {
        auto* grid = childWidget<QTableView>(*window, "DBGridItens");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // The editor is left open on purpose: no Return commits the text, so the closing has to
        // take it over.
        grid->edit(grid->currentIndex());
        typeText(QApplication::focusWidget(), QStringLiteral("LIMPEZA"));
    }
    // The question about leaving is the only message expected: the typed text is saved without
    // asking.
    expectLeaving();
    if (closeBox)
        window->close();
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());

    if (typed == QLatin1String("customer")) {
        QCOMPARE(stored(QStringLiteral("CodCliente")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("NomeCliente")).toString(), QStringLiteral("ANA LIMA"));
    } else if (typed == QLatin1String("defect")) {
        // Stored in capitals, the accented letter included.
        QCOMPARE(stored(QStringLiteral("DefeitoReclama")).toString(), QStringLiteral("NÃO LIGA"));
    } else if (typed == QLatin1String("delivery")) {
        QCOMPARE(stored(QStringLiteral("DataEntrega")).toString(), QStringLiteral("2026-12-24"));
    } else {
        // The text came from an editor that was still open, so closing must commit the cell before
        // it saves the line.
        QCOMPARE(Query::scalar(m_test->db(),
                               QStringLiteral("SELECT \"Descricao\" FROM \"tbitemsordem\""))
                     .toString(),
                 QStringLiteral("LIMPEZA"));
    }
}

void TestTFormOrdem::commandsTakeTheFieldBeingTyped_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("command"); // a key, or a label clicked (labels take no focus)
    QTest::newRow("delivery date, then F5") << "DBEditDataEntrega"
                                            << "DataEntrega"
                                            << "F5";
    QTest::newRow("receipt date, then F12") << "DBEditDtOs"
                                            << "DtOs"
                                            << "F12";
    QTest::newRow("delivery date, then a click on Cod. Cliente") << "DBEditDataEntrega"
                                                                 << "DataEntrega"
                                                                 << "LabCodCliente";
}

void TestTFormOrdem::commandsTakeTheFieldBeingTyped() {
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, command);
    // The key is kept because F5 adds a newer order, and stored() would then read that one.
    const qint64 key = m_test->build().serviceOrder({{QStringLiteral("VrTotal"), 40.0}},
                                                    {{5, 4, 10.0, QStringLiteral("N")}});
    const auto window = showWindow();
    // The receipt date belongs to the receipt panel, so F2 has to open it before the box can be
    // typed in.
    if (command == QLatin1String("F12")) {
        m_test->messages().expect(ServiceOrder::FinaliseQuestion, ServiceOrder::FinaliseTitle,
                                  Messages::Icon::Question, Messages::Button::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    }
    auto* date = childWidget<QLineEdit>(*window, qPrintable(box));
    date->setFocus();
    // The box may already hold a date, which the digits have to replace.
    date->selectAll();
    typeText(date, QStringLiteral("24122026"));
    if (command == QLatin1String("F12")) {
        m_test->messages().expect(ServiceOrder::OrderFinalised);
        QTest::keyClick(date, Qt::Key_F12);
    } else if (command == QLatin1String("F5")) {
        QTest::keyClick(date, Qt::Key_F5);
        QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000002"));
        // stored() now reads the new order. Its delivery date is the one filled in by itself, so
        // the typed date has gone to the order being left and not to this one.
        QCOMPARE(stored(field).toString(), QStringLiteral("2026-12-18"));
    } else {
        // The label opens a modal customer picker, which is closed here without a choice; what
        // matters is the date typed before the click.
        QTimer::singleShot(0, this, [] {
            if (QWidget* picker = QApplication::activeModalWidget())
                picker->close();
        });
        QTest::mouseClick(childWidget<QLabel>(*window, qPrintable(command)), Qt::LeftButton);
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    }
    // Read by key, so it is the first order in all three cases, whichever order is on the screen
    // by now.
    QCOMPARE(
        Query::scalar(
            m_test->db(),
            QStringLiteral("SELECT \"%1\" FROM \"TOrdemServico\" WHERE \"Chave\" = :k").arg(field),
            {{QStringLiteral("k"), key}})
            .toString(),
        QStringLiteral("2026-12-24"));
}

void TestTFormOrdem::customerCodeIsFetchedOnLeavingIt() {
    m_test->build().customer({{QStringLiteral("Nome"), QStringLiteral("ANA LIMA")},
                              {QStringLiteral("Celular"), QStringLiteral("(19) 99876-5432")}});
    const auto window = showWindow();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    auto* code = childWidget<QLineEdit>(*window, "DBEditCodCliente");
    QCOMPARE(QApplication::focusWidget(), code);
    typeText(code, QStringLiteral("1"));
    // Tab instead of Return: leaving the box in any way has to fetch the customer.
    QTest::keyClick(code, Qt::Key_Tab);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditNomeCliente")->text(),
             QStringLiteral("ANA LIMA"));
    // The mobile number is copied from the customer along with the name.
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCelular")->text(),
             QStringLiteral("(19) 99876-5432"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("CodCliente")).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("NomeCliente")).toString(), QStringLiteral("ANA LIMA"));
    // Letters cannot be typed into a customer code.
    typeText(code, QStringLiteral("x"));
    // The x has no effect, and the code reads back padded to four digits.
    QCOMPARE(code->text(), QStringLiteral("0001"));
}

void TestTFormOrdem::printoutsShowWhatIsTyped_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("A4 delivery receipt") << "BtReciboEntrega";
    QTest::newRow("delivery receipt coupon (F4)") << "F4";
}

void TestTFormOrdem::printoutsShowWhatIsTyped() {
    QFETCH(QString, control);
    // With these settings F4 takes the standard printing path, whose success message is expected
    // below.
    m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                           {{QStringLiteral("Porta"), QStringLiteral("S")},
                            {QStringLiteral("Daruma"), QStringLiteral("N")}});
    m_test->build().customer();
    m_test->build().serviceOrder({});
    const auto window = showRegisteredWindow();
    // Typed and not saved. The paper has to take this text from the window, as the database does
    // not have it.
    typeText(childWidget<QLineEdit>(*window, "DBEditDefeito"), QStringLiteral("tela quebrada"));
    QStringList previewed;
    if (control == QLatin1String("F4")) {
        m_test->messages().expectPrinter(QStringLiteral("Balcao"));
        m_test->messages().expect(QStringLiteral("Impressão Padrão Enviada com Sucesso!"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        // One job, so the coupon was not sent twice.
        QCOMPARE(m_test->printer().jobs().size(), 1);
        // The defect stands on a line of its own in the coupon, in capitals and between line ends.
        QVERIFY(m_test->printer().jobs().constFirst().bytes().contains("\r\nTELA QUEBRADA\r\n"));
    } else {
        // The A4 receipt opens a modal preview, so its texts are gathered from inside that
        // preview's event loop, set up before the click.
        QTimer::singleShot(0, this, [&] {
            if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
                for (const RenderedPage& page : preview->report().pages)
                    for (const RenderedPage::Text* text : page.texts())
                        previewed << text->text;
                preview->reject();
            }
        });
        QTest::mouseClick(childWidget<QPushButton>(*window, qPrintable(control)), Qt::LeftButton);
        // On failure the message lists the texts the preview did hold.
        QVERIFY2(previewed.contains(QStringLiteral("TELA QUEBRADA")),
                 qPrintable(previewed.join(QLatin1Char('|'))));
    }
    // Printing writes nothing: the text stays typed, and unsaved.
    QVERIFY(stored(QStringLiteral("DefeitoReclama")).isNull());
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditDefeito")->text(),
             QStringLiteral("TELA QUEBRADA"));
    QVERIFY(childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
}

void TestTFormOrdem::centsAgreeOnScreenPaperAndDatabase() {
    m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                           {{QStringLiteral("Porta"), QStringLiteral("S")},
                            {QStringLiteral("Daruma"), QStringLiteral("N")}});
    // Three lines of 0,495: each is 0,50 and the order 1,50, not the 1,485 of the raw products.
    m_test->build().serviceOrder({}, {{1, 1, 0.495}, {2, 3, 0.165}, {3, 0.5, 0.99}});
    // Opened with the real printouts, because the coupon's bytes are compared with the screen and
    // the database.
    const auto window = showRegisteredWindow();
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtTotalizar"), Qt::LeftButton);
    // 3 x 0,50. Rounding just the sum, 1,485, would give 1,49 and disagree with the three lines
    // shown.
    QCOMPARE(stored(QStringLiteral("VrTotal")).toDouble(), 1.5);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditVrTotal")->text(), QStringLiteral("R$ 1,50"));
    QAbstractItemModel* lines = childWidget<QTableView>(*window, "DBGridItens")->model();
    for (int row = 0; row < 3; ++row)
        QCOMPARE(lines->index(row, 3).data().toString(), QStringLiteral("0,50"));

    m_test->messages().expectPrinter(QStringLiteral("Balcao"));
    m_test->messages().expect(QStringLiteral("Impressão Padrão Enviada com Sucesso!"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprTermica"), Qt::LeftButton);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimirF6"), Qt::LeftButton);
    QCOMPARE(m_test->printer().jobs().size(), 1);
    const QByteArray coupon = m_test->printer().jobs().constFirst().bytes();
    // The leading spaces and the line end limit the count to amounts that close a line, one for
    // each item; the two sums read 1,50 and are not counted.
    QCOMPARE(coupon.count("  R$ 0,50\r\n"), 3);
    // Without a discount the subtotal and the amount to pay are the same.
    QVERIFY(coupon.contains("SUB-TOTAL R$.....:         R$ 1,50\r\n"));
    QVERIFY(coupon.contains("TOTAL A PAGAR....:         R$ 1,50\r\n"));
}

void TestTFormOrdem::refusedNumbers_data() {
    QTest::addColumn<QString>("where"); // "quantity", "grid 1" (Qtd), "grid 2" (price), "discount"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Zero and negative quantities share one message, in the entry box and in the grid alike.
    const QString quantity = QStringLiteral("A quantidade deve ser maior que zero!");
    QTest::newRow("quantity not a number")
        << "quantity"
        << "abc" << QStringLiteral("'abc' não é um número válido");
    QTest::newRow("negative quantity") << "quantity"
                                       << "-3" << quantity;
    QTest::newRow("zero quantity") << "quantity"
                                   << "0" << quantity;
    QTest::newRow("grid quantity not a number")
        << "grid 1"
        << "dois" << QStringLiteral("'dois' não é um número válido");
    QTest::newRow("negative grid quantity") << "grid 1"
                                            << "-2" << quantity;
    QTest::newRow("zero grid quantity") << "grid 1"
                                        << "0" << quantity;
    QTest::newRow("negative grid price")
        << "grid 2"
        << "-5" << QStringLiteral("O preço unitário não pode ser negativo!");
    QTest::newRow("negative discount")
        << "discount"
        << "-50" << QStringLiteral("O desconto não pode ser negativo!");
    QTest::newRow("discount not a number")
        << "discount"
        << "cinco" << QStringLiteral("'cinco' não é um número válido");
}

void TestTFormOrdem::refusedNumbers() {
    QFETCH(QString, where);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    m_test->build().product(789, {{QStringLiteral("Valor"), 25.0}});
    // With 10 in stock, a refusal cannot come from a lack of stock.
    m_test->build().stockEntry(789, 10);
    // 4 x 10,00 less a discount of 2,00 gives the total of 38,00. The checks at the end look for
    // these same figures, as a refused number must change none of them.
    m_test->build().serviceOrder(
        {{QStringLiteral("Desconto"), 2.0}, {QStringLiteral("VrTotal"), 38.0}},
        {{5, 4, 10.0, QStringLiteral("N")}});
    const auto window = showWindow();
    m_test->messages().expect(message);
    if (where == QLatin1String("quantity")) {
        childWidget<QLineEdit>(*window, "EditQtd")->setText(typed);
        enter(childWidget<QLineEdit>(*window, "EditCodProduto"), QStringLiteral("789"));
    } else if (where.startsWith(QLatin1String("grid"))) {
        auto* grid = childWidget<QTableView>(*window, "DBGridItens");
        grid->setFocus();
        // The last character of "grid 1" or "grid 2" is the column, 1 for the quantity and 2 for
        // the price.
        const QModelIndex cell = grid->model()->index(0, where.back().digitValue());
        grid->setCurrentIndex(cell);
        QVERIFY(!grid->model()->setData(cell, typed));
        // The subtotal is still 4 x 10,00, so the refused value did not stay in the line either.
        QVERIFY(grid->model()->index(0, 3).data().toString() == QStringLiteral("40,00"));
    } else {
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtDesconto"), Qt::LeftButton);
        enter(childWidget<QLineEdit>(*window, "DBEditValorDesconto"), typed);
        // The panel stays open after a refusal so that the discount can be corrected.
        QVERIFY(childWidget<QGroupBox>(*window, "PanelDesconto")->isVisible());
    }
    // Asked here already, so that a missing message is reported before the checks on the data.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    QCOMPARE(count("tbitemsordem"), 1);
    // The product is 40 only while quantity and price are as they were; a refused value written to
    // either one would change it.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Qtd\" * \"ValorUni\" FROM "
                                                        "\"tbitemsordem\""))
                 .toDouble(),
             40.0);
    QCOMPARE(stored(QStringLiteral("Desconto")).toDouble(), 2.0);
    QCOMPARE(stored(QStringLiteral("VrTotal")).toDouble(), 38.0);
    // Product 789 was not sold, so all 10 pieces are still there.
    QCOMPARE(StockBalance(m_test->db()).balance(789), 10.0);
}

void TestTFormOrdem::discountPanelWritesOnlyWhatIsConfirmed() {
    // 4 x 10,00 less 4,00 gives 36,00. The stored discount is exactly at the limit of 10 %.
    m_test->build().serviceOrder(
        {{QStringLiteral("Desconto"), 4.0}, {QStringLiteral("VrTotal"), 36.0}},
        {{5, 4, 10.0, QStringLiteral("N")}});
    const auto window = showWindow();
    auto* panel = childWidget<QGroupBox>(*window, "PanelDesconto");
    auto* value = childWidget<QLineEdit>(*window, "DBEditValorDesconto");
    auto* shownTotal = childWidget<QLineEdit>(*window, "DBEditVrTotal");
    auto* open = childWidget<QPushButton>(*window, "BtDesconto");
    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    QCOMPARE(value->text(), QStringLiteral("4,00"));
    // Opening the panel just shows the stored discount: the total stays as it was and there is
    // nothing to save.
    QCOMPARE(stored(QStringLiteral("VrTotal")).toDouble(), 36.0);
    QCOMPARE(shownTotal->text(), QStringLiteral("R$ 36,00"));
    QVERIFY(!childWidget<QPushButton>(*window, "BtGravar")->isEnabled());

    // "x" drops what was typed; the stored total stays.
    value->selectAll();
    typeText(value, QStringLiteral("3"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFecharDesconto"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(stored(QStringLiteral("VrTotal")).toDouble(), 36.0);
    QCOMPARE(stored(QStringLiteral("Desconto")).toDouble(), 4.0);
    QCOMPARE(shownTotal->text(), QStringLiteral("R$ 36,00"));

    // A discount above the limit is refused and the stored one stays, whatever is saved later.
    QTest::mouseClick(open, Qt::LeftButton);
    m_test->messages().expect(
        QStringLiteral("Prezado Operador: Valor do Desconto não Permitido !"));
    // The limit is 10 % of 40,00, so 4,00 would pass and 4,01 does not.
    enter(value, QStringLiteral("4,01"));
    QCOMPARE(value->text(), QStringLiteral("0,00"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFecharDesconto"), Qt::LeftButton);
    // The box was left at 0,00. Totalling afterwards must still use the stored 4,00, giving 36,00,
    // and not what the refused entry left in the box.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtTotalizar"), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("Desconto")).toDouble(), 4.0);
    QCOMPARE(stored(QStringLiteral("VrTotal")).toDouble(), 36.0);

    // A confirmed discount is written, rounded to the cent.
    QTest::mouseClick(open, Qt::LeftButton);
    enter(value, QStringLiteral("2,505"));
    QVERIFY(!panel->isVisible());
    // 2,505 is rounded up to 2,51 before it is subtracted, and 40,00 - 2,51 = 37,49 on the screen
    // and in the database.
    QCOMPARE(stored(QStringLiteral("Desconto")).toDouble(), 2.51);
    QCOMPARE(stored(QStringLiteral("VrTotal")).toDouble(), 37.49);
    QCOMPARE(shownTotal->text(), QStringLiteral("R$ 37,49"));
}

void TestTFormOrdem::enterMovesOnFromTheEquipment() {
    m_test->build().serviceOrder({});
    const auto window = showWindow();
    auto* equipment = childWidget<QLineEdit>(*window, "DBEditEquipamento");
    equipment->setFocus();
    typeText(equipment, QStringLiteral("notebook"));
    QTest::keyClick(equipment, Qt::Key_Return);
    // Return goes on to the serial number and does not press a button of the dialog.
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "DBEditNumSerie"));
    // Still empty in the database, whose column is spelt this way: moving to the next box does not
    // save. BtGravar does.
    QCOMPARE(stored(QStringLiteral("Equopamento")).toString(), QString());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("Equopamento")).toString(), QStringLiteral("NOTEBOOK"));
}

void TestTFormOrdem::customerBoxesShowTheirWholeText() {
    // As long as the fields hold: a name of 50 letters, a mobile number of 20 characters.
    const QString name = QStringLiteral("ANTÔNIO CARLOS DE ALMEIDA PRADO MONTEIRO GUIMARÃES");
    const QString mobile = QStringLiteral("+55 (11) 98765-43210");
    m_test->build().serviceOrder(
        {{QStringLiteral("NomeCliente"), name},
         {QStringLiteral("Celular"), mobile},
         {QStringLiteral("Fone"), QStringLiteral("+55 (11) 3456-78901")},
         {QStringLiteral("CPFCNPJ"), QStringLiteral("12.345.678/0001-90")}});
    const auto window = showWindow();
    // The current size and the smallest size the layout allows must both fit a screen of 1366 by
    // 768, so the boxes cannot gain their room by widening the window.
    QVERIFY(window->width() <= 1366 && window->height() <= 768);
    QVERIFY(window->minimumSizeHint().width() <= 1366 && window->minimumSizeHint().height() <= 768);
    for (const char* box : {"DBEditNomeCliente", "DBEditCelular", "DBEditFone", "DBEditCPFCNPJ"}) {
        auto* edit = childWidget<QLineEdit>(*window, box);
        // Describes the line edit to its style, so that the style returns the rectangle left for
        // the contents inside the frame.
        QStyleOptionFrame frame;
        frame.initFrom(edit);
        frame.rect = edit->rect();
        frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
        const QMargins margins = edit->textMargins();
        // QLineEdit keeps two pixels free on each side of its text.
        const int room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit).width() -
            margins.left() - margins.right() - 4;
        // Measured in the box's own font. A text as wide as the room still passes, and on failure
        // the message names the box with both widths.
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                 qPrintable(QStringLiteral("%1: %2 of %3 px")
                                .arg(QString::fromUtf8(box))
                                .arg(edit->fontMetrics().horizontalAdvance(edit->text()))
                                .arg(room)));
    }
}

QTEST_MAIN(TestTFormOrdem)
#include "tst_tformordem.moc"
