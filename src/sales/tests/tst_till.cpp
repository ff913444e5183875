/*
 * Checks the rules of the till against a test database, without any window: opening, adding and
 * removing items, discounts, payment, closing, finding, cancelling and leaving. init() builds the
 * database, the accounts, two products and a clock set by hand, and then the Till on top of them;
 * most tests call open() before giving it commands. Results are checked both through the Till and
 * by reading the tables directly, so a value that is right only in memory does not pass. A sale
 * without items keeps one empty row in tbItems, and the row counts in these tests include it.
 */
#include <QSqlRecord>
#include <QTest>

#include "common/moneyparse.h"
#include "common/password.h"
#include "common/settings.h"
#include "data/query.h"
#include "common/numberformat.h"
#include "products/core/products.h"
#include "products/core/stockbalance.h"
#include "sales/core/saleamounts.h"
#include "sales/core/salecoupon.h"
#include "sales/core/till.h"
#include "shell/core/discountsettings.h"
#include "shell/core/useraccounts.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

// Thirteen digits fit a double exactly, since it holds every integer up to 2^53, about 9.0e15. The
// code can therefore be compared for equality.
constexpr double Martelo = 7891000100015; // monitored, price 2.675
constexpr double Servico = 20;            // a service: never checked

// All seventeen digits: QCOMPARE on doubles is fuzzy and lets 0.30000000000000004 pass for 0.3.
QString exactly(double value) {
    // Seventeen significant digits are enough to tell any two different doubles apart.
    return QString::number(value, 'g', 17);
}

QVariant scalar(Database& db, const QString& sql, const QVariantMap& params = {}) {
    return Query::scalar(db, sql, params);
}

// A sale header that opening() stores before the till opens.
struct PriorSale {
    double number;
    QString status;
};

} // namespace

// addColumn and QFETCH carry these types through the meta-type system. The declarations have to
// stand outside any namespace and after the types they name.
Q_DECLARE_METATYPE(QList<PriorSale>)
Q_DECLARE_METATYPE(Till::LeaveResult)

class TestTill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opening_data();
    void opening();
    void newSaleRefusedWhileOpenAndNumberReused();
    void availability_data();
    void availability();
    void itemMessages_data();
    void itemMessages();
    void itemRowsAndTotals();
    void removingItems();
    void discountLimit_data();
    void discountLimit();
    void closedSaleRefusesChanges_data();
    void closedSaleRefusesChanges();
    void closing_data();
    void closing();
    void closingNeedsAmount_data();
    void closingNeedsAmount();
    void findingSales();
    void cancellingOpenSale();
    void cancelCoupon_data();
    void cancelCoupon();
    void nothingToCloseOnceTheOnlySaleIsCancelled();
    void leaving_data();
    void leaving();
    void customerPanel();
    void amountsToTheCent_data();
    void amountsToTheCent();
    void refusedAmountsWriteNothing_data();
    void refusedAmountsWriteNothing();
    void changeOnceAnAmountIsTyped_data();
    void changeOnceAnAmountIsTyped();
    void saleTitleAfterAMessage();

private:
    Database& db() { return m_test->db(); }
    Till& till() { return *m_till; }
    // Counts rows, not goods: a sale with nothing in it gives 1, because of its empty row.
    int itemCount(qint64 saleKey) {
        return scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbItems\" WHERE \"Link\" = :k"),
                      {{QStringLiteral("k"), saleKey}})
            .toInt();
    }
    // The column name is put into the SQL text because a placeholder can stand only for a value,
    // so field has to be a literal from a test. A deleted sale gives a null value, which the
    // cancelling tests rely on.
    QVariant saleField(qint64 key, const QString& field) {
        return scalar(
            db(), QStringLiteral("SELECT \"%1\" FROM \"tbVendas\" WHERE \"Chave\" = :k").arg(field),
            {{QStringLiteral("k"), key}});
    }
    // Every row of the sale tables, to show that a refused command wrote nothing.
    QString salesSnapshot() {
        QStringList rows;
        for (const QString& table : {QStringLiteral("tbVendas"), QStringLiteral("tbItems")}) {
            // Sorting by key gives two snapshots the same row order, so equal contents give equal
            // texts.
            Query query(db(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY \"Chave\"").arg(table));
            query.exec();
            while (query.next()) {
                QStringList values;
                // The column count comes from the result itself, so a column added to the table
                // later is compared as well.
                for (int i = 0; i < query.raw().record().count(); ++i)
                    values << query.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }
    void setDiscountLimit(double percent) {
        DiscountSettings settings(db());
        // QString::number writes a point, not a comma, for decimals. The limits used in these
        // tests are whole numbers, so no separator comes up.
        settings.typed(QString::number(percent));
        settings.save();
    }

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<UserAccounts> m_accounts;
    // Built on the database, the clock and the accounts, so it is created last in init() and
    // released first in cleanup().
    std::unique_ptr<Till> m_till;
    // Lives as long as the test object and is not rebuilt. init() sets it again each time, so the
    // moment chosen in itemRowsAndTotals() does not carry over.
    FixedClock m_clock;
};

void TestTill::init() {
    m_test = std::make_unique<TestDatabase>();
    m_settings = std::make_unique<Settings>();
    // Minimal cost keeps the password hashing short, which counts because init() runs before every
    // data row.
    m_accounts = std::make_unique<UserAccounts>(db(), *m_settings, Password::Cost::Minimal);
    m_test->unlockUsers();
    // The password that cancelCoupon() and nothingToCloseOnceTheOnlySaleIsCancelled() type, there
    // in upper case.
    Query::run(db(), QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :s WHERE \"ID\" = 1"),
               {{QStringLiteral("s"),
                 Password::protect(QStringLiteral("chefe"), Password::Cost::Minimal)}});
    Builders build(db());
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2,67. The tests expect 2,68, which takes rounding by the decimal digits.
    build.product(Martelo, {{QStringLiteral("Descricao"), QStringLiteral("MARTELO")},
                            {QStringLiteral("Valor"), 2.675},
                            {QStringLiteral("MonitorarEstq"), QStringLiteral("S")},
                            {QStringLiteral("PermiteVenda"), QStringLiteral("N")}});
    // cancellingOpenSale() later sells exactly these 100 pieces, so changing the quantity breaks
    // that test.
    build.stockEntry(Martelo, 100);
    build.product(Servico, {{QStringLiteral("Descricao"), QStringLiteral("MAO DE OBRA")},
                            {QStringLiteral("Valor"), 50.0},
                            {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    m_clock.set(QDateTime(QDate(2026, 12, 18), QTime(10, 30, 0)));
    m_till = std::make_unique<Till>(db(), m_clock, *m_accounts);
}

// The till goes first and the database last, so nothing outlives what it was built on.
void TestTill::cleanup() {
    m_till.reset();
    m_accounts.reset();
    m_test.reset();
}

// The prior sales are stored in list order, so the last one in a list is the last header by key.
// number is the number the till must show, whether of a new sale or of the one it stays on.
void TestTill::opening_data() {
    QTest::addColumn<QList<PriorSale>>("prior");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("newSale");
    QTest::addColumn<double>("number");

    const QString s = QStringLiteral("S");
    QTest::newRow("empty table: sale 1") << QList<PriorSale>{} << Till::TitleFree << true << 1.0;
    QTest::newRow("after a closed sale")
        << QList<PriorSale>{{4, s}, {5, s}} << Till::TitleFree << true << 6.0;
    // Sale 3 was stored after sale 9, so the next number is 3 + 1 = 4 and not 10.
    QTest::newRow("number follows the last header by key, not the highest")
        << QList<PriorSale>{{9, s}, {3, s}} << Till::TitleFree << true << 4.0;
    // Sale 6 is still open with status N, so the till goes on with it and adds no header.
    QTest::newRow("open sale resumed")
        << QList<PriorSale>{{5, s}, {6, QStringLiteral("N")}} << Till::TitleOpen << false << 6.0;
    // A header without a status does not count as open: the till starts sale 5 + 1 = 6.
    QTest::newRow("header without status opens a new sale")
        << QList<PriorSale>{{5, QString()}} << Till::TitleFree << true << 6.0;
    // X is neither S nor N. The till stays on sale 5, shows it as closed and starts nothing.
    QTest::newRow("unknown status is left alone")
        << QList<PriorSale>{{5, QStringLiteral("X")}} << Till::TitleClosed << false << 5.0;
}

void TestTill::opening() {
    QFETCH(QList<PriorSale>, prior);
    QFETCH(QString, title);
    QFETCH(bool, newSale);
    QFETCH(double, number);

    Builders build(db());
    for (const PriorSale& sale : prior)
        build.sale({{QStringLiteral("CodVenda"), sale.number},
                    {QStringLiteral("Finalizada"), sale.status}});
    const Till::Status status = till().open();
    QCOMPARE(status.title, title);
    QCOMPARE(till().newSaleOpened(), newSale);
    const Till::Header h = till().header();
    QCOMPARE(h.number, number);
    const qint64 headers =
        scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toLongLong();
    // Counted in the table, so a header added by mistake is noticed even when the till shows the
    // right number.
    QCOMPARE(headers, prior.size() + (newSale ? 1 : 0));
    // The remaining checks are the starting values of a new sale and do not apply to one that was
    // already stored.
    if (!newSale)
        return;
    QCOMPARE(h.status, QStringLiteral("N"));
    QCOMPARE(h.payment, QStringLiteral("DINHEIRO"));
    QCOMPARE(saleField(h.key, QStringLiteral("VenOs")).toString(), QStringLiteral("PV"));
    QCOMPARE(h.date, m_clock.today());
    QCOMPARE(h.time, m_clock.time());
    QCOMPARE(h.total, 0.0);
    QCOMPARE(h.discount.toDouble(), 0.0);
    // The empty row a sale without items keeps, bound to the sale.
    const QList<Till::Item> items = till().items();
    QCOMPARE(items.size(), 1);
    QVERIFY(items.first().code.isNull());
    QVERIFY(items.first().quantity.isNull());
}

// Follows the number through refusal, closing and cancelling. Sale 2 is cancelled and the next new
// sale is 2 again, because numbering goes by the last header still stored.
void TestTill::newSaleRefusedWhileOpenAndNumberReused() {
    till().open();
    const qint64 first = till().saleKey();
    QCOMPARE(till().newSale().message, Till::OpenSaleExistsMessage);
    QCOMPARE(till().saleKey(), first);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(), 1);

    // The sale holds no items; an amount above zero is enough to close it.
    QVERIFY(till().closeSale(QStringLiteral("1,00")).closed);
    QVERIFY(!till().newSale().refused());
    QCOMPARE(till().header().number, 2.0);

    // Sale 2 is open, so it is deleted without a password and the till goes back to sale 1.
    QCOMPARE(till().cancelSale(), Till::CancelResult::DeletedThenLeave);
    QCOMPARE(till().header().number, 1.0);
    QVERIFY(!till().newSale().refused());
    QCOMPARE(till().header().number, 2.0);
}

// The balance is what came in, less what other sales and this sale have taken; service orders are
// left out. It matters only for a product with monitor S and withoutStock N.
void TestTill::availability_data() {
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QString>("withoutStock");
    QTest::addColumn<double>("entries");
    QTest::addColumn<double>("soldElsewhere");
    QTest::addColumn<double>("inServiceOrders");
    QTest::addColumn<QString>("alreadyInSale");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");

    const QString s = QStringLiteral("S");
    const QString n = QStringLiteral("N");
    const QString none;
    QTest::newRow("more than the balance")
        << s << n << 2.0 << 0.0 << 0.0 << none << "3" << Till::QuantityAboveStockMessage;
    // One piece against a balance of 0,5 gets the no-stock message, although one is also more than
    // the balance.
    QTest::newRow("balance below one")
        << s << n << 0.5 << 0.0 << 0.0 << none << "1" << Till::NoStockMessage;
    QTest::newRow("no stock at all")
        << s << n << 0.0 << 0.0 << 0.0 << none << "1" << Till::NoStockMessage;
    QTest::newRow("above-stock test comes before the no-stock test")
        << s << n << 1.0 << 0.0 << 0.0 << none << "2" << Till::QuantityAboveStockMessage;
    QTest::newRow("a fraction is never checked")
        << s << n << 0.5 << 0.0 << 0.0 << none << "0,5" << QString();
    // 3 received less 1 sold leaves 2, and selling those 2 is allowed: the limit includes the
    // balance itself.
    QTest::newRow("exactly the balance") << s << n << 3.0 << 1.0 << 0.0 << none << "2" << QString();
    QTest::newRow("a service is not checked")
        << n << n << 0.0 << 0.0 << 0.0 << none << "5" << QString();
    QTest::newRow("selling without stock allowed")
        << s << s << 0.0 << 0.0 << 0.0 << none << "5" << QString();
    // 5 - 2 = 3 are free. If the 2 in the service order were taken off as well, only 1 would be
    // left and the 3 would be refused.
    QTest::newRow("service-order items do not count")
        << s << n << 5.0 << 2.0 << 2.0 << none << "3" << QString();
    // 5 - 3 = 2 are free, one short of the 3 asked for.
    QTest::newRow("other sales count")
        << s << n << 5.0 << 3.0 << 0.0 << none << "3" << Till::QuantityAboveStockMessage;
    // 2 of the 3 pieces are already in this sale, so only 1 is free. Taken alone, the second 2
    // would fit.
    QTest::newRow("items of this sale count") << s << n << 3.0 << 0.0 << 0.0 << "2"
                                              << "2" << Till::QuantityAboveStockMessage;
}

void TestTill::availability() {
    QFETCH(QString, monitor);
    QFETCH(QString, withoutStock);
    QFETCH(double, entries);
    QFETCH(double, soldElsewhere);
    QFETCH(double, inServiceOrders);
    QFETCH(QString, alreadyInSale);
    QFETCH(QString, quantity);
    QFETCH(QString, message);

    constexpr double Code = 555;
    Builders build(db());
    build.product(Code, {{QStringLiteral("Descricao"), QStringLiteral("PREGO")},
                         {QStringLiteral("Valor"), 10.0},
                         {QStringLiteral("MonitorarEstq"), monitor},
                         {QStringLiteral("PermiteVenda"), withoutStock}});
    // An amount of zero stores no row at all, so those cases run without any entry, sale or
    // service order.
    if (entries > 0)
        build.stockEntry(Code, entries);
    // Stored before open(), so these pieces belong to a sale other than the one the till then
    // starts.
    if (soldElsewhere > 0)
        build.sale({}, {{Code, soldElsewhere, 10.0}});
    if (inServiceOrders > 0)
        build.serviceOrder({{QStringLiteral("OsOc"), QStringLiteral("PV")}},
                           {{Code, inServiceOrders, 10.0}});
    till().open();
    // Goes through addItem() like any other line and takes the empty row. It has to succeed, or
    // the case would not test what its name says.
    if (!alreadyInSale.isEmpty())
        QVERIFY(till().addItem(QStringLiteral("555"), alreadyInSale).added());
    const int before = itemCount(till().saleKey());
    const double totalBefore = till().header().total;

    const Till::AddResult result = till().addItem(QStringLiteral("555"), quantity);
    QCOMPARE(result.message, message);
    QCOMPARE(result.added(), message.isEmpty());
    // The title names the product even when the quantity is refused, because the product was
    // found.
    QCOMPARE(result.title, QStringLiteral("PREGO"));
    // The first item of a sale fills its empty row and leaves the count at 1; later ones add a row
    // each. A refused item never changes the count.
    const bool firstFillsEmptyRow = alreadyInSale.isEmpty();
    QCOMPARE(itemCount(till().saleKey()), before + (result.added() && !firstFillsEmptyRow ? 1 : 0));
    // The product costs 10, so "0,5" adds 5. The dereference needs a quantity that can be parsed,
    // as it can in each row above.
    const double expectedTotal =
        totalBefore + (result.added() ? *MoneyParse::parse(quantity) * 10.0 : 0.0);
    QCOMPARE(till().header().total, expectedTotal);
}

void TestTill::itemMessages_data() {
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    // QTestData turns plain literals into QStrings by reading them as UTF-8, so the accents in the
    // messages survive.
    QTest::newRow("unknown code") << false << "999"
                                  << "01"
                                  << "Codigo 999 não cadastrado digite novamente!"
                                  << Till::TitleUnknownCode;
    // Text that is no number is reported as an unknown code, quoted as it was typed.
    QTest::newRow("code that is no number")
        << false << "12a"
        << "01"
        << "Codigo 12a não cadastrado digite novamente!" << Till::TitleUnknownCode;
    // The code is looked up before the quantity is read, so the title already names the product.
    QTest::newRow("quantity that is no number")
        << false << "20"
        << "x" << Products::notANumberMessage(QStringLiteral("x")) << "MAO DE OBRA";
    // 999 is unknown as well, but the empty title shows that the till refused before looking it
    // up.
    QTest::newRow("closed sale comes before the look-up")
        << true << "999"
        << "01" << Till::SaleClosedAddMessage << QString();
}

void TestTill::itemMessages() {
    QFETCH(bool, closeFirst);
    QFETCH(QString, code);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QFETCH(QString, title);

    till().open();
    if (closeFirst)
        QVERIFY(till().closeSale(QStringLiteral("1")).closed);
    const Till::AddResult result = till().addItem(code, quantity);
    QVERIFY(!result.added());
    QCOMPARE(result.message, message);
    QCOMPARE(result.title, title);
    // The one empty row is still there and still has no code, so the refused item left nothing
    // behind.
    QCOMPARE(itemCount(till().saleKey()), 1);
    QVERIFY(till().items().first().code.isNull());
}

void TestTill::itemRowsAndTotals() {
    // Opened yesterday: a known code dates the sale today.
    m_clock.set(QDateTime(QDate(2026, 12, 17), QTime(23, 50)));
    till().open();
    const qint64 key = till().saleKey();
    // Midnight passes between opening and the first item. The date must move on to the 18th while
    // the stored time stays 23:50.
    m_clock.set(QDateTime(QDate(2026, 12, 18), QTime(0, 10)));

    const Till::AddResult first =
        till().addItem(QStringLiteral("7891000100015"), QStringLiteral("2"));
    QVERIFY(first.added());
    QCOMPARE(first.title, QStringLiteral("MARTELO"));
    // The unit price is rounded first, 2.675 to 2,68, and then multiplied: 2 x 2,68 = 5,36.
    // Multiplying first would give 5,35.
    QCOMPARE(first.unitPriceText, QStringLiteral("2,68"));
    QCOMPARE(first.itemTotalText, QStringLiteral("5,36"));
    QCOMPARE(till().header().date, QDate(2026, 12, 18));
    QCOMPARE(saleField(key, QStringLiteral("HrVenda")).toString(), QStringLiteral("23:50:00"));
    QCOMPARE(itemCount(key), 1); // the empty row was filled

    // The leading zero does not matter: "01" is one piece.
    QVERIFY(till().addItem(QStringLiteral("7891000100015"), QStringLiteral("01")).added());
    QVERIFY(till().addItem(QStringLiteral("20"), QStringLiteral("0,5")).added());
    const QList<Till::Item> items = till().items();
    QCOMPARE(items.size(), 3); // the same product twice gives two lines
    QCOMPARE(items.at(0).code.toDouble(), Martelo);
    // The line keeps the rounded price, not the 2.675 of the product.
    QCOMPARE(items.at(0).unitPrice, 2.68);
    QCOMPARE(items.at(0).monitored, QStringLiteral("S"));
    QCOMPARE(items.at(2).monitored, QStringLiteral("N"));
    QCOMPARE(items.at(2).quantity.toDouble(), 0.5);
    // Each line carries the sale number beside the link to the header, and so does the filled
    // empty row.
    QCOMPARE(scalar(db(),
                    QStringLiteral("SELECT COUNT(*) FROM \"tbItems\" WHERE \"Link\" = :k "
                                   "AND \"CodVenda\" = 1"),
                    {{QStringLiteral("k"), key}})
                 .toInt(),
             3);
    // 5,36 + 2,68 + 25,00 = 33,04, where 25,00 is half a unit of the service at 50.
    QCOMPARE(till().grossTotal(), 2 * 2.68 + 2.68 + 25.0);
    QCOMPARE(till().header().total, 2 * 2.68 + 2.68 + 25.0);
    QCOMPARE(saleField(key, QStringLiteral("DtModifica")).toDate(), QDate(2026, 12, 18));
}

void TestTill::removingItems() {
    till().open();
    QVERIFY(till().addItem(QStringLiteral("20"), QStringLiteral("2")).added());
    QVERIFY(till().addItem(QStringLiteral("7891000100015"), QStringLiteral("1")).added());
    const QList<Till::Item> items = till().items();
    // 2 x 50 = 100. Asking for the text removes nothing; that takes the separate call below.
    QCOMPARE(till().removalText(items.at(0).key),
             QStringLiteral("Remover Item: MAO DE OBRA Total de R$ 100,00 ?"));

    // The list was read before any removal. items.at(1).key still names the right row afterwards,
    // because a key does not shift the way a position does.
    QVERIFY(!till().removeItem(items.at(0).key).refused());
    QCOMPARE(till().header().total, 2.68);
    QVERIFY(!till().removeItem(items.at(1).key).refused());
    // Removing the last item leaves the empty row again.
    QCOMPARE(till().items().size(), 1);
    QVERIFY(till().items().first().code.isNull());
    QCOMPARE(till().header().total, 0.0);
}

// Each case runs on a sale of 2 x 50 = 100. earlier is a discount applied beforehand, and total is
// what the header must hold after the attempt, refused or not.
void TestTill::discountLimit_data() {
    QTest::addColumn<double>("limit");
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<double>("total");

    // 10 % of 100 is 10,00, and the limit itself is still allowed.
    QTest::newRow("at the limit") << 10.0 << QString() << "10,00" << true << 90.0;
    QTest::newRow("a cent above") << 10.0 << QString() << "10,01" << false << 100.0;
    // After the first discount the net total is 90, so 10 % allows 9,00. The new discount replaces
    // the old one: 100 - 9 = 91, not 81.
    QTest::newRow("measured against the net total") << 10.0 << "10,00"
                                                    << "9,00" << true << 91.0;
    // One cent over the 9,00 allowed. The earlier discount of 10 stays, and with it the total of
    // 90.
    QTest::newRow("above the limit on the net total") << 10.0 << "10,00"
                                                      << "9,01" << false << 90.0;
    // No limit set means no discount at all, not a discount of any size.
    QTest::newRow("no limit set") << 0.0 << QString() << "0,01" << false << 100.0;
    // Empty text counts as no discount and takes back the 5 given before.
    QTest::newRow("removing the discount") << 10.0 << "5"
                                           << "" << true << 100.0;
}

void TestTill::discountLimit() {
    QFETCH(double, limit);
    QFETCH(QString, earlier);
    QFETCH(QString, typed);
    QFETCH(bool, allowed);
    QFETCH(double, total);

    // For a limit of 0 nothing is saved, so the till meets the setting as a new database has it.
    if (limit > 0)
        setDiscountLimit(limit);
    till().open();
    QVERIFY(till().addItem(QStringLiteral("20"), QStringLiteral("2")).added());
    if (!earlier.isEmpty())
        QVERIFY(!till().applyDiscount(earlier).refused());
    const Till::Refusal refusal = till().applyDiscount(typed);
    QCOMPARE(refusal.refused(), !allowed);
    if (!allowed)
        QCOMPARE(refusal.message, QString::fromUtf8(DiscountSettings::RefusedMessage));
    QCOMPARE(till().header().total, total);
    // The gross total leaves the discount out, so it stays at 100 in every case.
    QCOMPARE(till().grossTotal(), 100.0);
}

// One value for each way of trying to change a closed sale. A new value needs a row in
// closedSaleRefusesChanges_data() and a case in the switch; without the case, shown stays empty.
enum class Command {
    AddItem,
    RemoveItem,
    Discount,
    Customer,
    Seller,
    Remarks,
    Payment,
    OpenPayment,
    CloseAgain
};
Q_DECLARE_METATYPE(Command)

void TestTill::closedSaleRefusesChanges_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("message");

    // Adding has a message of its own; the other commands share the one for editing.
    QTest::newRow("adding an item") << Command::AddItem << Till::SaleClosedAddMessage;
    QTest::newRow("removing an item") << Command::RemoveItem << Till::SaleClosedEditMessage;
    QTest::newRow("discount") << Command::Discount << Till::SaleClosedEditMessage;
    QTest::newRow("customer") << Command::Customer << Till::SaleClosedEditMessage;
    QTest::newRow("seller") << Command::Seller << Till::SaleClosedEditMessage;
    QTest::newRow("remarks") << Command::Remarks << Till::SaleClosedEditMessage;
    QTest::newRow("form of payment") << Command::Payment << Till::SaleClosedEditMessage;
    // openPayment() sets the amount received to the total. Here that would overwrite the 150 taken
    // with 100.
    QTest::newRow("F6 keeps the amount received")
        << Command::OpenPayment << Till::SaleClosedEditMessage;
    // Closes with 100 where 150 was taken, so a second closing that got through would show in the
    // snapshot.
    QTest::newRow("F11 again") << Command::CloseAgain << Till::SaleClosedEditMessage;
}

void TestTill::closedSaleRefusesChanges() {
    QFETCH(Command, command);
    QFETCH(QString, message);

    // Leaves room for the discount of 1 tried below, so only the closed state can be what refuses
    // it.
    setDiscountLimit(50);
    till().open();
    QVERIFY(till().addItem(QStringLiteral("20"), QStringLiteral("2")).added());
    QVERIFY(till().closeSale(QStringLiteral("150")).closed);
    const qint64 key = till().saleKey();
    // Covers each column of the header and the number of item rows. Where QStringBuilder is
    // enabled, + yields a proxy over temporaries; the spelled-out return type makes the lambda
    // return a real QString.
    const auto snapshot = [&]() -> QString {
        Query query(db(), QStringLiteral("SELECT * FROM \"tbVendas\" WHERE \"Chave\" = :k"));
        query.bind(QStringLiteral("k"), key);
        query.exec();
        query.next();
        QStringList values;
        for (int i = 0; i < query.raw().record().count(); ++i)
            values << query.value(i).toString();
        return values.join(QLatin1Char('|')) + QString::number(itemCount(key));
    };
    const QString before = snapshot();

    // The commands return different types, so each case keeps only the message.
    QString shown;
    switch (command) {
    case Command::AddItem:
        shown = till().addItem(QStringLiteral("20"), QStringLiteral("1")).message;
        break;
    case Command::RemoveItem:
        shown = till().removeItem(till().items().first().key).message;
        break;
    case Command::Discount:
        shown = till().applyDiscount(QStringLiteral("1")).message;
        break;
    case Command::Customer:
        shown = till().takeCustomer({7, QStringLiteral("ANA"), {}, {}, {}}).message;
        break;
    case Command::Seller:
        shown = till().setSeller(QStringLiteral("3")).message;
        break;
    case Command::Remarks:
        shown = till().setRemarks(QStringLiteral("entregar")).message;
        break;
    case Command::Payment:
        shown = till().choosePayment(QStringLiteral("BOLETO")).message;
        break;
    case Command::OpenPayment:
        shown = till().openPayment().message;
        break;
    case Command::CloseAgain:
        shown = till().closeSale(QStringLiteral("100")).message;
        break;
    }
    QCOMPARE(shown, message);
    QCOMPARE(snapshot(), before);
    // The sale still has an item, but a closed sale gives no removal text and so nothing to
    // confirm.
    QCOMPARE(till().removalText(till().items().first().key), QString());
}

// form is an index into Till::paymentForms(). 90 is due in every row, 100 less a discount of 10,
// so change is the amount received less 90.
void TestTill::closing_data() {
    QTest::addColumn<int>("form"); // -1: none chosen
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("change");

    // With no form chosen the sale keeps the DINHEIRO it was opened with.
    QTest::newRow("no form chosen") << -1 << "100,00"
                                    << "DINHEIRO"
                                    << "10,00";
    // Matched by position with change, words and Till::paymentForms(), so an entry inserted in one
    // list has to be inserted in all. The point in "1.000" separates thousands, giving 1000 - 90 =
    // 910, and a currency sign in front is accepted.
    const QStringList received{
        QStringLiteral("90"),    QStringLiteral("100,00"), QStringLiteral("80,00"),
        QStringLiteral("1.000"), QStringLiteral("90,01"),  QStringLiteral("R$ 95"),
        QStringLiteral("89,99"), QStringLiteral("90"),     QStringLiteral("90"),
        QStringLiteral("200"),   QStringLiteral("0,01"),   QStringLiteral("90"),
        QStringLiteral("90,00")};
    // Less than the amount due gives negative change, as in 80 - 90 = -10, and the sale can still
    // be closed.
    const QStringList change{
        QStringLiteral("0,00"),   QStringLiteral("10,00"),  QStringLiteral("-10,00"),
        QStringLiteral("910,00"), QStringLiteral("0,01"),   QStringLiteral("5,00"),
        QStringLiteral("-0,01"),  QStringLiteral("0,00"),   QStringLiteral("0,00"),
        QStringLiteral("110,00"), QStringLiteral("-89,99"), QStringLiteral("0,00"),
        QStringLiteral("0,00")};
    // The words stored in the header. The captions that name the rows come from the forms
    // themselves.
    const QStringList words{QStringLiteral("DINHEIRO"),
                            QStringLiteral("CHEQUE A VISTA"),
                            QStringLiteral("CHEQUE PRE"),
                            QStringLiteral("DEPOSITO"),
                            QStringLiteral("CARTAO CREDITO"),
                            QStringLiteral("CARTAO DEBITO"),
                            QStringLiteral("PARCELADO"),
                            QStringLiteral("BOLETO"),
                            QStringLiteral("PROMISSÓRIA"),
                            QStringLiteral("TICKET"),
                            QStringLiteral("A PRAZO"),
                            QStringLiteral("OUTROS"),
                            QStringLiteral("PIX")};
    const QList<Till::PaymentForm>& forms = Till::paymentForms();
    // Also guards the loop below: a failed comparison returns before at(i) can run past the
    // thirteen entries of these lists.
    QCOMPARE(forms.size(), 13);
    QCOMPARE(forms.last().caption, QStringLiteral("PIX"));
    for (int i = 0; i < forms.size(); ++i)
        QTest::newRow(forms.at(i).caption.toUtf8().constData())
            << i << received.at(i) << words.at(i) << change.at(i);
}

void TestTill::closing() {
    QFETCH(int, form);
    QFETCH(QString, received);
    QFETCH(QString, word);
    QFETCH(QString, change);

    till().open();
    QVERIFY(till().addItem(QStringLiteral("20"), QStringLiteral("2")).added());
    // 10 % of 100 just allows the discount of 10 applied next.
    setDiscountLimit(10);
    QVERIFY(!till().applyDiscount(QStringLiteral("10")).refused());
    QVERIFY(!till().openPayment().refused());
    // Opening the payment proposes the net total as the amount received.
    QCOMPARE(till().header().received, 90.0);
    if (form >= 0)
        QVERIFY(!till().choosePayment(Till::paymentForms().at(form).word).refused());
    // Asked before closing and again afterwards: closing must not change the answer.
    QCOMPARE(till().changeText(received), change);

    // Counted before and after closing, because no form of payment, not even A PRAZO or PARCELADO,
    // may add a row to tbreceber here.
    const int receivables =
        scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbreceber\"")).toInt();
    const Till::CloseResult result = till().closeSale(received);
    QVERIFY(result.closed);
    QVERIFY(result.message.isEmpty());
    // This test stores no row in tbPortaImpressora, so no coupon is asked for.
    // closingNeedsAmount() covers the case with such a row.
    QVERIFY(!result.printCoupon);
    const Till::Header h = till().header();
    QCOMPARE(h.status, QStringLiteral("S"));
    QCOMPARE(h.payment, word);
    QCOMPARE(h.total, 90.0);
    // Both sides are formatted as money, so "1.000" or "R$ 95" as typed can be compared with the
    // stored number.
    QCOMPARE(Till::moneyText(h.received), Till::moneyText(*MoneyParse::parse(received)));
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbreceber\"")).toInt(),
             receivables);
    QCOMPARE(till().changeText(received), change);
    QCOMPARE(till().status().title, Till::TitleClosed);
}

// The sale has no items and nothing is due, yet an amount is still required.
void TestTill::closingNeedsAmount_data() {
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("imprimir");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("printCoupon");

    QTest::newRow("zero") << "0,00"
                          << "S" << Till::NoAmountMessage << false;
    QTest::newRow("empty") << ""
                           << "S" << Till::NoAmountMessage << false;
    // Text that cannot be read as a number gets a message quoting it, not the one for an empty or
    // zero amount.
    QTest::newRow("not a number") << "dez"
                                  << "S" << Products::notANumberMessage(QStringLiteral("dez"))
                                  << false;
    // The first three rows have Imprimir set to S as well, but a sale that did not close asks for
    // no coupon.
    QTest::newRow("automatic coupon") << "5"
                                      << "S" << QString() << true;
    QTest::newRow("no automatic coupon") << "5"
                                         << "N" << QString() << false;
}

void TestTill::closingNeedsAmount() {
    QFETCH(QString, received);
    QFETCH(QString, imprimir);
    QFETCH(QString, message);
    QFETCH(bool, printCoupon);

    db().insertRow(QStringLiteral("tbPortaImpressora"),
                   {{QStringLiteral("Porta"), QStringLiteral("S")},
                    {QStringLiteral("Imprimir"), imprimir},
                    {QStringLiteral("Daruma"), QStringLiteral("E")}});
    till().open();
    const Till::CloseResult result = till().closeSale(received);
    QCOMPARE(result.message, message);
    QCOMPARE(result.closed, message.isEmpty());
    QCOMPARE(result.printCoupon, printCoupon);
    // A refused closing leaves the sale open with status N.
    QCOMPARE(till().header().status, message.isEmpty() ? QStringLiteral("S") : QStringLiteral("N"));
}

// A search takes the number of a sale, not its key; the key shows which row the till is really on.
void TestTill::findingSales() {
    Builders build(db());
    const qint64 closed = build.sale({{QStringLiteral("CodVenda"), 12}}, {{Servico, 1, 50}});
    till().open();
    const qint64 current = till().saleKey();
    QCOMPARE(till().findSale(QStringLiteral("99")).message, Till::NotFoundMessage);
    // A failed search leaves the till on the sale it had.
    QCOMPARE(till().saleKey(), current);
    // Text that is no number counts as not found here, unlike the amount and seller fields, which
    // quote it back.
    QCOMPARE(till().findSale(QStringLiteral("x")).message, Till::NotFoundMessage);

    QVERIFY(!till().findSale(QStringLiteral("12")).refused());
    QCOMPARE(till().saleKey(), closed);
    QCOMPARE(till().status().title, Till::TitleClosed);
    QCOMPARE(till().grossTotal(), 50.0);
    // The sale found is closed, and the till applies that at once: the item is refused and the row
    // count stays at 1.
    QCOMPARE(till().addItem(QStringLiteral("20"), QStringLiteral("1")).message,
             Till::SaleClosedAddMessage);
    QCOMPARE(itemCount(closed), 1);
}

void TestTill::cancellingOpenSale() {
    Builders build(db());
    const qint64 closed = build.sale({{QStringLiteral("CodVenda"), 3}}, {{Servico, 1, 50}});
    till().open();
    const qint64 open = till().saleKey();
    QVERIFY(till().addItem(QStringLiteral("7891000100015"), QStringLiteral("5")).added());
    // An open sale is deleted together with its items and without a password.
    QCOMPARE(till().cancelSale(), Till::CancelResult::DeletedThenLeave);
    QCOMPARE(itemCount(open), 0);
    QVERIFY(saleField(open, QStringLiteral("Chave")).isNull());
    // The till goes back to the sale stored before the deleted one.
    QCOMPARE(till().saleKey(), closed);
    QCOMPARE(till().status().title, Till::TitleClosed);
    // The stock of the deleted items is back.
    QVERIFY(till().newSale().message.isEmpty());
    // All 100 pieces can be sold only if the 5 of the cancelled sale came back; otherwise 95 would
    // be left and this would be refused.
    QVERIFY(till().addItem(QStringLiteral("7891000100015"), QStringLiteral("100")).added());

    QVERIFY(till().closeSale(QStringLiteral("1")).closed);
    // Once closed, the sale is not touched by cancelSale(), which only asks for the password
    // panel. cancelCoupon() does the deleting.
    QCOMPARE(till().cancelSale(), Till::CancelResult::TogglePasswordPanel);
    QCOMPARE(till().header().status, QStringLiteral("S"));
}

void TestTill::cancelCoupon_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");

    // Upper and lower case do not matter when the password is compared.
    QTest::newRow("typed in upper case, stored in lower case") << "CHEFE" << true;
    QTest::newRow("wrong password") << "CHEFF" << false;
    QTest::newRow("empty password") << "" << false;
}

// Cancelling a coupon deletes only the header of a closed sale, where cancelSale() on an open sale
// removes the items too.
void TestTill::cancelCoupon() {
    QFETCH(QString, typed);
    QFETCH(bool, right);

    Builders build(db());
    const qint64 earlier = build.sale({{QStringLiteral("CodVenda"), 1}});
    till().open();
    QVERIFY(till().addItem(QStringLiteral("7891000100015"), QStringLiteral("3")).added());
    QVERIFY(till().closeSale(QStringLiteral("10")).closed);
    // Remembered now, because after a successful cancellation the till is on the earlier sale.
    const qint64 key = till().saleKey();

    const Till::Refusal refusal = till().cancelCoupon(typed);
    QCOMPARE(refusal.message, right ? QString() : Till::WrongSupervisorMessage);
    QCOMPARE(saleField(key, QStringLiteral("Chave")).isNull(), right);
    QCOMPARE(itemCount(key), 1); // the items of a cancelled coupon stay
    QCOMPARE(till().saleKey(), right ? earlier : key);
}

// With the only header gone the till has no sale. Closing must then refuse and must not create a
// header.
void TestTill::nothingToCloseOnceTheOnlySaleIsCancelled() {
    till().open();
    QVERIFY(till().addItem(QStringLiteral("20"), QStringLiteral("1")).added());
    QVERIFY(till().closeSale(QStringLiteral("50")).closed);
    QVERIFY(!till().cancelCoupon(QStringLiteral("CHEFE")).refused());
    QVERIFY(!till().hasSale());

    const Till::CloseResult result = till().closeSale(QStringLiteral("10"));
    QVERIFY(!result.closed);
    QVERIFY(!result.printCoupon);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(), 0);
}

// The result depends on the last header stored: an open sale holds the till back, a closed one
// leads to a question, and no header or no status lets it close at once.
void TestTill::leaving_data() {
    QTest::addColumn<QString>("lastStatus"); // "-" for no header at all
    QTest::addColumn<Till::LeaveResult>("result");

    QTest::newRow("no sale") << "-" << Till::LeaveResult::Close;
    QTest::newRow("sale without status") << "" << Till::LeaveResult::Close;
    QTest::newRow("open sale") << "N" << Till::LeaveResult::OpenSale;
    QTest::newRow("closed sale") << "S" << Till::LeaveResult::Ask;
}

void TestTill::leaving() {
    QFETCH(QString, lastStatus);
    QFETCH(Till::LeaveResult, result);

    Builders build(db());
    const qint64 first = build.sale({{QStringLiteral("CodVenda"), 1}});
    // For "-" the first sale is deleted as well, so the table is empty.
    if (lastStatus != QLatin1String("-"))
        build.sale({{QStringLiteral("CodVenda"), 2}, {QStringLiteral("Finalizada"), lastStatus}});
    else
        Query::run(db(), QStringLiteral("DELETE FROM \"tbVendas\""));
    // Puts the till on the older sale first, so leave() cannot pass by judging the sale on screen.
    // With an empty table the search is bound to fail, and that is accepted.
    QVERIFY(!till().findSale(QStringLiteral("1")).refused() || lastStatus == QLatin1String("-"));
    QCOMPARE(till().leave(), result);
    // leave() also moved the till away from the older sale.
    if (lastStatus != QLatin1String("-"))
        QVERIFY(till().saleKey() != first);
}

void TestTill::customerPanel() {
    Builders build(db());
    build.customer({{QStringLiteral("Codigo"), 42},
                    {QStringLiteral("Nome"), QStringLiteral("JOÃO DA SILVA")}});
    till().open();
    QCOMPARE(till().customerByCode(QStringLiteral("41")), Till::CustomerResult::NotFound);
    // A code that is not found leaves the customer name empty.
    QVERIFY(till().header().customerName.isEmpty());
    QCOMPARE(till().customerByCode(QStringLiteral("42")), Till::CustomerResult::Found);
    QVERIFY(!till().setSeller(QStringLiteral("7")).refused());
    // Refused, and the seller set just before stays: the header still holds 7 below.
    QCOMPARE(till().setSeller(QStringLiteral("sete")).message,
             (Products::notANumberMessage(QStringLiteral("sete"))));
    till().confirmCustomer();
    Till::Header h = till().header();
    QCOMPARE(h.customerName, QStringLiteral("JOÃO DA SILVA"));
    QCOMPARE(h.customerCode.toDouble(), 42.0);
    QCOMPARE(h.sellerCode.toDouble(), 7.0);

    QVERIFY(till().closeSale(QStringLiteral("1")).closed);
    QVERIFY(!till().newSale().refused());
    // The new sale has no customer yet, so confirming fills in the general consumer with code 0.
    till().confirmCustomer();
    h = till().header();
    QCOMPARE(h.customerName, Till::Consumer);
    QCOMPARE(h.customerCode.toDouble(), 0.0);
    QVERIFY(!h.customerCode.isNull());
}

// lineTotal is the text of a single line. gross, storedDiscount and total are the amounts for the
// whole sale, compared digit by digit through exactly().
void TestTill::amountsToTheCent_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("lineTotal");
    QTest::addColumn<double>("gross");
    QTest::addColumn<double>("storedDiscount");
    QTest::addColumn<double>("total");

    // 0,5 × 0,99 is 0,495: each line shows 0,50, and so must their sum.
    QTest::newRow("three lines of 0,495") << 0.99 << "0,5" << 3 << ""
                                          << "0,50" << 1.5 << 0.0 << 1.5;
    // Three lines of 3,33 make 9,99; the cent missing from 10,00 is not made up.
    QTest::newRow("a third of a kilo") << 10.0 << "0,333" << 3 << ""
                                       << "3,33" << 9.99 << 0.0 << 9.99;
    // 0,1 + 0,1 + 0,1 is 0,30000000000000004 in binary.
    QTest::newRow("a sum with binary noise") << 0.1 << "1" << 3 << ""
                                             << "0,10" << 0.3 << 0.0 << 0.3;
    // The discount is rounded before it is taken off: 0,105 becomes 0,11, and 1,50 - 0,11 = 1,39.
    QTest::newRow("the discount is rounded too") << 0.99 << "0,5" << 3 << "0,105"
                                                 << "0,50" << 1.5 << 0.11 << 1.39;
    // Half a cent is rounded up to 0,01, so 0,50 becomes 0,49.
    QTest::newRow("half a cent off is a cent off") << 0.99 << "0,5" << 1 << "0,005"
                                                   << "0,50" << 0.5 << 0.01 << 0.49;
}

// Follows the same amounts from the text of the line through the items, the header and the stored
// columns to the printed coupon, where each has to be the same to the cent.
void TestTill::amountsToTheCent() {
    QFETCH(double, price);
    QFETCH(QString, quantity);
    QFETCH(int, lines);
    QFETCH(QString, discount);
    QFETCH(QString, lineTotal);
    QFETCH(double, gross);
    QFETCH(double, storedDiscount);
    QFETCH(double, total);

    constexpr double Code = 777;
    Builders(db()).product(Code, {{QStringLiteral("Descricao"), QStringLiteral("BALA")},
                                  {QStringLiteral("Valor"), price},
                                  {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    // Far above the discounts in the rows, so the limit never gets in the way of the rounding.
    setDiscountLimit(50);
    till().open();
    const qint64 key = till().saleKey();
    for (int i = 0; i < lines; ++i) {
        const Till::AddResult added = till().addItem(QStringLiteral("777"), quantity);
        QVERIFY(added.added());
        QCOMPARE(added.itemTotalText, lineTotal);
    }
    if (!discount.isEmpty())
        QVERIFY(!till().applyDiscount(discount).refused());

    for (const Till::Item& item : till().items())
        QCOMPARE(Till::moneyText(item.total()), lineTotal);
    QCOMPARE(exactly(till().grossTotal()), exactly(gross));
    // Stored exactly in cents: the same double as the amount written in decimals.
    QCOMPARE(exactly(saleField(key, QStringLiteral("VrVenda")).toDouble()), exactly(total));
    QCOMPARE(exactly(saleField(key, QStringLiteral("VLDesconto")).toDouble()),
             exactly(storedDiscount));
    QCOMPARE(exactly(till().header().total), exactly(total));

    QVERIFY(till().openPayment().message.isEmpty());
    // The amount received that openPayment() proposes is stored to the cent as well.
    QCOMPARE(exactly(saleField(key, QStringLiteral("VrRecebido")).toDouble()), exactly(total));
    // The amount typed at closing is rounded too: 10,004 is stored as 10, and the total stays as
    // it was.
    QVERIFY(till().closeSale(QStringLiteral("10,004")).closed);
    QCOMPARE(exactly(saleField(key, QStringLiteral("VrRecebido")).toDouble()), exactly(10.0));
    QCOMPARE(exactly(saleField(key, QStringLiteral("VrVenda")).toDouble()), exactly(total));

    // The coupon prints what the screen showed and the database holds.
    std::optional<SaleCoupon::Input> input = SaleCoupon::read(db(), key);
    // read() may come back empty, so this stops the test before the value is dereferenced.
    QVERIFY(input);
    const QByteArray coupon = SaleCoupon::document(*input).bytes();
    // The captions have to match the coupon byte for byte, dots and spaces included. Naming
    // QByteArray as the return type avoids handing out a proxy over temporaries where
    // QStringBuilder is enabled.
    const auto line = [](const char* caption, double amount) -> QByteArray {
        return QByteArray(caption) + NumberFormat::money(amount).toLatin1() + "\r\n";
    };
    const QByteArray itemLine = QByteArray("R$ ") + NumberFormat::money(price).toLatin1() +
                                "  R$ " + lineTotal.toLatin1() + "\r\n";
    // Equal items are not merged on the coupon, so the same line must appear once for each item
    // added.
    QCOMPARE(coupon.count(itemLine), lines);
    QVERIFY(coupon.contains(line("SUB-TOTAL R$.....:         R$ ", gross)));
    QVERIFY(coupon.contains(line("DESCONTO.........:         R$ ", storedDiscount)));
    QVERIFY(coupon.contains(line("TOTAL A PAGAR....:         R$ ", total)));
}

// Chooses which command the typed amount goes to: addItem() or applyDiscount().
enum class Entry { Quantity, Discount };
Q_DECLARE_METATYPE(Entry)

void TestTill::refusedAmountsWriteNothing_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("negative quantity") << Entry::Quantity << "-3" << Till::InvalidQuantityMessage;
    // Fractions are let through by the stock check, so this row shows that the sign is tested
    // apart from the stock.
    QTest::newRow("negative fraction") << Entry::Quantity << "-0,5" << Till::InvalidQuantityMessage;
    QTest::newRow("zero quantity") << Entry::Quantity << "0" << Till::InvalidQuantityMessage;
    QTest::newRow("zero with decimals")
        << Entry::Quantity << "0,00" << Till::InvalidQuantityMessage;
    QTest::newRow("negative discount")
        << Entry::Discount << "-50" << SaleAmounts::NegativeDiscountMessage;
    QTest::newRow("a cent below zero")
        << Entry::Discount << "-0,01" << SaleAmounts::NegativeDiscountMessage;
}

void TestTill::refusedAmountsWriteNothing() {
    QFETCH(Entry, entry);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    // Without a limit every discount would be refused for that reason; with one, the sign is what
    // gets it refused.
    setDiscountLimit(10);
    till().open();
    QVERIFY(till().addItem(QStringLiteral("7891000100015"), QStringLiteral("2")).added());
    // Taken with a real item in the sale, so a changed total, date or row would show up.
    const QString before = salesSnapshot();
    // A negative quantity that got through would raise the balance, so the stock is compared as
    // well.
    const double balance = StockBalance(db()).tillBalance(Martelo);

    QString shown;
    if (entry == Entry::Quantity) {
        const Till::AddResult result = till().addItem(QStringLiteral("7891000100015"), typed);
        QVERIFY(!result.added());
        // The product was found before its quantity was refused, so the title names it.
        QCOMPARE(result.title, QStringLiteral("MARTELO"));
        shown = result.message;
    } else {
        shown = till().applyDiscount(typed).message;
    }
    QCOMPARE(shown, message);
    QCOMPARE(salesSnapshot(), before);
    QCOMPARE(StockBalance(db()).tillBalance(Martelo), balance);
    // Still 2 x 2,68, the item added before the refusal.
    QCOMPARE(till().header().total, 5.36);
}

void TestTill::changeOnceAnAmountIsTyped_data() {
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("change");

    // While nothing or zero is entered the change reads 0,00 and not -13,50. From the first real
    // amount on it is the amount less the total: 10 - 13,50 = -3,50.
    QTest::newRow("nothing typed") << ""
                                   << "0,00";
    QTest::newRow("the amount reset to zero") << "0,00"
                                              << "0,00";
    QTest::newRow("less than the total") << "10"
                                         << "-3,50";
    QTest::newRow("more than the total") << "20"
                                         << "6,50";
}

void TestTill::changeOnceAnAmountIsTyped() {
    QFETCH(QString, received);
    QFETCH(QString, change);

    till().open();
    QVERIFY(till().addItem(QStringLiteral("20"), QStringLiteral("0,27")).added());
    // 0,27 x 50 = 13,50, the amount the expected changes are worked out from.
    QCOMPARE(till().header().total, 13.5);
    QCOMPARE(till().changeText(received), change);
}

void TestTill::saleTitleAfterAMessage() {
    till().open();
    QCOMPARE(till().saleTitle(), Till::TitleFree);
    QVERIFY(till().addItem(QStringLiteral("20"), QStringLiteral("1")).added());
    QVERIFY(till().addItem(QStringLiteral("7891000100015"), QStringLiteral("1")).added());
    // This refusal has a title of its own in the result, but saleTitle() must go on naming the
    // last item really in the sale.
    QVERIFY(!till().addItem(QStringLiteral("999"), QStringLiteral("1")).added());
    QCOMPARE(till().saleTitle(), QStringLiteral("MARTELO"));
    // With the last line removed, the title goes back to the item before it.
    QVERIFY(!till().removeItem(till().items().last().key).refused());
    QCOMPARE(till().saleTitle(), QStringLiteral("MAO DE OBRA"));
}

// Starts a QCoreApplication only, which is enough because no test here uses a window. The moc file
// is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTill)
#include "tst_till.moc"
