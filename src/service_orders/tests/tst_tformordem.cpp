#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "common/password.h"
#include "data/cursor.h"
#include "data/query.h"
#include "products/core/stockbalance.h"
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

private:
    std::unique_ptr<TFormOrdem> showWindow() {
        auto window = std::make_unique<TFormOrdem>(
            m_test->context(), LoggedUser(),
            [this](Printout printout, qint64 key, const QMap<QString, QString>& labels) {
                m_printed << std::make_pair(printout, key);
                m_printedLabels = labels;
            });
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
        return window;
    }
    void enter(QWidget* box, const QString& text) {
        box->setFocus();
        auto* edit = qobject_cast<QLineEdit*>(box);
        edit->selectAll();
        typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QVariant stored(const QString& field) {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"%1\" FROM \"TOrdemServico\" ORDER BY "
                                            "\"Chave\" DESC LIMIT 1")
                                 .arg(field));
    }
    void setSupervisorPassword(const QString& password) {
        m_test->test().unlockUsers();
        Query::run(m_test->db(),
                   QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :s WHERE \"ID\" = 1"),
                   {{QStringLiteral("s"), Password::protect(password, Password::Cost::Minimal)}});
    }

    std::unique_ptr<TestContext> m_test;
    QList<std::pair<Printout, qint64>> m_printed;
    QMap<QString, QString> m_printedLabels;
};

void TestTFormOrdem::init() {
    m_test = std::make_unique<TestContext>();
    m_printed.clear();
    Query::run(m_test->db(), QStringLiteral("UPDATE \"configExt\" SET \"Desconto\" = 10"));
    if (Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"configExt\"")).toInt() ==
        0)
        m_test->db().insertRow(QStringLiteral("configExt"), {{QStringLiteral("Desconto"), 10.0}});
}

void TestTFormOrdem::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestTFormOrdem::registeredForTheMenuCommand() {
    CommandWindows windows;
    QVERIFY(!windows.has(MainCommand::OrdemServico));
    registerServiceOrderWindows(windows);
    const std::unique_ptr<QDialog> dialog =
        windows.create(MainCommand::OrdemServico, m_test->context(), LoggedUser());
    QVERIFY(qobject_cast<TFormOrdem*>(dialog.get()));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Ordem de Serviços / Orçamento"));
}

void TestTFormOrdem::opensOnLastOrder_data() {
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<bool>("locked");
    QTest::newRow("open order, printer on") << "S"
                                            << "EM ABERTO" << true << false;
    QTest::newRow("finalised order, printer off") << "N"
                                                  << "FINALIZADO" << false << true;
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
    builders.serviceOrder({{QStringLiteral("Codigo"), 7}});
    builders.serviceOrder({{QStringLiteral("Codigo"), 8},
                           {QStringLiteral("Andamento"), status},
                           {QStringLiteral("NomeCliente"), QStringLiteral("Maria da Conceição")}});
    const auto window = showWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Ordem de Serviços / Orçamento"));
    QVERIFY(window->minimumSizeHint().width() <= 1024);
    QVERIFY(window->minimumSizeHint().height() <= 768);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000008"));
    QCOMPARE(childWidget<QComboBox>(*window, "DBComboAndamento")->currentText(), status);
    // The customer's snapshot shows upper-case whatever case it was stored in.
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditNomeCliente")->text(),
             QStringLiteral("MARIA DA CONCEIÇÃO"));
    QCOMPARE(childWidget<QPushButton>(*window, "BtImprTermica")->isVisible(), thermal);
    QCOMPARE(childWidget<QPushButton>(*window, "BtAlterarOS")->isVisible(), locked);
    QCOMPARE(childWidget<QTableView>(*window, "DBGridItens")->isEnabled(), !locked);
    QCOMPARE(childWidget<QPushButton>(*window, "BtFinalizar")->isEnabled(), !locked);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EditCodProduto"));
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupEquipamento")->title(),
             QStringLiteral("Equipamento"));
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
    builders.product(789, {{QStringLiteral("Valor"), 25.0}});
    builders.stockEntry(789, 3);
    const auto window = showWindow();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000001"));
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "DBEditCodCliente"));
    QTest::mouseClick(childWidget<QRadioButton>(*window, "RadioOS"), Qt::LeftButton);
    m_test->messages().expect(ServiceOrder::UnknownCustomer, ServiceOrder::UnknownCustomerTitle,
                              Messages::Icon::Question, Messages::Button::No);
    enter(childWidget<QLineEdit>(*window, "DBEditCodCliente"), QStringLiteral("99"));
    enter(childWidget<QLineEdit>(*window, "DBEditCodCliente"), QStringLiteral("1"));
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditNomeCliente")->text(),
             QStringLiteral("ANA LIMA"));
    QVERIFY(childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    QVERIFY(!childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QCOMPARE(stored(QStringLiteral("OsOc")).toString(), QStringLiteral("PV"));

    // More than the stock is refused and the focus goes to the quantity.
    auto* quantity = childWidget<QLineEdit>(*window, "EditQtd");
    quantity->setText(QStringLiteral("4"));
    m_test->messages().expect(
        QStringLiteral("Quantidade que deseja vender Maior que estoque atual Corrija!"));
    enter(childWidget<QLineEdit>(*window, "EditCodProduto"), QStringLiteral("789"));
    QCOMPARE(QApplication::focusWidget(), quantity);
    QCOMPARE(childWidget<QLineEdit>(*window, "EditValorUn")->text(), QStringLiteral("25,00"));
    quantity->setText(QStringLiteral("3"));
    enter(childWidget<QLineEdit>(*window, "EditCodProduto"), QStringLiteral("789"));
    QCOMPARE(quantity->text(), QStringLiteral("01"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EditCodProduto")->text(), QString());
    QCOMPARE(childWidget<QTableView>(*window, "DBGridItens")->model()->rowCount(), 1);
    QCOMPARE(StockBalance(m_test->db()).balance(789), 0.0);
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditVrTotal")->text(), QStringLiteral("R$ 75,00"));

    // A discount above 10 % goes back to 0,00; one within it lowers the total.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtDesconto"), Qt::LeftButton);
    auto* discount = childWidget<QLineEdit>(*window, "DBEditValorDesconto");
    QVERIFY(discount->isVisible());
    m_test->messages().expect(
        QStringLiteral("Prezado Operador: Valor do Desconto não Permitido !"));
    enter(discount, QStringLiteral("7,51"));
    QCOMPARE(discount->text(), QStringLiteral("0,00"));
    QVERIFY(discount->isVisible());
    enter(discount, QStringLiteral("7,50"));
    QVERIFY(!discount->isVisible());
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditVrTotal")->text(), QStringLiteral("R$ 67,50"));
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
    QVERIFY(model->setData(model->index(0, 0), QStringLiteral("MÃO DE OBRA")));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), 1);
    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("2")));
    QVERIFY(!model->setData(model->index(0, 2), QStringLiteral("abc")));
    QVERIFY(model->setData(model->index(0, 2), QStringLiteral("35,5")));
    QVERIFY(!(model->flags(model->index(0, 3)) & Qt::ItemIsEditable));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), 2);
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(grid->currentIndex().column(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), 3);
    QTest::keyClick(grid, Qt::Key_Return); // on the subtotal: totals
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditVrTotal")->text(), QStringLiteral("R$ 71,00"));
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("71,00"));
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT \"Descricao\" FROM \"tbitemsordem\""))
            .toString(),
        QStringLiteral("MÃO DE OBRA"));
}

void TestTFormOrdem::finaliseAndUnlock_data() {
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("receiptDate");
    QTest::newRow("Pago") << true << "2026-12-18";
    QTest::newRow("Não Pago") << false << "";
}

void TestTFormOrdem::finaliseAndUnlock() {
    QFETCH(bool, paid);
    QFETCH(QString, receiptDate);
    setSupervisorPassword(QStringLiteral("CHEFE"));
    m_test->build().serviceOrder({{QStringLiteral("VrTotal"), 40.0}}, {{5, 4, 10.0}});
    const auto window = showWindow();
    m_test->messages().expect(ServiceOrder::FinaliseQuestion, ServiceOrder::FinaliseTitle,
                              Messages::Icon::Question, Messages::Button::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QVERIFY(childWidget<QGroupBox>(*window, "PanelRecebimento")->isVisible());
    auto* received = childWidget<QLineEdit>(*window, "EditValorRecebido");
    QCOMPARE(QApplication::focusWidget(), received);
    QCOMPARE(childWidget<QLineEdit>(*window, "EditValorPagar")->text(), QStringLiteral("40,00"));
    typeText(received, QStringLiteral("50"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EditTroco")->text(), QStringLiteral("10,00"));
    QVERIFY(childWidget<QRadioButton>(*window, "RadioPago")->isChecked());
    // A radio button takes clicks on its circle and caption only.
    QTest::mouseClick(childWidget<QRadioButton>(*window, paid ? "RadioPago" : "RadioNaoPago"),
                      Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditDtOs")->isEnabled(), paid);
    m_test->messages().expect(ServiceOrder::OrderFinalised);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    QVERIFY(!childWidget<QGroupBox>(*window, "PanelRecebimento")->isVisible());
    QCOMPARE(stored(QStringLiteral("Andamento")).toString(), OrderStatus::Finalised);
    QCOMPARE(stored(QStringLiteral("DtOs")).toString(), receiptDate);
    QVERIFY(!childWidget<QTableView>(*window, "DBGridItens")->isEnabled());
    QVERIFY(!childWidget<QLineEdit>(*window, "DBEditCodCliente")->isEnabled());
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
    QVERIFY(childWidget<QPushButton>(*window, "BtGravar")->isEnabled());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGravar"), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("Andamento")).toString(), OrderStatus::Open);
    QVERIFY(stored(QStringLiteral("DtOs")).isNull());
}

void TestTFormOrdem::quoteFinalisesWithoutReceipt() {
    m_test->build().serviceOrder({{QStringLiteral("OsOc"), QStringLiteral("OC")}});
    const auto window = showWindow();
    m_test->messages().expect(ServiceOrder::QuoteFinalised);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFinalizar"), Qt::LeftButton);
    QVERIFY(!childWidget<QGroupBox>(*window, "PanelRecebimento")->isVisible());
    QCOMPARE(stored(QStringLiteral("Andamento")).toString(), OrderStatus::Finalised);
    QVERIFY(stored(QStringLiteral("DtOs")).isNull());
    QVERIFY(childWidget<QPushButton>(*window, "BtAlterarOS")->isVisible());
}

void TestTFormOrdem::finaliseRefusals_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<QString>("message");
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
    if (typing)
        typeText(childWidget<QLineEdit>(*window, "DBEditObs"), QStringLiteral("urgente"));
    m_test->messages().expect(message);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QVERIFY(!childWidget<QGroupBox>(*window, "PanelRecebimento")->isVisible());
    QCOMPARE(stored(QStringLiteral("Andamento")).toString(), OrderStatus::Open);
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
    m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                           {{QStringLiteral("Porta"), QStringLiteral("S")}});
    m_test->db().insertRow(QStringLiteral("tbCamposRef"),
                           {{QStringLiteral("Equipamento"), QStringLiteral("Aparelho")}});
    const qint64 key = m_test->build().serviceOrder({});
    const auto window = showWindow();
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
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprTermica"), Qt::LeftButton);
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimirF6"), Qt::LeftButton);
        QVERIFY(!childWidget<QGroupBox>(*window, "PanelTermica")->isVisible());
    } else
        QTest::mouseClick(childWidget<QPushButton>(*window, qPrintable(control)), Qt::LeftButton);
    QCOMPARE(m_printed, (QList<std::pair<Printout, qint64>>{{printout, key}}));
    QCOMPARE(m_printedLabels.value(QStringLiteral("Equipamento")), QStringLiteral("Aparelho"));
    QCOMPARE(childWidget<QGroupBox>(*window, "GroupEquipamento")->title(),
             QStringLiteral("Aparelho"));
}

void TestTFormOrdem::searchPanelMovesTheScreen() {
    Builders& builders = m_test->build();
    for (int number = 10; number <= 14; ++number)
        builders.serviceOrder({{QStringLiteral("Codigo"), number}});
    const auto window = showWindow();
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtLocalizar"), Qt::LeftButton);
    auto* box = childWidget<QLineEdit>(*window, "EditBusca");
    QVERIFY(box->isVisible());
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(box, QStringLiteral("1x2"));
    QCOMPARE(box->text(), QStringLiteral("12"));
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000012"));

    // Reopened after another mode, the panel is back in the number mode, its option included.
    auto* byName = childWidget<QRadioButton>(*window, "RadioBusca1");
    byName->click();
    QVERIFY(byName->isChecked());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtSairPesquisa"), Qt::LeftButton);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtLocalizar"), Qt::LeftButton);
    QVERIFY(childWidget<QRadioButton>(*window, "RadioBusca0")->isChecked());
    QTest::keyClicks(box, QStringLiteral("1x3"));
    QCOMPARE(box->text(), QStringLiteral("13"));
    QCOMPARE(childWidget<QLineEdit>(*window, "DBEditCodigo")->text(), QStringLiteral("000013"));
}

void TestTFormOrdem::previousServicesPanel() {
    Builders& builders = m_test->build();
    builders.serviceOrder(
        {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Data"), QDate(2026, 3, 1)}},
        {{9, 2, 5.0}});
    builders.serviceOrder(
        {{QStringLiteral("Codigo"), 2}, {QStringLiteral("Data"), QDate(2026, 12, 18)}});
    builders.serviceOrder({{QStringLiteral("Codigo"), 3},
                           {QStringLiteral("CodCliente"), QVariant()},
                           {QStringLiteral("Data"), QDate(2026, 12, 18)}});
    const auto window = showWindow();
    m_test->messages().expect(
        QStringLiteral("Impossivel Identificar serviços anteriores sem o Codigo do "
                       "Cliente selecionado!"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    QVERIFY(!childWidget<QGroupBox>(*window, "PanelServicosAnteriores")->isVisible());
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtAnterior"), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    QVERIFY(childWidget<QGroupBox>(*window, "PanelServicosAnteriores")->isVisible());
    auto* orders = childWidget<QTableView>(*window, "DBGridAnteriores");
    QCOMPARE(orders->model()->rowCount(), 1);
    QCOMPARE(orders->model()->index(0, 0).data().toString(), QStringLiteral("01/03/2026"));
    auto* lines = childWidget<QTableView>(*window, "DBGridExecutados");
    QCOMPARE(lines->model()->rowCount(), 1);
    QCOMPARE(lines->model()->index(0, 3).data().toString(), QStringLiteral("R$ 10,00"));
}

void TestTFormOrdem::leavingAsks_data() {
    QTest::addColumn<Messages::Button>("answer");
    QTest::newRow("Yes closes") << Messages::Button::Yes;
    QTest::newRow("No stays") << Messages::Button::No;
}

void TestTFormOrdem::leavingAsks() {
    QFETCH(Messages::Button, answer);
    const auto window = showWindow();
    m_test->messages().expect(ServiceOrder::LeaveQuestion, ServiceOrder::LeaveTitle,
                              Messages::Icon::Question, answer);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtSair"), Qt::LeftButton);
    QCOMPARE(window->isVisible(), answer == Messages::Button::No);
}

QTEST_MAIN(TestTFormOrdem)
#include "tst_tformordem.moc"
