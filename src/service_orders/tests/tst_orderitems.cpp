#include <QTest>

#include "data/cursor.h"
#include "data/query.h"
#include "products/core/stockbalance.h"
#include "service_orders/core/itemavailability.h"
#include "service_orders/core/orderitems.h"
#include "service_orders/core/orderstatus.h"
#include "service_orders/core/serviceorder.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

using Verdict = ItemAvailability::Verdict;
const QString TooMany =
    QStringLiteral("Quantidade que deseja vender Maior que estoque atual Corrija!");
const QString NoStock =
    QStringLiteral("Produto Sem Estoque!E o mesmo não permite venda nesta condição!");

} // namespace

class TestOrderItems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void availability_data();
    void availability();
    void addProduct_data();
    void addProduct();
    void refusedSteps_data();
    void refusedSteps();
    void shortcuts_data();
    void shortcuts();
    void firstProductFillsTheEmptyLine();
    void freeLineIsNeverOverwritten();
    void totalIsLinesMinusDiscount();
    void discount_data();
    void discount();
    void removal_data();
    void removal();
    void quoteLinesCountOnlyAsOrder();
    void discountWithoutOrderWritesNothing();

private:
    Database& db() { return m_test->db(); }
    void openWithLimit(double limit) {
        m_order = std::make_unique<ServiceOrder>(db(), m_clock, limit);
        m_order->open();
    }
    OrderItems& items() { return m_order->items(); }
    // A new order of the given type, saved.
    void startOrder(const QString& type = OrderStatus::ServiceOrder) {
        m_order->newOrder();
        m_order->setField(QStringLiteral("OsOc"), type);
        m_order->save();
    }
    double storedTotal() {
        return Query::scalar(
                   db(),
                   QStringLiteral("SELECT \"VrTotal\" FROM \"TOrdemServico\" "
                                  "WHERE \"Chave\" = :k"),
                   {{QStringLiteral("k"), m_order->orders().value(QStringLiteral("Chave"))}})
            .toDouble();
    }

    std::unique_ptr<TestDatabase> m_test;
    FixedClock m_clock;
    std::unique_ptr<ServiceOrder> m_order;
};

void TestOrderItems::init() {
    m_test = std::make_unique<TestDatabase>();
    openWithLimit(10);
}

void TestOrderItems::cleanup() {
    m_order.reset();
    m_test.reset();
}

void TestOrderItems::availability_data() {
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QString>("allows");
    QTest::addColumn<Verdict>("verdict");
    QTest::newRow("fraction skips the check") << 0.0 << 0.5 << "S"
                                              << "N" << Verdict::Add;
    QTest::newRow("balance caps even when selling without stock is allowed")
        << 3.0 << 5.0 << "S"
        << "S" << Verdict::MoreThanStock;
    QTest::newRow("balance caps a service too") << 3.0 << 5.0 << "N"
                                                << "N" << Verdict::MoreThanStock;
    QTest::newRow("balance covers") << 3.0 << 3.0 << "S"
                                    << "N" << Verdict::Add;
    QTest::newRow("a balance of one caps too") << 1.0 << 2.0 << "S"
                                               << "S" << Verdict::MoreThanStock;
    QTest::newRow("no stock, not allowed") << 0.0 << 1.0 << "S"
                                           << "N" << Verdict::NoStock;
    QTest::newRow("no stock, allowed") << 0.0 << 1.0 << "S"
                                       << "S" << Verdict::Add;
    QTest::newRow("no stock, service") << -2.0 << 4.0 << "N"
                                       << "N" << Verdict::Add;
    QTest::newRow("balance below one counts as none") << 0.5 << 1.0 << "S"
                                                      << "N" << Verdict::NoStock;
}

void TestOrderItems::availability() {
    QFETCH(double, balance);
    QFETCH(double, quantity);
    QFETCH(QString, monitor);
    QFETCH(QString, allows);
    QFETCH(Verdict, verdict);
    QCOMPARE(ItemAvailability::check(balance, quantity, monitor, allows), verdict);
}

void TestOrderItems::addProduct_data() {
    QTest::addColumn<double>("entries");
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QString>("allows");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("balanceAfter");
    QTest::newRow("half a unit without stock") << 0.0 << "S"
                                               << "N"
                                               << "0,5"
                                               << "" << -0.5;
    QTest::newRow("five of three") << 3.0 << "S"
                                   << "S"
                                   << "5" << TooMany << 3.0;
    QTest::newRow("three of three") << 3.0 << "S"
                                    << "N"
                                    << "3"
                                    << "" << 0.0;
    QTest::newRow("none, not allowed") << 0.0 << "S"
                                       << "N"
                                       << "1" << NoStock << 0.0;
    QTest::newRow("none, allowed goes negative") << 0.0 << "S"
                                                 << "S"
                                                 << "01"
                                                 << "" << -1.0;
    QTest::newRow("service always added") << 0.0 << "N"
                                          << "N"
                                          << "2"
                                          << "" << 0.0;
    QTest::newRow("quantity not a number")
        << 3.0 << "S"
        << "N"
        << "dois" << OrderItems::invalidNumber(QStringLiteral("dois")) << 3.0;
}

void TestOrderItems::addProduct() {
    QFETCH(double, entries);
    QFETCH(QString, monitor);
    QFETCH(QString, allows);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QFETCH(double, balanceAfter);
    Builders builders(db());
    builders.product(789, {{QStringLiteral("MonitorarEstq"), monitor},
                           {QStringLiteral("PermiteVenda"), allows},
                           {QStringLiteral("Valor"), 12.345}});
    if (entries > 0)
        builders.stockEntry(789, entries);
    startOrder();
    const OrderItems::Step step = items().add(QStringLiteral("789"), quantity);
    QCOMPARE(step.message, message);
    QCOMPARE(step.done, message.isEmpty());
    QCOMPARE(step.priceText.value_or(QString()), QStringLiteral("12,35"));
    QCOMPARE(step.focus, message == TooMany  ? OrderItems::Focus::Quantity
                         : message.isEmpty() ? OrderItems::Focus::Code
                                             : OrderItems::Focus::Unchanged);
    QCOMPARE(StockBalance(db()).balance(789), balanceAfter);
    const int products =
        Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbitemsordem\" WHERE "
                                           "\"CodBarra\" = 789 AND \"ValorUni\" = 12.35"))
            .toInt();
    QCOMPARE(products, message.isEmpty() ? 1 : 0);
}

void TestOrderItems::refusedSteps_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("price");
    QTest::newRow("unknown code") << OrderStatus::Open << "4711"
                                  << "Codigo 4711 não cadastrado digite novamente!"
                                  << "0,00";
    QTest::newRow("finalised order")
        << OrderStatus::Finalised << "789"
        << "Prezado Operador:\r\nRegistro já finalizada Não Possivel mais Alteração!\r\n     "
           "Para Inserir um Novo Tecle (F5)!"
        << "";
}

void TestOrderItems::refusedSteps() {
    QFETCH(QString, status);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, price);
    Builders(db()).product(789, {{QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    Builders(db()).serviceOrder({{QStringLiteral("Andamento"), status}});
    m_order->last();
    const OrderItems::Step step = items().add(code, QStringLiteral("1"));
    QCOMPARE(step.message, message);
    QVERIFY(step.selectCode);
    QCOMPARE(step.priceText.value_or(QString()), price);
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbitemsordem\"")).toInt(),
             0);
}

void TestOrderItems::shortcuts_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("lines");
    QTest::newRow("check and write (Ctrl+Shift+F5)") << true << TooMany << 1;
    QTest::newRow("write without check (Ctrl+Shift+F4)") << false << "" << 2;
}

void TestOrderItems::shortcuts() {
    QFETCH(bool, checked);
    QFETCH(QString, message);
    QFETCH(int, lines);
    Builders builders(db());
    builders.product(789);
    builders.stockEntry(789, 3);
    startOrder();
    // Nothing was looked up yet: the shortcuts have no product to write.
    QVERIFY(!items().addUnchecked(QStringLiteral("1")).done);
    QVERIFY(items().add(QStringLiteral("789"), QStringLiteral("1")).done);
    const OrderItems::Step step =
        checked ? items().addChecked(QStringLiteral("789"), QStringLiteral("5"))
                : items().addUnchecked(QStringLiteral("5"));
    QCOMPARE(step.message, message);
    QCOMPARE(items().lines().recordCount(), lines);
}

void TestOrderItems::firstProductFillsTheEmptyLine() {
    Builders(db()).product(5, {{QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    startOrder();
    QCOMPARE(items().lines().recordCount(), 1); // the empty line left by totalling
    QVERIFY(items().add(QStringLiteral("5"), QStringLiteral("2")).done);
    QCOMPARE(items().lines().recordCount(), 1);
    QCOMPARE(items().lines().value(QStringLiteral("CodBarra")).toDouble(), 5.0);
    QCOMPARE(items().lines().value(QStringLiteral("Monitorar")).toString(), QStringLiteral("N"));
    QCOMPARE(storedTotal(), 20.0);
}

void TestOrderItems::freeLineIsNeverOverwritten() {
    Builders(db()).product(5, {{QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    startOrder();
    items().lines().edit();
    items().lines().setValue(QStringLiteral("Descricao"), QStringLiteral("MÃO DE OBRA"));
    items().lines().setValue(QStringLiteral("Qtd"), 1.0);
    items().lines().setValue(QStringLiteral("ValorUni"), 50.0);
    QVERIFY(items().add(QStringLiteral("5"), QStringLiteral("1")).done);
    QCOMPARE(items().lines().recordCount(), 2);
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbitemsordem\" WHERE "
                                                "\"Descricao\" = 'MÃO DE OBRA'"))
                 .toInt(),
             1);
    QCOMPARE(storedTotal(), 60.0);
}

void TestOrderItems::totalIsLinesMinusDiscount() {
    Builders(db()).serviceOrder({{QStringLiteral("Desconto"), 1.5}, {QStringLiteral("VrTotal"), 0}},
                                {{1, 2, 3.25}, {2, 0.5, 10.0}, {0, 3, 1.1}});
    m_order->last();
    QVERIFY(items().total());
    QCOMPARE(storedTotal(), 2 * 3.25 + 0.5 * 10.0 + 3 * 1.1 - 1.5);
    QCOMPARE(items().runningTotal(), storedTotal());
}

void TestOrderItems::discount_data() {
    QTest::addColumn<double>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("total");
    QTest::newRow("above a 5% limit")
        << 5.0 << "10,00"
        << "Prezado Operador: Valor do Desconto não Permitido !" << 0.0 << 100.0;
    QTest::newRow("within a 10% limit") << 10.0 << "10,00"
                                        << "" << 10.0 << 90.0;
    QTest::newRow("no limit set refuses any")
        << 0.0 << "0,01"
        << "Prezado Operador: Valor do Desconto não Permitido !" << 0.0 << 100.0;
}

void TestOrderItems::discount() {
    QFETCH(double, limit);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(double, discount);
    QFETCH(double, total);
    Builders(db()).serviceOrder({}, {{1, 4, 25.0}});
    openWithLimit(limit);
    QCOMPARE(items().openDiscount(), QString());
    QCOMPARE(items().discountBase(), 100.0);
    QCOMPARE(items().confirmDiscount(typed), refusal);
    QCOMPARE(m_order->orders().displayText(QStringLiteral("Desconto")),
             refusal.isEmpty() ? QStringLiteral("10,00") : QStringLiteral("0,00"));
    QCOMPARE(m_order->isEditing(), !refusal.isEmpty());
    m_order->save();
    QCOMPARE(m_order->orders().value(QStringLiteral("Desconto")).toDouble(), discount);
    QCOMPARE(storedTotal(), total);
}

void TestOrderItems::removal_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("notice");
    QTest::newRow("line with description asks") << OrderStatus::Open << "ITEM 7"
                                                << ""
                                                << "Remover Item: ITEM 7?   Total de R$ 7,50 ?";
    QTest::newRow("line without description asks nothing") << OrderStatus::Open << ""
                                                           << ""
                                                           << "";
    QTest::newRow("finalised order refuses") << OrderStatus::Finalised << "ITEM 7"
                                             << "Venda Ja finalizada não é Possivel Modificações!"
                                             << "";
}

void TestOrderItems::removal() {
    QFETCH(QString, status);
    QFETCH(QString, description);
    QFETCH(QString, refusal);
    QFETCH(QString, notice);
    const qint64 key =
        Builders(db()).serviceOrder({{QStringLiteral("Andamento"), status}}, {{7, 3, 2.5}});
    Query::run(db(), QStringLiteral("UPDATE \"tbitemsordem\" SET \"Descricao\" = :d"),
               {{QStringLiteral("d"), description.isEmpty() ? QVariant() : QVariant(description)}});
    m_order->last();
    items().lines().refresh();
    const OrderItems::Removal removal = items().removal();
    QCOMPARE(removal.refusal, refusal);
    QCOMPARE(removal.notice, notice);
    QCOMPARE(removal.question,
             notice.isEmpty() ? QString() : QStringLiteral("Comfirme a remoção do item!"));
    if (refusal.isEmpty()) {
        items().removeCurrent();
        // Totalling leaves its empty line once the last line is gone.
        QCOMPARE(Query::scalar(db(),
                               QStringLiteral("SELECT COUNT(*) FROM \"tbitemsordem\" WHERE "
                                              "\"CodVenda\" = :k AND \"CodBarra\" = 7"),
                               {{QStringLiteral("k"), key}})
                     .toInt(),
                 0);
        QCOMPARE(storedTotal(), 0.0);
    }
}

void TestOrderItems::quoteLinesCountOnlyAsOrder() {
    Builders builders(db());
    builders.product(42, {{QStringLiteral("PermiteVenda"), QStringLiteral("S")}});
    builders.stockEntry(42, 10);
    startOrder(OrderStatus::Quote);
    QVERIFY(items().add(QStringLiteral("42"), QStringLiteral("4")).done);
    QCOMPARE(StockBalance(db()).balance(42), 10.0);
    m_order->setField(QStringLiteral("OsOc"), OrderStatus::ServiceOrder);
    m_order->save();
    QCOMPARE(StockBalance(db()).balance(42), 6.0);
    m_order->setField(QStringLiteral("OsOc"), OrderStatus::Quote);
    m_order->save();
    QCOMPARE(StockBalance(db()).balance(42), 10.0);
    m_order->setField(QStringLiteral("OsOc"), OrderStatus::ServiceOrder);
    m_order->save();
    m_order->remove();
    QCOMPARE(StockBalance(db()).balance(42), 10.0);
}

void TestOrderItems::discountWithoutOrderWritesNothing() {
    QCOMPARE(items().openDiscount(), QString());
    QCOMPARE(items().confirmDiscount(QStringLiteral("0,00")), QString());
    m_order->save();
    const auto count = [this](const char* table) {
        return Query::scalar(
                   db(),
                   QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(table)))
            .toInt();
    };
    QCOMPARE(count("TOrdemServico"), 0);
    QCOMPARE(count("tbitemsordem"), 0);
}

QTEST_GUILESS_MAIN(TestOrderItems)
#include "tst_orderitems.moc"
