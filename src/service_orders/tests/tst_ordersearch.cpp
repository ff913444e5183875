/*
 * Runs the order search and the lookup of earlier services against a test database that is rebuilt
 * for every test and every data row. Tests add orders through the order() helper or through
 * Builders, then drive OrderSearch keystroke by keystroke or call PreviousServices directly. They
 * compare the numbers reported to the follower, the records left in view and the totals. The
 * checks on accepted text and on refusals are plain calls that need no stored orders.
 */
#include <QTest>

#include "data/cursor.h"
#include "service_orders/core/ordersearch.h"
#include "service_orders/core/previousservices.h"
#include "support/builders.h"
#include "support/testdatabase.h"

#include <memory>

class TestOrderSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void searchPanel_data();
    void searchPanel();
    void numberBoxTakesDigitsOnly();
    void typedTextIsAValue();
    void previousServices_data();
    void previousServices();
    void previousLines();
    void refusals();

private:
    // Usable only between init() and cleanup(), because m_test is null outside them.
    Database& db() { return m_test->db(); }
    // The defaults make an order of type PV for customer 1, dated 5 January 2026, so a test spells
    // out only the fields it depends on.
    qint64 order(double number, const QString& name, const QString& serial,
                 const QDate& date = QDate(2026, 1, 5), const QString& type = QStringLiteral("PV"),
                 double customer = 1) {
        return Builders(db()).serviceOrder({{QStringLiteral("Codigo"), number},
                                            {QStringLiteral("NomeCliente"), name},
                                            {QStringLiteral("NumSerie"), serial},
                                            {QStringLiteral("Data"), date},
                                            {QStringLiteral("OsOc"), type},
                                            {QStringLiteral("CodCliente"), customer}});
    }

    std::unique_ptr<TestDatabase> m_test;
};

void TestOrderSearch::init() {
    m_test = std::make_unique<TestDatabase>();
}

// Destroys the old database before the next init(); the assignment there would otherwise build the
// new one while the old still existed.
void TestOrderSearch::cleanup() {
    m_test.reset();
}

// Qt Test fills this table before init() runs, so rows can hold plain values only and must not
// touch db().
void TestOrderSearch::searchPanel_data() {
    QTest::addColumn<OrderSearch::Mode>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("followed"); // the number the screen moved to last
    QTest::addColumn<int>("inView");
    // Number and serial searches move without narrowing, so all 4 orders stay in view. Name
    // searches also filter: "MARIA" leaves orders 11 and 13, and moves to 11.
    QTest::newRow("number 12") << OrderSearch::Mode::Number << "12" << 12.0 << 4;
    QTest::newRow("upper-case name prefix") << OrderSearch::Mode::Name << "MARIA" << 11.0 << 2;
    QTest::newRow("lower-case name finds, then filters out")
        << OrderSearch::Mode::Name << "maria" << 11.0 << 0;
    QTest::newRow("serial prefix") << OrderSearch::Mode::Serial << "SN-B" << 12.0 << 4;
}

void TestOrderSearch::searchPanel() {
    QFETCH(OrderSearch::Mode, mode);
    QFETCH(QString, text);
    QFETCH(double, followed);
    QFETCH(int, inView);
    order(10, QStringLiteral("JOÃO"), QStringLiteral("SN-A1"));
    order(11, QStringLiteral("MARIA SILVA"), QStringLiteral("SN-A2"));
    order(12, QStringLiteral("JOSÉ"), QStringLiteral("SN-B1"));
    order(13, QStringLiteral("MARIANA"), QStringLiteral("SN-C1"));
    OrderSearch search(db());
    QList<double> moves;
    // Set before choose(), which already reports a move that the next check reads.
    search.setFollower([&](double number) { moves << number; });
    search.choose(mode);
    QCOMPARE(moves.last(), 13.0); // choosing a mode goes to the last order
    // Drops the move made by choose(), so the checks below see only moves caused by typing.
    moves.clear();
    // Feeds each longer prefix in turn, "1" then "12", as a text box would while someone types.
    for (int i = 1; i <= text.size(); ++i)
        search.typed(text.left(i));
    QVERIFY(!moves.isEmpty());
    QCOMPARE(moves.last(), followed);
    QCOMPARE(search.orders().recordCount(), inView);
}

void TestOrderSearch::numberBoxTakesDigitsOnly() {
    QVERIFY(OrderSearch::acceptsText(OrderSearch::Mode::Number, QStringLiteral("0123")));
    QVERIFY(!OrderSearch::acceptsText(OrderSearch::Mode::Number, QStringLiteral("12a")));
    QVERIFY(OrderSearch::acceptsText(OrderSearch::Mode::Name, QStringLiteral("12a")));
}

void TestOrderSearch::typedTextIsAValue() {
    order(1, QStringLiteral("ANA"), QStringLiteral("X"));
    order(2, QStringLiteral("A' OR '1'='1"), QStringLiteral("Y"));
    OrderSearch search(db());
    search.choose(OrderSearch::Mode::Name);
    // The quote must be matched literally: only order 2 starts with this text.
    search.typed(QStringLiteral("A' OR"));
    QCOMPARE(search.orders().recordCount(), 1);
    QCOMPARE(search.orders().value(QStringLiteral("Codigo")).toDouble(), 2.0);
    // Taken as a wildcard, this would bring back both orders; as plain text it starts neither
    // name.
    search.typed(QStringLiteral("%"));
    QCOMPARE(search.orders().recordCount(), 0);
}

void TestOrderSearch::previousServices_data() {
    QTest::addColumn<bool>("bySerial");
    QTest::addColumn<QList<double>>("numbers");
    QTest::newRow("customer: orders before today, newest first") << false << QList<double>{3, 1, 2};
    QTest::newRow("serial across customers") << true << QList<double>{6, 1};
}

void TestOrderSearch::previousServices() {
    QFETCH(bool, bySerial);
    QFETCH(QList<double>, numbers);
    // The cut-off is exclusive: order 3, dated the day before, is found, while order 5, dated the
    // same day, is not.
    const QDate today(2026, 12, 18);
    order(1, QStringLiteral("ANA"), QStringLiteral("SN1"), QDate(2026, 6, 1));
    order(2, QStringLiteral("ANA"), QStringLiteral("SN2"), QDate(2026, 3, 1));
    order(3, QStringLiteral("ANA"), QStringLiteral("SN3"), QDate(2026, 12, 17));
    // Matches both the customer and the serial, yet is in neither expected list because its type
    // is OC.
    order(4, QStringLiteral("ANA"), QStringLiteral("SN1"), QDate(2026, 7, 1), QStringLiteral("OC"));
    order(5, QStringLiteral("ANA"), QStringLiteral("SN1"), today);
    order(6, QStringLiteral("BETO"), QStringLiteral("SN1"), QDate(2026, 9, 1), QStringLiteral("PV"),
          2);
    const QList<PreviousServices::Order> found =
        bySerial ? PreviousServices::ofSerial(db(), QStringLiteral("SN1"), today)
                 : PreviousServices::ofCustomer(db(), 1, today);
    QList<double> got;
    for (const PreviousServices::Order& o : found)
        got << o.codigo;
    // Compares sequence as well as content. By serial, order 6 (September, customer 2) comes
    // before order 1 (June).
    QCOMPARE(got, numbers);
}

void TestOrderSearch::previousLines() {
    const qint64 key = Builders(db()).serviceOrder({}, {{1, 2, 3.5}, {2, 1, 10.0}});
    // A second order whose line must not leak into the first one's lines or total.
    Builders(db()).serviceOrder({}, {{3, 9, 9.0}});
    const QList<PreviousServices::Line> lines = PreviousServices::lines(db(), key);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).descricao, QStringLiteral("ITEM 1"));
    // Second value times third: 2 x 3.5 = 7.0. With 1 x 10.0 from the other line, the order total
    // checked below is 17.0.
    QCOMPARE(lines.at(0).subTotal, 7.0);
    QCOMPARE(lines.at(1).subTotal, 10.0);
    const QList<PreviousServices::Order> orders =
        PreviousServices::ofCustomer(db(), 1, QDate(2026, 12, 18));
    QCOMPARE(orders.size(), 2);
    QCOMPARE(orders.at(0).total, 17.0);
}

// A refusal is returned as text: a missing customer or serial gives the matching message, and a
// usable value gives a default QString.
void TestOrderSearch::refusals() {
    QCOMPARE(PreviousServices::customerRefusal(QVariant()), PreviousServices::NoCustomer);
    QCOMPARE(PreviousServices::customerRefusal(QVariant(7.0)), QString());
    QCOMPARE(PreviousServices::serialRefusal(QString()), PreviousServices::NoSerial);
    QCOMPARE(PreviousServices::serialRefusal(QStringLiteral("SN")), QString());
}

// Supplies a main() without a GUI application, so the tests need no display. The moc include after
// it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestOrderSearch)
#include "tst_ordersearch.moc"
