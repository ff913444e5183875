/*
 * Exercises the lines of a service order against a real test database: adding products, stock
 * checks, removal, discounts, totals and the text typed into grid cells. Each test builds its
 * products and orders with Builders, drives them through ServiceOrder and its OrderItems, then
 * compares the returned step or refusal with what the database holds. Orders built directly in the
 * tables are reached with last() or by opening the ServiceOrder again, while startOrder() goes
 * through the order's own commands. Expected texts and amounts are in Brazilian form, with a comma
 * for decimals.
 */
#include <QTest>

#include "common/numberformat.h"
#include "data/cursor.h"
#include "data/query.h"
#include "products/core/products.h"
#include "products/core/stockbalance.h"
#include "service_orders/core/itemavailability.h"
#include "service_orders/core/orderitems.h"
#include "service_orders/core/orderstatus.h"
#include "service_orders/core/serviceorder.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>

// Lets lists of Builders::Item travel through QTest data columns. It has to stand at global scope
// and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(Builders::Item)

namespace {

using Verdict = ItemAvailability::Verdict;
// Messages are compared character by character, spacing and punctuation included, so a change of
// wording in the order code has to be repeated here.
const QString TooMany =
    QStringLiteral("Quantidade que deseja vender Maior que estoque atual Corrija!");
const QString NoStock =
    QStringLiteral("Produto Sem Estoque!E o mesmo não permite venda nesta condição!");

} // namespace

class TestOrderItems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init() before and cleanup() after each test function, and again for each data
    // row, so rows cannot see each other's orders or stock.
    void init();
    void cleanup();

    // A slot ending in _data supplies the rows for the slot of the same name without the ending.
    // Renaming one without the other leaves the test without its data.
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
    void totalsAreInCents_data();
    void totalsAreInCents();
    void refusedQuantities_data();
    void refusedQuantities();
    void openingTheDiscountWritesNothing();
    void discountLimitFollowsTheLinesShown();
    void gridCells_data();
    void gridCells();
    void shownLinesHoldTheLineBeingTyped();

private:
    Database& db() { return m_test->db(); }
    // The limit is the highest discount allowed, in percent of the lines. Calling this again
    // replaces the order object but keeps the database, so rows built earlier in the test are
    // there to be opened.
    void openWithLimit(double limit) {
        m_order = std::make_unique<ServiceOrder>(db(), m_clock, limit);
        m_order->open();
    }
    OrderItems& items() { return m_order->items(); }
    // A new order of the given type, saved.
    void startOrder(const QString& type = OrderStatus::ServiceOrder) {
        // Saving at once gives the order a stored row before lines are added. It also runs the
        // totalling, which leaves one empty line behind.
        m_order->newOrder();
        m_order->setField(QStringLiteral("OsOc"), type);
        m_order->save();
    }
    // Asks the database, not the cursor, so a total that was worked out but not written makes the
    // test fail. The cursor serves just to name the current order's key.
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
    // Tests that do not open the order again work with a discount limit of 10 percent.
    openWithLimit(10);
}

void TestOrderItems::cleanup() {
    // The order object works on the test database, so it has to go first.
    m_order.reset();
    m_test.reset();
}

void TestOrderItems::availability_data() {
    // The names and types given here must match the QFETCH calls of the test, since QTest pairs
    // them at run time.
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QString>("allows");
    QTest::addColumn<Verdict>("verdict");
    // Half a unit passes with a balance of 0 although the product is monitored and may not be sold
    // without stock.
    QTest::newRow("fraction skips the check") << 0.0 << 0.5 << "S"
                                              << "N" << Verdict::Add;
    // With 3 in stock, 5 are refused. The permission to sell without stock helps when there is
    // none, not when there is too little.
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
    // A product that is not monitored passes even with a negative balance, because there is no
    // positive balance to cap it.
    QTest::newRow("no stock, service") << -2.0 << 4.0 << "N"
                                       << "N" << Verdict::Add;
    // A balance of 0.5 is below one whole unit, so asking for 1 is answered with no stock and not
    // with more than stock.
    QTest::newRow("balance below one counts as none") << 0.5 << 1.0 << "S"
                                                      << "N" << Verdict::NoStock;
}

void TestOrderItems::availability() {
    QFETCH(double, balance);
    QFETCH(double, quantity);
    QFETCH(QString, monitor);
    QFETCH(QString, allows);
    QFETCH(Verdict, verdict);
    // The check is called directly with plain values here; addProduct() goes through the same
    // conditions with real stock entries.
    QCOMPARE(ItemAvailability::check(balance, quantity, monitor, allows), verdict);
}

void TestOrderItems::addProduct_data() {
    QTest::addColumn<double>("entries");
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QString>("allows");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("balanceAfter");
    // The fraction skips the stock check but is still deducted: 0 - 0.5 gives -0.5.
    QTest::newRow("half a unit without stock") << 0.0 << "S"
                                               << "N"
                                               << "0,5"
                                               << "" << -0.5;
    // A refused quantity leaves the balance at the 3 that were entered.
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
    // The leading zero in "01" does not matter; it reads as 1 and takes the balance from 0 to -1.
    QTest::newRow("none, allowed goes negative") << 0.0 << "S"
                                                 << "S"
                                                 << "01"
                                                 << "" << -1.0;
    // Two units of an unmonitored product are added and the balance stays at 0.
    QTest::newRow("service always added") << 0.0 << "N"
                                          << "N"
                                          << "2"
                                          << "" << 0.0;
    QTest::newRow("quantity not a number")
        << 3.0 << "S"
        << "N"
        << "dois" << Products::notANumberMessage(QStringLiteral("dois")) << 3.0;
}

void TestOrderItems::addProduct() {
    QFETCH(double, entries);
    QFETCH(QString, monitor);
    QFETCH(QString, allows);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QFETCH(double, balanceAfter);
    Builders builders(db());
    // The price has three decimals on purpose. The step must show it as 12,35 and the line must
    // store 12.35, so the rounding happens before both.
    builders.product(789, {{QStringLiteral("MonitorarEstq"), monitor},
                           {QStringLiteral("PermiteVenda"), allows},
                           {QStringLiteral("Valor"), 12.345}});
    // Without an entry the product has no stock movement at all, which has to read as a balance of
    // 0.
    if (entries > 0)
        builders.stockEntry(789, entries);
    startOrder();
    const OrderItems::Step step = items().add(QStringLiteral("789"), quantity);
    QCOMPARE(step.message, message);
    QCOMPARE(step.done, message.isEmpty());
    // The price is expected in each row, refused ones included: it is found from the code before
    // the quantity is judged.
    QCOMPARE(step.priceText.value_or(QString()), QStringLiteral("12,35"));
    // A refused quantity is corrected where it was typed.
    const bool quantityRefused = message == TooMany || quantity == QLatin1String("dois");
    // After success the focus goes back to the code for the next product. A lack of stock leaves
    // it where it was, since no other quantity would help.
    QCOMPARE(step.focus, quantityRefused     ? OrderItems::Focus::Quantity
                         : message.isEmpty() ? OrderItems::Focus::Code
                                             : OrderItems::Focus::Unchanged);
    QCOMPARE(StockBalance(db()).balance(789), balanceAfter);
    // Matching on the rounded price as well means a line stored at 12.345 would not be counted.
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
    // A code that is not found sets the price box to 0,00, whereas the finalised order refuses
    // before touching the price, so that row expects an empty text.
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
    // The product exists and is not monitored, so neither stock nor an unknown code can be the
    // cause of the refusal on the finalised order.
    Builders(db()).product(789, {{QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    Builders(db()).serviceOrder({{QStringLiteral("Andamento"), status}});
    m_order->last();
    const OrderItems::Step step = items().add(code, QStringLiteral("1"));
    QCOMPARE(step.message, message);
    // The code stays selected so that the next typing replaces it.
    QVERIFY(step.selectCode);
    QCOMPARE(step.priceText.value_or(QString()), price);
    // The order was built without lines, so the count of 0 shows that the refused step wrote none,
    // not even an empty one.
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbitemsordem\"")).toInt(),
             0);
}

void TestOrderItems::shortcuts_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("lines");
    // One of the 3 units is used by the first add, which leaves 2. Asking for 5 is then too many
    // when checked, and becomes a second line when unchecked.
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
    // This add both looks the product up for the shortcut and puts its line in the empty one left
    // by startOrder(), so the count before the shortcut is 1.
    QVERIFY(items().add(QStringLiteral("789"), QStringLiteral("1")).done);
    const OrderItems::Step step =
        checked ? items().addChecked(QStringLiteral("789"), QStringLiteral("5"))
                : items().addUnchecked(QStringLiteral("5"));
    QCOMPARE(step.message, message);
    QCOMPARE(items().lines().recordCount(), lines);
}

void TestOrderItems::firstProductFillsTheEmptyLine() {
    // Stock is not monitored, so the test needs no entry to sell two units.
    Builders(db()).product(5, {{QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    startOrder();
    QCOMPARE(items().lines().recordCount(), 1); // the empty line left by totalling
    QVERIFY(items().add(QStringLiteral("5"), QStringLiteral("2")).done);
    QCOMPARE(items().lines().recordCount(), 1);
    QCOMPARE(items().lines().value(QStringLiteral("CodBarra")).toDouble(), 5.0);
    QCOMPARE(items().lines().value(QStringLiteral("Monitorar")).toString(), QStringLiteral("N"));
    // Two units at the builder's price of 10 make 20.
    QCOMPARE(storedTotal(), 20.0);
}

// A line typed by hand has no product code, so having no code must not be enough for it to be
// taken as the empty line.
void TestOrderItems::freeLineIsNeverOverwritten() {
    Builders(db()).product(5, {{QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    startOrder();
    // The line is left in edit on purpose: adding the product has to save what was typed before it
    // moves on to a new line.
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
    // The typed line counts 1 x 50 and the product 1 x 10.
    QCOMPARE(storedTotal(), 60.0);
}

void TestOrderItems::totalIsLinesMinusDiscount() {
    // The stored total starts at 0, so the expected value can only come from totalling. The lines
    // give 6.50 + 5.00 + 3.30 = 14.80, less 1.50 makes 13.30. The third line has code 0 and still
    // counts.
    Builders(db()).serviceOrder({{QStringLiteral("Desconto"), 1.5}, {QStringLiteral("VrTotal"), 0}},
                                {{1, 2, 3.25}, {2, 0.5, 10.0}, {0, 3, 1.1}});
    m_order->last();
    QVERIFY(items().total());
    QCOMPARE(storedTotal(), 2 * 3.25 + 0.5 * 10.0 + 3 * 1.1 - 1.5);
    // The running total kept by the items must agree with the one written to the order.
    QCOMPARE(items().runningTotal(), storedTotal());
}

void TestOrderItems::discount_data() {
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("before"); // the discount stored before
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("total");
    const QString overLimit = QStringLiteral("Prezado Operador: Valor do Desconto não Permitido !");
    // The line is worth 100, so a limit of 5 percent allows 5.00 and 10,00 is refused.
    QTest::newRow("above a 5% limit") << 5.0 << 0.0 << "10,00" << overLimit << 0.0 << 100.0;
    QTest::newRow("within a 10% limit") << 10.0 << 0.0 << "10,00"
                                        << "" << 10.0 << 90.0;
    // A limit of 0 means no discount is allowed, not that there is no limit.
    QTest::newRow("no limit set refuses any") << 0.0 << 0.0 << "0,01" << overLimit << 0.0 << 100.0;
    // One cent above the 5.00 allowed is enough for a refusal, and the 4.00 stored earlier is
    // kept, with the total still at 96.
    QTest::newRow("refused, the stored discount stays")
        << 5.0 << 4.0 << "5,01" << overLimit << 4.0 << 96.0;
    QTest::newRow("negative") << 10.0 << 4.0 << "-50" << OrderItems::DiscountRefused << 4.0 << 96.0;
    QTest::newRow("not a number") << 10.0 << 4.0 << "dez"
                                  << Products::notANumberMessage(QStringLiteral("dez")) << 4.0
                                  << 96.0;
    // 2,505 becomes 2.51, and the total follows the rounded discount: 100 - 2.51 = 97.49.
    QTest::newRow("rounded to the cent") << 10.0 << 0.0 << "2,505"
                                         << "" << 2.51 << 97.49;
}

void TestOrderItems::discount() {
    QFETCH(double, limit);
    QFETCH(double, before);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(double, discount);
    QFETCH(double, total);
    // The stored total already has the earlier discount taken off, as a saved order would, so the
    // refused rows can expect it back unchanged.
    Builders(db()).serviceOrder(
        {{QStringLiteral("Desconto"), before}, {QStringLiteral("VrTotal"), 100.0 - before}},
        {{1, 4, 25.0}});
    // Opening again after the row is built picks up both the order and this row's limit.
    openWithLimit(limit);
    QCOMPARE(items().openDiscount(), QString());
    // The base is the sum of the lines before the discount. It stays 100 even when 4.00 was
    // already taken off.
    QCOMPARE(items().discountBase(), 100.0);
    QCOMPARE(items().confirmDiscount(typed), refusal);
    // A refused discount changes nothing, not even the row being edited.
    QCOMPARE(m_order->isEditing(), false);
    QCOMPARE(m_order->orders().value(QStringLiteral("Desconto")).toDouble(), discount);
    // The save follows so that a refused value left pending somewhere would reach the database and
    // be noticed.
    m_order->save();
    QCOMPARE(m_order->orders().value(QStringLiteral("Desconto")).toDouble(), discount);
    QCOMPARE(storedTotal(), total);
}

void TestOrderItems::removal_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("notice");
    // Three units at 2.50 make the 7,50 shown in the notice.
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
    // The builder gives lines a description of its own, so the wanted one is written directly. An
    // empty text is stored as null, and the update needs no condition because there is a single
    // line.
    Query::run(db(), QStringLiteral("UPDATE \"tbitemsordem\" SET \"Descricao\" = :d"),
               {{QStringLiteral("d"), description.isEmpty() ? QVariant() : QVariant(description)}});
    m_order->last();
    // The update went past the cursor, so the lines are read again before they are used.
    items().lines().refresh();
    const OrderItems::Removal removal = items().removal();
    QCOMPARE(removal.refusal, refusal);
    QCOMPARE(removal.notice, notice);
    // The question goes with the notice: a line without a description, like a refused removal,
    // asks nothing.
    QCOMPARE(removal.question,
             notice.isEmpty() ? QString() : QStringLiteral("Comfirme a remoção do item!"));
    if (refusal.isEmpty()) {
        // removal() just reports what to say, and removeCurrent() does the deleting. Asking the
        // user in between is left to the caller.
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

// Follows one line of 4 units through changes of order type. Stock is taken while the order is a
// service order and given back when it turns into a quote or is removed: 10, 6, 10, 6 and 10
// again.
void TestOrderItems::quoteLinesCountOnlyAsOrder() {
    Builders builders(db());
    // The product may be sold without stock, so the permission does not stand in the way of any
    // step here.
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
    // Removed while it is a service order, so the 4 units it holds have to return to stock.
    m_order->remove();
    QCOMPARE(StockBalance(db()).balance(42), 10.0);
}

// The database has no order at all. Opening and confirming the discount panel and then saving must
// neither fail nor create a row.
void TestOrderItems::discountWithoutOrderWritesNothing() {
    QCOMPARE(items().openDiscount(), QString());
    QCOMPARE(items().confirmDiscount(QStringLiteral("0,00")), QString());
    m_order->save();
    const auto count = [this](const char* table) {
        // A table name cannot be a bound parameter, so it is put into the text; the callers pass
        // fixed names.
        return Query::scalar(
                   db(),
                   QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(table)))
            .toInt();
    };
    QCOMPARE(count("TOrdemServico"), 0);
    QCOMPARE(count("tbitemsordem"), 0);
}

void TestOrderItems::totalsAreInCents_data() {
    QTest::addColumn<QList<Builders::Item>>("lines");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QStringList>("subTotals"); // as the grid shows them
    QTest::addColumn<double>("total");
    // Each line is worth 0.495 and rounds to 0.50. Rounding just the final sum of 1.485 would give
    // 1.49, which would not match the three lines shown.
    QTest::newRow("three lines of 0,495 make 1,50")
        << QList<Builders::Item>{{1, 1, 0.495}, {2, 3, 0.165}, {3, 0.5, 0.99}} << 0.0
        << QStringList{QStringLiteral("0,50"), QStringLiteral("0,50"), QStringLiteral("0,50")}
        << 1.5;
    // 3 x 0.333 is 0.999, shown and counted as 1.00.
    QTest::newRow("a line rounded down") << QList<Builders::Item>{{1, 3, 0.333}} << 0.0
                                         << QStringList{QStringLiteral("1,00")} << 1.0;
    // In binary, 3 x 1.15 comes out slightly below 3.45. The subtotal must still be 3.45, and
    // adding 0.10 and 0.20 must give 3.75 with no trace of noise.
    QTest::newRow("binary noise does not decide (3 x 1,15)")
        << QList<Builders::Item>{{1, 3, 1.15}, {2, 1, 0.1}, {3, 1, 0.2}} << 0.0
        << QStringList{QStringLiteral("3,45"), QStringLiteral("0,10"), QStringLiteral("0,20")}
        << 3.75;
    // The line is 20.01 and the discount of 1.005 becomes 1.01, which leaves 19.00. As a double,
    // 1.005 lies slightly under its decimal value, so plain rounding could give 1.00.
    QTest::newRow("the discount is rounded too") << QList<Builders::Item>{{1, 2, 10.005}} << 1.005
                                                 << QStringList{QStringLiteral("20,01")} << 19.0;
}

void TestOrderItems::totalsAreInCents() {
    QFETCH(QList<Builders::Item>, lines);
    QFETCH(double, discount);
    QFETCH(QStringList, subTotals);
    QFETCH(double, total);
    Builders(db()).serviceOrder({{QStringLiteral("Desconto"), discount}}, lines);
    m_order->last();
    // The builder stores the discount as given; this totalling is what must round it and write it
    // back.
    QVERIFY(items().total());
    QStringList shown;
    // Grid rows are numbered from 1.
    for (int line = 1; line <= items().lines().recordCount(); ++line)
        shown << items().lines().displayTextAt(line, OrderItems::SubTotal);
    QCOMPARE(shown, subTotals);
    // Stored exactly as the cents shown: the same double as the literal.
    QCOMPARE(storedTotal(), total);
    // QCOMPARE allows a small relative difference between doubles, so the plain comparison is what
    // proves equality to the last bit.
    QVERIFY(storedTotal() == total);
    QVERIFY(Query::scalar(db(), QStringLiteral("SELECT \"Desconto\" FROM \"TOrdemServico\""))
                .toDouble() == NumberFormat::round(discount, 2));
}

void TestOrderItems::refusedQuantities_data() {
    QTest::addColumn<int>("variant"); // 0 Enter, 1 Ctrl+Shift+F5, 2 Ctrl+Shift+F4
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    // The same four quantities are refused in each of the three ways of writing a line, the one
    // that skips the stock check included.
    for (int variant = 0; variant < 3; ++variant) {
        const QByteArray way = variant == 0 ? "Enter" : variant == 1 ? "checked" : "unchecked";
        QTest::addRow("%s, zero", way.constData()) << variant << "0" << OrderItems::QuantityRefused;
        QTest::addRow("%s, negative", way.constData())
            << variant << "-3" << OrderItems::QuantityRefused;
        // A fraction skips the stock check, so a negative one must be stopped by the quantity rule
        // itself.
        QTest::addRow("%s, negative fraction", way.constData())
            << variant << "-0,5" << OrderItems::QuantityRefused;
        QTest::addRow("%s, not a number", way.constData())
            << variant << "três" << Products::notANumberMessage(QStringLiteral("três"));
    }
}

void TestOrderItems::refusedQuantities() {
    QFETCH(int, variant);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    Builders builders(db());
    // With 10 in stock and sales without stock allowed, a refusal here can only come from the
    // quantity.
    builders.product(789, {{QStringLiteral("PermiteVenda"), QStringLiteral("S")}});
    builders.stockEntry(789, 10);
    startOrder();
    // The two shortcuts work on a product already looked up, so they need one successful add
    // first. That leaves one line and a balance of 9.
    if (variant > 0)
        QVERIFY(items().add(QStringLiteral("789"), QStringLiteral("1")).done);
    const auto lines = [this] {
        return Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbitemsordem\" WHERE "
                                                  "\"CodBarra\" = 789"))
            .toInt();
    };
    const int before = lines();
    const OrderItems::Step step = variant == 0 ? items().add(QStringLiteral("789"), quantity)
                                  : variant == 1
                                      ? items().addChecked(QStringLiteral("789"), quantity)
                                      : items().addUnchecked(quantity);
    QCOMPARE(step.message, message);
    QVERIFY(!step.done);
    QCOMPARE(step.focus, OrderItems::Focus::Quantity);
    QCOMPARE(lines(), before);
    // Each line counted before holds one unit, so the balance is 10 less that count and shows that
    // the refused step moved no stock.
    QCOMPARE(StockBalance(db()).balance(789), 10.0 - before);
}

void TestOrderItems::openingTheDiscountWritesNothing() {
    const qint64 key = Builders(db()).serviceOrder(
        {{QStringLiteral("Desconto"), 4.0}, {QStringLiteral("VrTotal"), 36.0}}, {{1, 4, 10.0}});
    m_order->last();
    const auto storedRow = [&] {
        // Joins total, discount and time of change into one text to compare the row in one go. The
        // time may be null, and in SQL a null would make the whole joined text null, hence IFNULL.
        return Query::scalar(db(),
                             QStringLiteral("SELECT \"VrTotal\" || '/' || \"Desconto\" || '/' || "
                                            "IFNULL(\"HrAlteracao\", '') FROM \"TOrdemServico\" "
                                            "WHERE \"Chave\" = :k"),
                             {{QStringLiteral("k"), key}})
            .toString();
    };
    const QString before = storedRow();
    // A quantity being typed in the grid counts in the total the discount is checked against.
    items().lines().edit();
    // The typed 5 is not posted. The base becomes 5 x 10 = 50 while the stored quantity stays at
    // 4.
    items().lines().setValue(QStringLiteral("Qtd"), 5.0);
    QCOMPARE(items().openDiscount(), QString());
    QCOMPARE(items().discountBase(), 50.0);
    // Merely opening the panel must not put the order into edit, or a later save would write a
    // change nobody made.
    QVERIFY(!m_order->isEditing());
    QCOMPARE(storedRow(), before);
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT \"Qtd\" FROM \"tbitemsordem\"")).toDouble(),
             4.0);
}

// The limit is worked out when the discount is confirmed, not kept from the moment the panel was
// opened.
void TestOrderItems::discountLimitFollowsTheLinesShown() {
    Builders(db()).serviceOrder({}, {{1, 4, 25.0}});
    m_order->last();
    QCOMPARE(items().openDiscount(), QString());
    QCOMPARE(items().discountBase(), 100.0);
    // A line removed while the panel is open lowers the limit of 10 %.
    items().lines().first();
    items().removeCurrent();
    // 10,00 was within 10 percent of 100, but with the line gone the base is 0 and nothing may be
    // taken off.
    QCOMPARE(items().confirmDiscount(QStringLiteral("10,00")),
             QStringLiteral("Prezado Operador: Valor do Desconto não Permitido !"));
    QCOMPARE(storedTotal(), 0.0);
    QCOMPARE(m_order->orders().value(QStringLiteral("Desconto")).toDouble(), 0.0);
}

void TestOrderItems::gridCells_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("description as typed")
        << "Descricao"
        << "Mão de obra" << QVariant(QStringLiteral("Mão de obra")) << "";
    // An emptied cell gives a null value and no refusal, for the description as for the quantity.
    QTest::newRow("description emptied") << "Descricao"
                                         << "" << QVariant() << "";
    QTest::newRow("fractional quantity") << "Qtd"
                                         << "2,5" << QVariant(2.5) << "";
    QTest::newRow("quantity emptied") << "Qtd"
                                      << " " << QVariant() << "";
    // Zero is refused as a quantity but accepted as a price further down, which allows a line that
    // is free of charge.
    QTest::newRow("zero quantity") << "Qtd"
                                   << "0" << QVariant() << OrderItems::QuantityRefused;
    QTest::newRow("negative quantity") << "Qtd"
                                       << "-1" << QVariant() << OrderItems::QuantityRefused;
    QTest::newRow("quantity not a number")
        << "Qtd"
        << "abc" << QVariant() << Products::notANumberMessage(QStringLiteral("abc"));
    // Prices are rounded to the cent on entry, so 35,555 becomes 35.56, while the quantity 2,5
    // keeps its fraction.
    QTest::newRow("price in cents") << "ValorUni"
                                    << "35,555" << QVariant(35.56) << "";
    QTest::newRow("free price") << "ValorUni"
                                << "0" << QVariant(0.0) << "";
    QTest::newRow("negative price") << "ValorUni"
                                    << "-5" << QVariant() << OrderItems::PriceRefused;
    QTest::newRow("price not a number")
        << "ValorUni"
        << "R$ x" << QVariant() << Products::notANumberMessage(QStringLiteral("R$ x"));
}

void TestOrderItems::gridCells() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    QFETCH(QString, refusal);
    // The conversion is static and needs no order: it turns a field name and the typed text into a
    // value or a refusal, with a null value when refused.
    const OrderItems::Cell cell = OrderItems::cell(field, typed);
    QCOMPARE(cell.refusal, refusal);
    QCOMPARE(cell.value, value);
}

void TestOrderItems::shownLinesHoldTheLineBeingTyped() {
    Builders(db()).serviceOrder({}, {{1, 1, 10.0}, {2, 2, 5.0}});
    m_order->last();
    items().lines().first();
    items().lines().edit();
    items().lines().setValue(QStringLiteral("Descricao"), QStringLiteral("TROCA DE TELA"));
    // The first line is still in edit, so its new description exists in the cursor alone. The list
    // must show it beside the second line as stored.
    QList<ServiceOrderReportData::Item> shown = items().shownLines();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).description, QStringLiteral("TROCA DE TELA"));
    QCOMPARE(shown.at(1).description, QStringLiteral("ITEM 2"));
    // The edit is posted before a line is inserted, so that the second half tests an unsaved new
    // line by itself.
    items().lines().post();
    items().insertLine();
    items().lines().setValue(QStringLiteral("Descricao"), QStringLiteral("LIMPEZA"));
    items().lines().setValue(QStringLiteral("Qtd"), 1.0);
    items().lines().setValue(QStringLiteral("ValorUni"), 0.495);
    shown = items().shownLines();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(2).description, QStringLiteral("LIMPEZA"));
    // The stored lines give 10 + 2 x 5 = 20, and the unsaved one adds 0.495 rounded to 0.50.
    QCOMPARE(items().grossTotal(), 20.5);
}

// Runs the tests without a graphical application, as nothing here opens a window. The moc file
// included after it is needed because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestOrderItems)
#include "tst_orderitems.moc"
