/*
 * Pins down how a product's stock balance follows from its stock entries and the items of sales
 * and orders, and checks that a refresh of one product or of the whole table stores that same
 * figure. The table-driven tests describe a small Shop, which build() writes to a fresh database
 * before StockBalance is asked for its results. Two more tests use a large pseudo-random shop from
 * generateShop(), one comparing the full refresh with the single-product rule and one cancelling
 * it partway. Products start with a marker balance, so a row that was not written can be told from
 * one that was.
 */
#include <QTest>

#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"
#include "products/core/stockbalance.h"
#include "support/builders.h"
#include "support/testdatabase.h"

#include <bit>
#include <cmath>
#include <memory>
#include <random>

namespace {

// A document that moves stock out: a till sale, a service order or a quote.
struct Document {
    enum Kind { Sale, Order, Quote };
    Kind kind = Sale;
    QList<Builders::Item> items;
    // build() first writes such a document in full and then deletes its header row by key.
    bool deleted = false;
    QVariantMap header;
};

// Entries are a list of pairs and not a map, because one code may come in several times and the
// order of the additions can change the last bits of the sum.
struct Shop {
    QList<QPair<double, double>> entries; // product code, quantity
    QList<Document> documents;
};

// The flag defaults to "S", the value that makes an item count; a test passes "N", "s" or a null
// string to get an item that must not count.
Builders::Item item(double code, double quantity, const QString& monitored = QStringLiteral("S")) {
    Builders::Item i;
    i.productCode = code;
    i.quantity = quantity;
    i.unitPrice = 2.5;
    i.monitored = monitored;
    return i;
}

Document sale(const QList<Builders::Item>& items, const QVariantMap& header = {}) {
    return {Document::Sale, items, false, header};
}

Document order(const QList<Builders::Item>& items, const QVariantMap& header = {}) {
    return {Document::Order, items, false, header};
}

Document quote(const QList<Builders::Item>& items) {
    return {Document::Quote, items, false, {}};
}

// Takes its argument by value, so it can wrap a temporary from sale() or order() and leave a named
// document unchanged.
Document deleted(Document document) {
    document.deleted = true;
    return document;
}

// Doubles compared exactly: QCOMPARE would forgive the last bits.
bool sameBits(double a, double b) {
    // Stricter than == on zeros: 0.0 and -0.0 differ in the sign bit, so a case that expects 0.0
    // fails on a negative zero.
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Seventeen significant digits tell any two different finite doubles apart, so a failure in the
// last bit is visible in the message.
QByteArray describe(double a, double b) {
    return QByteArray::number(a, 'g', 17) + " != " + QByteArray::number(b, 'g', 17);
}

// Thirteen digits stay well below 2^53, so a double holds the code exactly.
constexpr double Code = 7891234567895.0;
// Differs from Code only in the last digit, which a 32-bit float could not tell apart.
constexpr double Neighbour = 7891234567894.0;
// Marker for a balance that no refresh has written. It is exact in binary, so it can come back
// from the database and still compare equal.
constexpr double Untouched = -12345.25;

} // namespace

// Lets QTest carry a Shop in a data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Shop)

class TestStockBalance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rule_data();
    void rule();
    void refreshOfOneProductWritesOnlyThatProduct();
    void refreshOfAllStoresThePerProductRuleBitForBit();
    void cancelledRefreshLeavesEveryBalanceUntouched_data();
    void cancelledRefreshLeavesEveryBalanceUntouched();

private:
    // Valid only between init() and cleanup(), while m_test holds a database.
    Database& db() { return m_test->db(); }
    void build(const Shop& shop);
    double stored(double code);
    QList<double> storedInTableOrder();
    // A few hundred products with entries, sales, orders, quotes, deleted headers and
    // fractional quantities, the same every run.
    QList<double> generateShop(unsigned variant);

    // Must be declared before m_builders, which is constructed on this database and so has to be
    // destroyed first.
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Builders> m_builders;
};

void TestStockBalance::init() {
    m_test = std::make_unique<TestDatabase>();
    m_builders = std::make_unique<Builders>(db());
}

// Releases in the reverse order of init(), so the builders are gone before their database.
void TestStockBalance::cleanup() {
    m_builders.reset();
    m_test.reset();
}

// Writes the entries first and then the documents in list order. It does not ask for any product
// row, so a test adds the products it needs beforehand.
void TestStockBalance::build(const Shop& shop) {
    for (const auto& [code, quantity] : shop.entries)
        m_builders->stockEntry(code, quantity);
    for (const Document& document : shop.documents) {
        if (document.kind == Document::Sale) {
            const qint64 key = m_builders->sale(document.header, document.items);
            if (document.deleted)
                Query::run(db(), QStringLiteral("DELETE FROM \"tbVendas\" WHERE \"Chave\" = :k"),
                           {{QStringLiteral("k"), key}});
        } else {
            // A copy, because the document is const. OsOc is inserted last and so replaces a value
            // given by the test; quotes and orders go through the same builder and differ only in
            // this field, "OC" against "PV".
            QVariantMap header = document.header;
            header.insert(QStringLiteral("OsOc"), document.kind == Document::Quote
                                                      ? QStringLiteral("OC")
                                                      : QStringLiteral("PV"));
            const qint64 key = m_builders->serviceOrder(header, document.items);
            if (document.deleted)
                Query::run(db(),
                           QStringLiteral("DELETE FROM \"TOrdemServico\" WHERE \"Chave\" = :k"),
                           {{QStringLiteral("k"), key}});
        }
    }
}

// Reads the column with plain SQL rather than through StockBalance, so it shows what was really
// written. A null balance reads as 0.0.
double TestStockBalance::stored(double code) {
    const QVariant value =
        Query::scalar(db(),
                      QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" WHERE "
                                     "\"Codigo\" = :c"),
                      {{QStringLiteral("c"), code}});
    return value.toDouble();
}

// Includes the product without a code, which stored() cannot look up. Ordering by rowid lets two
// readings be compared position by position.
QList<double> TestStockBalance::storedInTableOrder() {
    Query query(db(), QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" ORDER BY rowid"));
    query.exec();
    QList<double> values;
    while (query.next())
        values.append(query.value(0).toDouble());
    return values;
}

// The balance is the entries minus the monitored items of sales and orders; the till balance
// leaves the orders out. With 10 in stock, three sales of 1 and one order of 1, that gives 6 and
// 7.
void TestStockBalance::rule_data() {
    QTest::addColumn<Shop>("shop");
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("tillBalance");

    QTest::newRow("entries only") << Shop{{{Code, 10}, {Code, 2}}, {}} << 12.0 << 12.0;
    QTest::newRow("three sales and one order")
        << Shop{{{Code, 10}},
                {sale({item(Code, 1)}), sale({item(Code, 1)}), sale({item(Code, 1)}),
                 order({item(Code, 1)})}}
        << 6.0 << 7.0;
    // A sale with Finalizada "N" is already deducted: 10 - 2 = 8.
    QTest::newRow("open sale counts")
        << Shop{{{Code, 10}},
                {sale({item(Code, 2)}, {{QStringLiteral("Finalizada"), QStringLiteral("N")}})}}
        << 8.0 << 8.0;
    // Cancelling does not give the goods back: 10 - 4 = 6, while the till, which skips orders,
    // still shows 10.
    QTest::newRow("cancelled order counts")
        << Shop{{{Code, 10}},
                {order({item(Code, 4)},
                       {{QStringLiteral("Andamento"), QStringLiteral("CANCELADO")}})}}
        << 6.0 << 10.0;
    QTest::newRow("quote never counts")
        << Shop{{{Code, 5}}, {quote({item(Code, 2)}), quote({item(Code, 1)})}} << 5.0 << 5.0;
    // The flag must be exactly "S". "N", a null flag and a lower-case "s" are all passed over, so
    // the 5 stays whole.
    QTest::newRow("items not monitored do not count")
        << Shop{{{Code, 5}},
                {sale({item(Code, 1, QStringLiteral("N")), item(Code, 1, QString())}),
                 order({item(Code, 2, QStringLiteral("N")), item(Code, 3, QStringLiteral("s"))})}}
        << 5.0 << 5.0;
    // Items keep the flag they were recorded with: the sale made while it was goods counts.
    QTest::newRow("product switched to service later")
        << Shop{{{Code, 10}},
                {sale({item(Code, 2)}), sale({item(Code, 3, QStringLiteral("N"))}),
                 order({item(Code, 1, QStringLiteral("N"))})}}
        << 8.0 << 8.0;
    QTest::newRow("items of a deleted sale do not count")
        << Shop{{{Code, 5}}, {deleted(sale({item(Code, 2)})), sale({item(Code, 1)})}} << 4.0 << 4.0;
    QTest::newRow("items of a deleted order do not count")
        << Shop{{{Code, 5}}, {deleted(order({item(Code, 2)})), order({item(Code, 1)})}} << 4.0
        << 5.0;
    // The expected value is a tiny positive number, about 5.55e-17, and not zero. It depends on
    // adding the entries first and then subtracting the sale.
    QTest::newRow("fractional quantities are not rounded")
        << Shop{{{Code, 0.1}, {Code, 0.2}}, {sale({item(Code, 0.3)})}} << (0.1 + 0.2) - 0.3
        << (0.1 + 0.2) - 0.3;
    QTest::newRow("fractional sum of entries")
        << Shop{{{Code, 0.1}, {Code, 0.2}, {Code, 0.7}}, {}} << 0.1 + 0.2 + 0.7 << 0.1 + 0.2 + 0.7;
    QTest::newRow("selling beyond the balance goes negative")
        << Shop{{{Code, 1}}, {sale({item(Code, 2.5)}), order({item(Code, 1)})}} << -2.5 << -1.5;
    // Only the 4 in and 1 out of Code may count, giving 3. Floats of this size lie 524288 apart,
    // so a comparison in that type would mix in the neighbour's 100, 7 and 9.
    QTest::newRow("13-digit code compared as a number")
        << Shop{{{Code, 4}, {Neighbour, 100}},
                {sale({item(Neighbour, 7), item(Code, 1)}), order({item(Neighbour, 9)})}}
        << 3.0 << 3.0;
    // The product exists but has no movement of its own, so the result must be a positive zero and
    // not null or the neighbour's 2.
    QTest::newRow("no rows") << Shop{{{Neighbour, 3}}, {sale({item(Neighbour, 1)})}} << 0.0 << 0.0;
    QTest::newRow("till ignores orders")
        << Shop{{{Code, 5}}, {sale({item(Code, 2)}), order({item(Code, 2)})}} << 1.0 << 3.0;
}

// Puts each shop through the two read functions, the single refresh and the full refresh, which
// must agree to the last bit.
void TestStockBalance::rule() {
    QFETCH(Shop, shop);
    QFETCH(double, balance);
    QFETCH(double, tillBalance);
    m_builders->product(Code, {{QStringLiteral("Estoque"), Untouched}});
    build(shop);
    const StockBalance stock(db());

    QVERIFY2(sameBits(stock.balance(Code), balance), describe(stock.balance(Code), balance));
    QVERIFY2(sameBits(stock.tillBalance(Code), tillBalance),
             describe(stock.tillBalance(Code), tillBalance));

    // The single refresh both returns the balance and stores it, so the two are checked apart.
    QVERIFY(sameBits(stock.atualizaEstoque(Code), balance));
    QVERIFY2(sameBits(stored(Code), balance), describe(stored(Code), balance));

    // Puts the marker back. Otherwise the value left by atualizaEstoque() would let a full refresh
    // that wrote nothing pass.
    Query::run(db(), QStringLiteral("UPDATE \"tbProdutos\" SET \"Estoque\" = :u"),
               {{QStringLiteral("u"), Untouched}});
    QVERIFY(stock.whileAtualiza());
    QVERIFY2(sameBits(stored(Code), balance), describe(stored(Code), balance));
}

// Code has an entry of 3 that was never refreshed, so a refresh that strayed beyond Neighbour
// would replace its marker with 3.
void TestStockBalance::refreshOfOneProductWritesOnlyThatProduct() {
    m_builders->product(Code, {{QStringLiteral("Estoque"), Untouched}});
    m_builders->product(Neighbour, {{QStringLiteral("Estoque"), Untouched}});
    build({{{Code, 3}, {Neighbour, 8}}, {sale({item(Neighbour, 1)})}});

    QCOMPARE(StockBalance(db()).atualizaEstoque(Neighbour), 7.0);
    QCOMPARE(stored(Neighbour), 7.0);
    QCOMPARE(stored(Code), Untouched);
}

// Returns the codes of the 300 products, without the blank record. The variant seeds the
// generator, so the two tests that call this get different shops.
QList<double> TestStockBalance::generateShop(unsigned variant) {
    // One transaction around all the inserts saves a commit for each of the many small writes.
    Transaction transaction(db());
    std::mt19937 random(variant);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    // Tenths and a few odd fractions, so that the order of the additions shows in the last bits.
    const auto quantity = [&] {
        static const double Odd[] = {0.1, 0.2, 0.3, 0.7, 1.1, 2.35, 0.05};
        // Four times in ten one of the odd fractions; otherwise 1 to 30, whole or divided by ten,
        // so 7 becomes 7.0 or 0.7.
        return chance(40) ? Odd[random() % std::size(Odd)]
                          : static_cast<double>(1 + random() % 30) / (chance(50) ? 10.0 : 1.0);
    };

    QList<double> codes;
    for (int i = 0; i < 300; ++i) {
        // Every third code has 13 digits and the others are small: 7890000000000, 2, 3,
        // 7890000000033 and so on. Table order is therefore not code order.
        const double code = i % 3 == 0 ? 7890000000000.0 + i * 11 : 1.0 + i;
        codes.append(code);
        m_builders->product(code, {{QStringLiteral("Estoque"), Untouched}});
    }
    // A blank record left in the table, without a code.
    db().insertRow(QStringLiteral("tbProdutos"),
                   {{QStringLiteral("Descricao"), QStringLiteral("EM BRANCO")},
                    {QStringLiteral("Estoque"), Untouched}});
    // Rows of a code that no product has.
    const double unknown = 9999999999999.0;

    // About three picks in a hundred give the unknown code, whose rows must not upset the balances
    // of real products.
    const auto someCode = [&] {
        return chance(3) ? unknown : codes[static_cast<int>(random() % codes.size())];
    };
    const auto someItems = [&] {
        QList<Builders::Item> items;
        const int count = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i)
            items.append(item(someCode(), quantity(),
                              chance(85)   ? QStringLiteral("S")
                              : chance(50) ? QStringLiteral("N")
                                           : QString()));
        return items;
    };

    QList<qint64> sales;
    QList<qint64> orders;
    // Roughly 30 steps in 100 add an entry, 30 a sale, 15 an order or quote, 15 a late item, and 5
    // each delete a sale or an order. A step that needs a sale when there is none falls through to
    // deleting an order, or does nothing if there is none either.
    for (int step = 0; step < 1500; ++step) {
        const int what = static_cast<int>(random() % 100);
        if (what < 30) {
            m_builders->stockEntry(someCode(), quantity());
        } else if (what < 60) {
            sales.append(m_builders->sale({}, someItems()));
        } else if (what < 75) {
            orders.append(m_builders->serviceOrder(
                {{QStringLiteral("OsOc"),
                  chance(30) ? QStringLiteral("OC") : QStringLiteral("PV")}},
                someItems()));
        } else if (what < 90 && !sales.isEmpty()) {
            // An item added later to an earlier sale: its key is out of its header's order.
            const Builders::Item later = someItems().first();
            db().insertRow(QStringLiteral("tbItems"),
                           {{QStringLiteral("Link"), sales[random() % sales.size()]},
                            {QStringLiteral("CodBarra"), later.productCode},
                            {QStringLiteral("Qtd"), later.quantity},
                            {QStringLiteral("ValorUni"), later.unitPrice},
                            {QStringLiteral("Monitorar"), later.monitored}});
        } else if (what < 95 && !sales.isEmpty()) {
            // takeAt() also drops the key from the list, so a deleted sale is not deleted again
            // and gets no late item.
            Query::run(db(), QStringLiteral("DELETE FROM \"tbVendas\" WHERE \"Chave\" = :k"),
                       {{QStringLiteral("k"), sales.takeAt(random() % sales.size())}});
        } else if (!orders.isEmpty()) {
            Query::run(db(), QStringLiteral("DELETE FROM \"TOrdemServico\" WHERE \"Chave\" = :k"),
                       {{QStringLiteral("k"), orders.takeAt(random() % orders.size())}});
        }
    }
    transaction.commit();
    return codes;
}

// Uses balance() as the reference, since rule() has already tied it to worked figures, and
// compares it with what the full refresh stored for every generated product.
void TestStockBalance::refreshOfAllStoresThePerProductRuleBitForBit() {
    const QList<double> codes = generateShop(2026);
    const StockBalance stock(db());
    int calls = 0;
    bool forward = true;
    int lastDone = 0;
    int lastTotal = 0;
    QVERIFY(stock.whileAtualiza([&](int done, int total) {
        ++calls;
        forward = forward && done >= lastDone;
        lastDone = done;
        lastTotal = total;
        return true;
    }));
    QVERIFY(calls > 1);
    QVERIFY(forward);
    // The 300 coded products and the blank record make 301 steps.
    QCOMPARE(lastTotal, static_cast<int>(codes.size()) + 1);
    QCOMPARE(lastDone, lastTotal);

    int fractional = 0;
    int negative = 0;
    for (double code : codes) {
        const double expected = stock.balance(code);
        QVERIFY2(
            sameBits(stored(code), expected),
            QByteArray(QByteArray::number(code, 'f', 0) + ": " + describe(stored(code), expected)));
        // Counts balances that are not the double nearest to a two-decimal number.
        // 0.30000000000000004 rounds to 0.3 and is counted; a plain 0.3 is not.
        fractional += expected != std::round(expected * 100) / 100 ? 1 : 0;
        negative += expected < 0 ? 1 : 0;
    }
    // The shop must exercise the cases that a careless sum gets wrong.
    QVERIFY(fractional > 10);
    QVERIFY(negative > 10);
    // The product without a code is refreshed too: its marker gives way to zero.
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" WHERE "
                                                "\"Codigo\" IS NULL"))
                 .toDouble(),
             0.0);
}

void TestStockBalance::cancelledRefreshLeavesEveryBalanceUntouched_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("before any product is written") << 0;
    QTest::newRow("midway") << 150;
    // 301 is the full count, 300 products and the blank record, so the cancel arrives when the
    // work is reported as finished and must still undo it.
    QTest::newRow("at the last product") << 301;
}

void TestStockBalance::cancelledRefreshLeavesEveryBalanceUntouched() {
    QFETCH(int, cancelAt);
    generateShop(7);
    const QList<double> before = storedInTableOrder();
    int reached = -1;
    // Returning false from the callback asks for the cancel, and whileAtualiza() must then return
    // false itself.
    QVERIFY(!StockBalance(db()).whileAtualiza([&](int done, int) {
        reached = done;
        return done < cancelAt;
    }));
    // Shows that the refresh really got as far as the cancel point, so the unchanged balances are
    // not due to an early stop.
    QVERIFY(reached >= cancelAt);
    QCOMPARE(storedInTableOrder(), before);
}

// Runs on a core application without a GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestStockBalance)
#include "tst_stockbalance.moc"
