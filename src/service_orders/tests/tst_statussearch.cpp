/*
 * Drives StatusSearch against a freshly seeded database and checks which orders its view holds, in
 * what sequence, and what its totals and report say. Before each test function, and before each
 * row of a data-driven one, seven orders are stored; the test then builds its own search, applies
 * filters or a period, and reads the result back. One helper flattens the view into order numbers
 * and another flattens a rendered report into its texts, so both can be compared as plain lists.
 * The expected sums and sequences all derive from the seeded orders, so changing one of those
 * means recalculating the expectations.
 */
#include <QTest>

#include "data/cursor.h"
#include "data/database.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "service_orders/core/statussearch.h"
#include "service_orders/core/statussearchreport.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

// The order numbers in view, in the view's order.
QList<int> numbers(const Cursor& orders) {
    // Rows count from 1 and the last one is included, so a cursor without records gives an empty
    // list. The sequence is kept, which lets a comparison catch wrong sorting as well as wrong
    // filtering.
    QList<int> list;
    for (int row = 1; row <= orders.recordCount(); ++row)
        list << orders.valueAt(row, QStringLiteral("Codigo")).toInt();
    return list;
}

// Gathers the texts of all pages into one list, one entry per text element. A later contains()
// therefore has to match a whole element, not a fragment of one.
QStringList texts(const RenderedReport& report) {
    QStringList list;
    for (const RenderedPage& page : report.pages)
        for (const RenderedPage::Text* text : page.texts())
            list << text->text;
    return list;
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot ending in _data supplies the
// rows for the slot of the same name without that suffix, so the two must be renamed together.
class TestStatusSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnTheOrdersInOpen();
    void filtersAndPeriodNarrowTheView_data();
    void filtersAndPeriodNarrowTheView();
    void wrongDateRefusesThePeriodAndKeepsTheView_data();
    void wrongDateRefusesThePeriodAndKeepsTheView();
    void customerFilterMovesToTheFirstNameIgnoringCase();
    void techniciansAreTheTechnicalStaffByName();
    void reportListsTheViewUnderThePeriodTyped();

private:
    // Replaced for every run, so nothing a test stores, such as the extra employees, reaches the
    // next one.
    std::unique_ptr<TestDatabase> m_test;
};

void TestStatusSearch::init() {
    m_test = std::make_unique<TestDatabase>();
    Builders build(m_test->db());
    // Only the columns that the searches, totals and report checks depend on. Several tests
    // compare text by prefix, which is why the values overlap: CARLOS with CARLOS MENDES, and ANA
    // in both upper and lower case.
    struct Order {
        int number;
        const char* status;
        const char* technician;
        const char* customer;
        QDate entered;
        double total;
    };
    // Keys follow this list; numbers and dates deliberately do not.
    const Order orders[] = {
        {1, "EM ABERTO", "CARLOS", "ANA SOUZA", QDate(2026, 3, 1), 100},
        {2, "EM ABERTO", "BRUNO", "ana lima", QDate(2026, 3, 31), 50},
        {3, "FINALIZADO", "CARLOS", "BETO", QDate(2026, 2, 28), 200},
        {4, "ENTREGUE", "CARLOS", "ANA CLARA", QDate(2026, 4, 1), 25.5},
        {5, "FALTANDO PEÇAS", "BRUNO", "CAIO", QDate(2026, 3, 15), 1000},
        {6, "EM ABERTO", "CARLOS MENDES", "DANI", QDate(2026, 1, 10), 10},
        {7, "PENDENTE", "BRUNO", "EDU", QDate(2026, 3, 20), 0.25},
    };
    // The texts go through fromUtf8 because some hold accented letters, such as the Ç in PEÇAS.
    for (const Order& order : orders)
        build.serviceOrder({{QStringLiteral("Codigo"), order.number},
                            {QStringLiteral("Andamento"), QString::fromUtf8(order.status)},
                            {QStringLiteral("Tecnico"), QString::fromUtf8(order.technician)},
                            {QStringLiteral("NomeCliente"), QString::fromUtf8(order.customer)},
                            {QStringLiteral("Data"), order.entered},
                            {QStringLiteral("VrTotal"), order.total}});
}

// Runs after the test function has returned, when its local StatusSearch is already destroyed, so
// the database outlives the search that uses it.
void TestStatusSearch::cleanup() {
    m_test.reset();
}

// A new search starts on EM ABERTO without any filter call: orders 1, 2 and 6, worth 100 + 50 + 10
// = 160.
void TestStatusSearch::opensOnTheOrdersInOpen() {
    StatusSearch search(m_test->db());
    QCOMPARE(numbers(search.orders()), (QList<int>{1, 2, 6}));
    QCOMPARE(search.totalAmount(), 160.0);
    QCOMPARE(search.amountText(), QStringLiteral("R$ 160,00"));
    QCOMPARE(search.countText(), QStringLiteral("Total de Registro: 3"));
    QCOMPARE(StatusSearch::statuses().size(), 10);
    QCOMPARE(StatusSearch::statuses().at(3), QStringLiteral("FINALIZADO"));
}

void TestStatusSearch::filtersAndPeriodNarrowTheView_data() {
    // Steps "status:TEXT", "technician:NAME", "customer:TEXT", "period:FROM|TO", "all".
    QTest::addColumn<QStringList>("steps");
    // Compared as a sequence, so the numbers must be listed in the order the view shows them.
    QTest::addColumn<QList<int>>("shown");
    // Amount and count are separate from the list because a customer filter changes the grid but
    // not the totals.
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("count");

    // F matches both FINALIZADO (order 3, 200) and FALTANDO PEÇAS (order 5, 1000), giving 1200.
    QTest::newRow("status prefix")
        << QStringList{QStringLiteral("status:F")} << QList<int>{3, 5} << 1200.0 << 2;
    QTest::newRow("status with accent")
        << QStringList{QStringLiteral("status:FALTANDO PEÇAS")} << QList<int>{5} << 1000.0 << 1;
    QTest::newRow("status in lower case finds nothing")
        << QStringList{QStringLiteral("status:em aberto")} << QList<int>{} << 0.0 << 0;
    // CARLOS also matches CARLOS MENDES, so order 6 is included: 100 + 200 + 25.5 + 10 = 335.5.
    QTest::newRow("technician replaces the status: every status of his")
        << QStringList{QStringLiteral("status:FINALIZADO"), QStringLiteral("technician:CARLOS")}
        << QList<int>{1, 3, 4, 6} << 335.5 << 4;
    // Order 4 is ENTREGUE, so the customer filter also replaces the opening status filter in the
    // grid. The totals still describe the three open orders.
    QTest::newRow("customer narrows the grid, the totals stay")
        << QStringList{QStringLiteral("customer:ANA")} << QList<int>{1, 4} << 160.0 << 3;
    QTest::newRow("customer in lower case keeps only lower-case names")
        << QStringList{QStringLiteral("customer:ana")} << QList<int>{2} << 160.0 << 3;
    QTest::newRow("user text stays a value")
        << QStringList{QStringLiteral("customer:A%' OR '1'='1")} << QList<int>{} << 160.0 << 3;
    // Orders 1 and 2 lie exactly on the two limits. Sorting by date puts order 2, of the 31st,
    // after 5 and 7.
    QTest::newRow("March, both ends included, by entry date")
        << QStringList{QStringLiteral("period:01/03/2026|31/03/2026")} << QList<int>{1, 5, 7, 2}
        << 1150.25 << 4;
    QTest::newRow("period drops the status filter")
        << QStringList{QStringLiteral("status:FINALIZADO"),
                       QStringLiteral("period:01/01/2026|28/02/2026")}
        << QList<int>{6, 3} << 210.0 << 2;
    // Unlike the reverse sequence above, a status set after the period keeps it: order 6 is also
    // EM ABERTO but dates from January.
    QTest::newRow("status within the period")
        << QStringList{QStringLiteral("period:01/03/2026|31/03/2026"), QStringLiteral("status:EM")}
        << QList<int>{1, 2} << 150.0 << 2;
    // An untouched input mask counts as empty, whether its blanks are underscores or, as in the
    // next row, spaces. The view then returns to key order.
    QTest::newRow("first date empty shows every order")
        << QStringList{QStringLiteral("period:__/__/____|31/03/2026")}
        << QList<int>{1, 2, 3, 4, 5, 6, 7} << 1385.75 << 7;
    QTest::newRow("second date empty shows every order")
        << QStringList{QStringLiteral("period:01/03/2026|  /  /    ")}
        << QList<int>{1, 2, 3, 4, 5, 6, 7} << 1385.75 << 7;
    // The period's limits go but its date sorting remains, hence 6 first and 4 last instead of 1
    // to 7.
    QTest::newRow("show all drops period and filter")
        << QStringList{QStringLiteral("period:01/03/2026|31/03/2026"),
                       QStringLiteral("technician:BRUNO"), QStringLiteral("all")}
        << QList<int>{6, 3, 1, 5, 7, 2, 4} << 1385.75 << 7;
}

void TestStatusSearch::filtersAndPeriodNarrowTheView() {
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, shown);
    QFETCH(double, amount);
    QFETCH(int, count);
    StatusSearch search(m_test->db());
    for (const QString& step : steps) {
        // Splits at the first colon only. "all" has no colon, so its text is empty and it falls
        // through to the final branch, as would any word not tested for.
        const QString kind = step.section(QLatin1Char(':'), 0, 0);
        const QString text = step.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("status"))
            search.filterByStatus(text);
        else if (kind == QLatin1String("technician"))
            search.filterByTechnician(text);
        else if (kind == QLatin1String("customer"))
            search.filterByCustomer(text);
        else if (kind == QLatin1String("period"))
            QCOMPARE(search.setPeriod(text.section(QLatin1Char('|'), 0, 0),
                                      text.section(QLatin1Char('|'), 1, 1)),
                     QString());
        else
            search.showAll();
    }
    QCOMPARE(numbers(search.orders()), shown);
    QCOMPARE(search.totalAmount(), amount);
    QCOMPARE(search.totalCount(), count);
}

// Each row has one valid and one invalid date, on either side. A partly filled mask such as
// 3_/03/2026 is refused, whereas a wholly blank one counts as empty.
void TestStatusSearch::wrongDateRefusesThePeriodAndKeepsTheView_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no such day") << QStringLiteral("32/03/2026") << QStringLiteral("31/03/2026")
                                 << QStringLiteral("'32/03/2026' não é uma data válida");
    QTest::newRow("half typed") << QStringLiteral("01/03/2026") << QStringLiteral("3_/03/2026")
                                << QStringLiteral("'3_/03/2026' não é uma data válida");
}

void TestStatusSearch::wrongDateRefusesThePeriodAndKeepsTheView() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, refusal);
    StatusSearch search(m_test->db());
    // setPeriod reports a refusal through its return value, naming the offending text; an accepted
    // period returns an empty string.
    QCOMPARE(search.setPeriod(from, to), refusal);
    QCOMPARE(numbers(search.orders()), (QList<int>{1, 2, 6}));
    QCOMPARE(search.totalCount(), 3);
}

// Reads the current record without moving the cursor first, so the filter call itself must have
// positioned it. The second filter replaces the first, since BETO does not begin with ANA C.
void TestStatusSearch::customerFilterMovesToTheFirstNameIgnoringCase() {
    StatusSearch search(m_test->db());
    search.filterByCustomer(QStringLiteral("ANA C"));
    QCOMPARE(search.orders().value(QStringLiteral("Codigo")).toInt(), 4);
    search.filterByCustomer(QStringLiteral("B"));
    QCOMPARE(search.orders().value(QStringLiteral("Codigo")).toInt(), 3);
}

// Employees are added out of alphabetical order, with an ATENDENTE between them, to exercise both
// sorting and selection by Funcao. CARLOS and BRUNO appear on orders but not in the result, so the
// names come from the staff records.
void TestStatusSearch::techniciansAreTheTechnicalStaffByName() {
    Builders build(m_test->db());
    build.employee({{QStringLiteral("Nome"), QStringLiteral("ZECA")},
                    {QStringLiteral("Funcao"), QStringLiteral("TÉCNICO")}});
    build.employee({{QStringLiteral("Nome"), QStringLiteral("MARIA")},
                    {QStringLiteral("Funcao"), QStringLiteral("ATENDENTE")}});
    build.employee({{QStringLiteral("Nome"), QStringLiteral("ALFREDO")},
                    {QStringLiteral("Funcao"), QStringLiteral("TÉCNICO")}});
    StatusSearch search(m_test->db());
    QCOMPARE(search.technicians(),
             (QStringList{QStringLiteral("ALFREDO"), QStringLiteral("ZECA")}));
}

void TestStatusSearch::reportListsTheViewUnderThePeriodTyped() {
    StatusSearch search(m_test->db());
    search.filterByTechnician(QStringLiteral("BRUNO"));
    // The dates are passed as text for the heading, and the second may be empty. The rows come
    // from the current view, here BRUNO's orders 2, 5 and 7.
    const auto report = search.report(QStringLiteral("01/03/2026"), QString());
    // Pins the printed timestamp to the value expected below.
    FixedClock clock;
    const RenderedReport rendered = ReportRenderer::render(report->definition(), clock);
    QCOMPARE(rendered.title, QStringLiteral("Relatório de Serviços"));
    const QStringList printed = texts(rendered);
    for (const char* text : {"Relatório de Serviços",
                             "18/12/2026 10:30:00",
                             "De:",
                             "01/03/2026",
                             "a:",
                             "Data Entrada",
                             "Nº O.S",
                             "Cliente",
                             "Andamento",
                             "Equipamento",
                             "Técnico",
                             "Pre. Entrega",
                             "Total",
                             "000002",
                             "ana lima",
                             "000005",
                             "FALTANDO PEÇAS",
                             "000007",
                             "R$ 1.000,00",
                             "R$ 0,25",
                             "Total de Registro(s):",
                             "3",
                             "Total Geral:",
                             "1050,25"})
        QVERIFY2(printed.contains(QString::fromUtf8(text)), text);
    // Order 1 belongs to CARLOS, so its absence shows that the technician filter carried over into
    // the report.
    QVERIFY(!printed.contains(QStringLiteral("000001")));
    QCOMPARE(report->rows().count(), 3);
}

// Supplies main() and runs the slots. The class is declared in a .cpp file, so the moc output has
// to be included after it.
QTEST_MAIN(TestStatusSearch)
#include "tst_statussearch.moc"
