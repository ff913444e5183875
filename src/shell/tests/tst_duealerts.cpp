/*
 * Tests the logic behind the alerts without any widget: which unpaid documents fall into the four
 * lists, what they add up to, whether the alerts open after login and on which tab, and how the
 * countdown closes them. Tests enter documents through add(), with due dates relative to a fixed
 * day, then call checkAfterLogin() or checkOnRequest() and compare lists, totals and state. The
 * order of AllLists is shared by the helpers and the expected values. A fault injected into SQLite
 * shows what remains when reading breaks off halfway.
 */
#include <QAbstractItemModelTester>
#include <QTest>

#include "common/numberformat.h"
#include "data/cursor.h"
#include "data/databaseerror.h"
#include "data/tablemodel.h"
#include "shell/core/duealerts.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <sqlite3.h>

#include <memory>

using List = DueAlerts::List;
using Tab = DueAlerts::Tab;

namespace {

const QDate Today(2026, 12, 18);

// One payable or receivable to enter. The functions below fill the first four fields by position,
// so their order must not change without changing those functions too.
struct Document {
    bool payable = false;
    int dueInDays = 0;
    double amount = 0;
    QDate paymentDate; // null: unpaid
    QString name = QStringLiteral("CLIENTE");
    // When set, dueInDays is ignored and the due date is entered as null.
    bool noDueDate = false;
};

// Leaving out the last argument gives an invalid QDate, which add() takes as unpaid.
Document payable(int dueInDays, double amount, QDate paid = {}) {
    return {true, dueInDays, amount, paid};
}
Document receivable(int dueInDays, double amount, QDate paid = {}) {
    return {false, dueInDays, amount, paid};
}

// Expected totals and row counts in the test data are written in this order, so reordering it
// breaks those rows.
constexpr std::array AllLists{List::PayablesDueToday, List::OverduePayables,
                              List::ReceivablesDueToday, List::OverdueReceivables};

// Fails every read of amounts from a given statement on, as a disk fault halfway through a
// table would. Scans of a filtered view read no amounts, so only the loading of rows counts.
class FailingAmountReads {
public:
    // From here on SQLite reports each statement as it starts to traced(), and calls progress()
    // about every instruction while one runs. Both get this object's address, so it must not
    // outlive the connection.
    FailingAmountReads(sqlite3* db, int failFrom)
        : m_db(db)
        , m_failFrom(failFrom) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &FailingAmountReads::traced, this);
        sqlite3_progress_handler(m_db, 1, &FailingAmountReads::progress, this);
    }
    // Both callbacks are taken off again, since they would otherwise be called with the address of
    // a destroyed object.
    ~FailingAmountReads() {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    // The connection holds one address for the callbacks; a copy would not be registered, yet its
    // destructor would remove them.
    FailingAmountReads(const FailingAmountReads&) = delete;
    FailingAmountReads& operator=(const FailingAmountReads&) = delete;

private:
    // Counts the starts of statements whose SQL text names the amount column; other statements
    // leave the count alone.
    static int traced(unsigned, void* context, void* statement, void*) {
        auto* self = static_cast<FailingAmountReads*>(context);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        if (sql.contains(QLatin1String("\"Valordocumento\"")))
            ++self->m_reads;
        return 0;
    }
    // A nonzero result makes SQLite interrupt the running statement. With m_failFrom at 2, the
    // first amount read runs to its end and the second is broken off, because its start has
    // already raised the count to 2. The count never falls, so later statements fail too until
    // this object is gone.
    static int progress(void* context) {
        const auto* self = static_cast<FailingAmountReads*>(context);
        return self->m_reads >= self->m_failFrom ? 1 : 0;
    }

    sqlite3* m_db;
    int m_failFrom;
    int m_reads = 0;
};

} // namespace

// Needed to carry these types through the QFETCH columns; the macro has to stand outside the
// namespace.
Q_DECLARE_METATYPE(Document)
Q_DECLARE_METATYPE(DueAlerts::List)
Q_DECLARE_METATYPE(DueAlerts::Tab)

class TestDueAlerts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_test = std::make_unique<TestDatabase>();
        // The clock is shared by the tests and one of them moves it past midnight, so it is set
        // back before each.
        m_clock.set(QDateTime(Today, QTime(10, 30)));
    }
    void cleanup() { m_test.reset(); }

    void decisionAndTotals_data();
    void decisionAndTotals();
    void listsShowTheirColumnsInTheirOrder_data();
    void listsShowTheirColumnsInTheirOrder();
    void referenceDayStaysPastMidnight();
    void countdown_data();
    void countdown();
    void verAvisosWithNothingDueStaysOpen();
    void verAvisosKeepsTheTabLastShown();
    void switchingTabsRereadsTheListsButNotTheTotals();
    void failingWalkKeepsTheSumReached();

private:
    void add(const Document& document) {
        Builders builders(m_test->db());
        QVariantMap fields{{QStringLiteral("Nome"), document.name},
                           {QStringLiteral("Valordocumento"), document.amount}};
        // An unpaid document leaves the field out altogether, so the builder's own default
        // applies.
        if (document.paymentDate.isValid())
            fields.insert(QStringLiteral("DataPagamento"), document.paymentDate);
        fields.insert(QStringLiteral("DataVencimento"),
                      document.noDueDate ? QVariant()
                                         : QVariant(Today.addDays(document.dueInDays)));
        if (document.payable)
            builders.payable(fields);
        else
            builders.receivable(fields);
    }
    QStringList totalTexts(const DueAlerts& alerts) const {
        QStringList texts;
        for (List list : AllLists)
            texts << alerts.totalText(list);
        return texts;
    }
    QList<int> rowCounts(const DueAlerts& alerts) const {
        QList<int> counts;
        for (List list : AllLists)
            counts << alerts.model(list).rowCount();
        return counts;
    }

    std::unique_ptr<TestDatabase> m_test;
    FixedClock m_clock;
};

void TestDueAlerts::decisionAndTotals_data() {
    QTest::addColumn<QList<Document>>("documents");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<DueAlerts::Tab>("tab");
    // Payables due today, overdue payables, receivables due today, overdue receivables.
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QList<int>>("rows");

    const QString zero = QStringLiteral("R$ 0,00");
    // Two documents fall due tomorrow and two are already paid, so none of the four counts and the
    // alerts stay closed.
    QTest::newRow("nothing unpaid due up to today")
        << QList<Document>{payable(1, 100), receivable(1, 100), payable(-3, 70, Today.addDays(-1)),
                           receivable(0, 90, Today)}
        << false << Tab::Payables << QStringList{zero, zero, zero, zero} << QList<int>{0, 0, 0, 0};
    QTest::newRow("only a receivable overdue")
        << QList<Document>{receivable(-3, 80)} << true << Tab::Receivables
        << QStringList{zero, zero, zero, QStringLiteral("R$ 80,00")} << QList<int>{0, 0, 0, 1};
    // The paid payable must not pull the payables tab to the front; the tab follows the
    // receivable, the one unpaid document.
    QTest::newRow("due today and paid is neither listed nor summed")
        << QList<Document>{payable(0, 500, Today), receivable(0, 20)} << true << Tab::Receivables
        << QStringList{zero, zero, QStringLiteral("R$ 20,00"), zero} << QList<int>{0, 0, 1, 0};
    QTest::newRow("empty payment date due yesterday is overdue")
        << QList<Document>{payable(-1, 100)} << true << Tab::Payables
        << QStringList{zero, QStringLiteral("R$ 100,00"), zero, zero} << QList<int>{0, 1, 0, 0};
    QTest::newRow("payment dated before 1990 counts as unpaid")
        << QList<Document>{receivable(0, 45.9, QDate(1989, 12, 31))} << true << Tab::Receivables
        << QStringList{zero, zero, QStringLiteral("R$ 45,90"), zero} << QList<int>{0, 0, 1, 0};
    // The large overdue receivable does not matter for the tab: any payable total wins. The two
    // payables add up to 1234.50 and stay two rows.
    QTest::newRow("payables win over receivables, totals with thousands")
        << QList<Document>{payable(0, 1000), payable(0, 234.5), receivable(-10, 1500000),
                           receivable(0, 10)}
        << true << Tab::Payables
        << QStringList{QStringLiteral("R$ 1.234,50"), zero, QStringLiteral("R$ 10,00"),
                       QStringLiteral("R$ 1.500.000,00")}
        << QList<int>{2, 0, 1, 1};
    // In binary, 0.1 + 0.2 - 0.3 leaves a tiny remainder instead of zero. The decision must not
    // take it for an amount due, although the three rows are listed.
    QTest::newRow("amounts adding up to nothing show nothing")
        << QList<Document>{payable(0, 0.1), payable(0, 0.2), payable(0, -0.3)} << false
        << Tab::Payables << QStringList{zero, zero, zero, zero} << QList<int>{3, 0, 0, 0};
    // The 0 passed here has no effect once noDueDate is set; the document must land among the
    // overdue and not in today's list.
    Document undated = receivable(0, 15);
    undated.noDueDate = true;
    QTest::newRow("an empty due date is before any day")
        << QList<Document>{undated} << true << Tab::Receivables
        << QStringList{zero, zero, zero, QStringLiteral("R$ 15,00")} << QList<int>{0, 0, 0, 1};
}

void TestDueAlerts::decisionAndTotals() {
    QFETCH(QList<Document>, documents);
    QFETCH(bool, shown);
    QFETCH(DueAlerts::Tab, tab);
    QFETCH(QStringList, totals);
    QFETCH(QList<int>, rows);

    for (const Document& document : documents)
        add(document);
    DueAlerts alerts(m_test->db(), m_clock);
    QCOMPARE(alerts.checkAfterLogin(), shown);
    QCOMPARE(alerts.isShown(), shown);
    QCOMPARE(alerts.isCounting(), shown);
    // The tab matters only when the alerts open, so rows expecting them closed do not check it.
    if (shown)
        QCOMPARE(alerts.tab(), tab);
    QCOMPARE(totalTexts(alerts), totals);
    QCOMPARE(rowCounts(alerts), rows);
}

void TestDueAlerts::listsShowTheirColumnsInTheirOrder_data() {
    QTest::addColumn<DueAlerts::List>("list");
    QTest::addColumn<QStringList>("headings");
    // The texts of the rows, in order: due date, name, reference, amount.
    QTest::addColumn<QList<QStringList>>("rows");

    const QString reference = QStringLiteral("Referência");
    const auto row = [](const char* due, const char* name, const char* fantasia,
                        const char* amount) {
        return QStringList{QString::fromUtf8(due), QString::fromUtf8(name),
                           QString::fromUtf8(fantasia), QString::fromUtf8(amount)};
    };
    // In the cells the amounts carry neither "R$" nor a thousands separator, unlike the totals:
    // 1234.5 reads "1234,50".
    QTest::newRow("payables due today")
        << List::PayablesDueToday
        << QStringList{QStringLiteral("Vencimento"), QStringLiteral("Nome (Credor)"), reference,
                       QStringLiteral("Valor Documento")}
        << QList<QStringList>{row("18/12/2026", "P HOJE 1", "COMPRA", "1234,50"),
                              row("18/12/2026", "P HOJE 2", "COMPRA", "10,00")};
    // Sorted by due date: the 13th comes before the 16th, although the document due on the 16th
    // was entered first.
    QTest::newRow("overdue payables by due date")
        << List::OverduePayables
        << QStringList{QStringLiteral("Venceu Dia"), QStringLiteral("Nome (Credor)"), reference,
                       QStringLiteral("Valor Documento")}
        << QList<QStringList>{row("13/12/2026", "P ANTIGA", "COMPRA", "10,00"),
                              row("16/12/2026", "P RECENTE", "COMPRA", "1234,50")};
    QTest::newRow("receivables due today")
        << List::ReceivablesDueToday
        << QStringList{QStringLiteral("Vencimento"), QStringLiteral("Nome"), reference,
                       QStringLiteral("Valor Documento")}
        << QList<QStringList>{row("18/12/2026", "R HOJE 1", "VENDA", "1234,50"),
                              row("18/12/2026", "R HOJE 2", "VENDA", "10,00")};
    // The same two due dates as for the payables, but here the order of entry stands, so the 16th
    // comes before the 13th.
    QTest::newRow("overdue receivables in key order")
        << List::OverdueReceivables
        << QStringList{QStringLiteral("Vencimento"), QStringLiteral("Nome(Credor)"), reference,
                       QStringLiteral("Valordocumento")}
        << QList<QStringList>{row("16/12/2026", "R RECENTE", "VENDA", "1234,50"),
                              row("13/12/2026", "R ANTIGA", "VENDA", "10,00")};
}

void TestDueAlerts::listsShowTheirColumnsInTheirOrder() {
    QFETCH(DueAlerts::List, list);
    QFETCH(QStringList, headings);
    QFETCH(QList<QStringList>, rows);

    // Entered with the more recent due date first, so the key order and the due-date order differ.
    const auto named = [](Document document, const char* name) {
        document.name = QString::fromUtf8(name);
        return document;
    };
    for (const Document& document :
         {named(payable(0, 1234.5), "P HOJE 1"), named(payable(0, 10), "P HOJE 2"),
          named(payable(-2, 1234.5), "P RECENTE"), named(payable(-5, 10), "P ANTIGA"),
          named(receivable(0, 1234.5), "R HOJE 1"), named(receivable(0, 10), "R HOJE 2"),
          named(receivable(-2, 1234.5), "R RECENTE"), named(receivable(-5, 10), "R ANTIGA")})
        add(document);

    DueAlerts alerts(m_test->db(), m_clock);
    alerts.checkAfterLogin();
    TableModel& model = alerts.model(list);
    // Checks the model's consistency while it is read below and aborts the test at the first
    // violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    QStringList shownHeadings;
    for (int column = 0; column < model.columnCount(); ++column)
        shownHeadings << model.headerData(column, Qt::Horizontal).toString();
    QCOMPARE(shownHeadings, headings);

    QList<QStringList> shownRows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList texts;
        for (int column = 0; column < model.columnCount(); ++column)
            texts << model.index(r, column).data().toString();
        shownRows << texts;
    }
    QCOMPARE(shownRows, rows);
    // Column 3 is the amount, which must be right-aligned like a number; the lists are for
    // reading, so no cell may be edited.
    QVERIFY(model.index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

void TestDueAlerts::referenceDayStaysPastMidnight() {
    m_clock.set(QDateTime(Today, QTime(23, 59, 30)));
    // Built thirty seconds before midnight; the day is taken here, not at the check. After the
    // clock moves on 60 seconds it is already tomorrow, yet the 30.00 must remain due today. With
    // the day read again, it would be overdue and the 50.00 would take its place.
    DueAlerts alerts(m_test->db(), m_clock);
    add(receivable(0, 30));
    add(receivable(1, 50));

    m_clock.advance(60);
    QCOMPARE(m_clock.today(), Today.addDays(1));
    QVERIFY(alerts.checkAfterLogin());
    QCOMPARE(alerts.referenceDay(), Today);
    QCOMPARE(alerts.totalText(List::ReceivablesDueToday), QStringLiteral("R$ 30,00"));
    QCOMPARE(alerts.totalText(List::OverdueReceivables), QStringLiteral("R$ 0,00"));
}

void TestDueAlerts::countdown_data() {
    // Steps before the last login: L a login with something due, T a tick, C "Cancelar",
    // F "Fechar", V "Ver Avisos".
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("ticksToClose");
    QTest::addColumn<bool>("controlsShown");

    QTest::newRow("first countdown closes on the fifth tick") << "" << 5 << true;
    // The five ticks already filled the bar, and the position is kept, so the next login has a
    // single tick left and shows no controls.
    QTest::newRow("a later login closes at the first tick") << "LTTTTT" << 1 << false;
    // Two ticks were made before cancelling, so 5 - 2 = 3 remain. The next row expects the same 3,
    // because its ticks after "Cancelar" must not count.
    QTest::newRow("after Cancelar it continues from the position reached") << "LTTCF" << 3 << false;
    QTest::newRow("ticks after Cancelar do not advance") << "LTTCTTTF" << 3 << false;
    // One tick, then opening on request ends the countdown, which leaves 5 - 1 = 4.
    QTest::newRow("after Ver Avisos it continues from the position reached")
        << "LTVF" << 4 << false;
    // The tick after "Fechar" still counts, which makes two and leaves three. The countdown was
    // not cancelled, so its controls are still there at the next login.
    QTest::newRow("Fechar leaves the countdown running") << "LTFT" << 3 << true;
}

void TestDueAlerts::countdown() {
    QFETCH(QString, before);
    QFETCH(int, ticksToClose);
    QFETCH(bool, controlsShown);

    add(payable(0, 10));
    DueAlerts alerts(m_test->db(), m_clock);
    QCOMPARE(alerts.firstBar(), 0);
    // Replays the earlier steps on the same object, since the position reached is carried from one
    // login to the next.
    for (QChar step : before) {
        switch (step.toLatin1()) {
        case 'L':
            QVERIFY(alerts.checkAfterLogin());
            break;
        case 'T':
            alerts.tick();
            break;
        case 'C':
            alerts.cancelCountdown();
            QVERIFY(alerts.isShown());
            break;
        case 'F':
            alerts.close();
            QVERIFY(!alerts.isShown());
            break;
        case 'V':
            alerts.checkOnRequest();
            break;
        default:
            QFAIL("unknown step");
        }
    }

    QVERIFY(alerts.checkAfterLogin());
    QVERIFY(alerts.isCounting());
    QCOMPARE(alerts.countdownControlsVisible(), controlsShown);
    int ticks = 0;
    // The bound of ten keeps a countdown that fails to close from looping forever; the comparison
    // of ticks then fails instead.
    while (alerts.isShown() && ticks < 10) {
        const int first = alerts.firstBar();
        alerts.tick();
        ++ticks;
        // The bar stops at its maximum: after "LTTTTT" it already stands there, and the closing
        // tick leaves it unchanged.
        QCOMPARE(alerts.firstBar(), std::min(first + 1, DueAlerts::BarMaximum));
        QCOMPARE(alerts.secondBar(), std::min(alerts.firstBar() + 1, DueAlerts::BarMaximum));
        // The closing tick also hides the controls, so the expected value holds only while the
        // alerts are open.
        if (alerts.isShown())
            QCOMPARE(alerts.countdownControlsVisible(), controlsShown);
    }
    QCOMPARE(ticks, ticksToClose);
    QVERIFY(!alerts.isCounting());
    QVERIFY(!alerts.countdownControlsVisible());
    QCOMPARE(alerts.firstBar(), DueAlerts::BarMaximum);
    QCOMPARE(alerts.secondBar(), DueAlerts::BarMaximum);
}

void TestDueAlerts::verAvisosWithNothingDueStaysOpen() {
    add(receivable(3, 500));
    DueAlerts alerts(m_test->db(), m_clock);
    alerts.checkOnRequest();
    QVERIFY(alerts.isShown());
    QVERIFY(!alerts.isCounting());
    QVERIFY(!alerts.countdownControlsVisible());
    QCOMPARE(totalTexts(alerts), QStringList(4, QStringLiteral("R$ 0,00")));
    QCOMPARE(rowCounts(alerts), QList<int>(4, 0));
    // One tick more than a full countdown needs. Opened on request, nothing is counting, so the
    // alerts stay open and the bar stays at 0.
    for (int i = 0; i < 6; ++i)
        alerts.tick();
    QVERIFY(alerts.isShown());
    QCOMPARE(alerts.firstBar(), 0);
    alerts.close();
    QVERIFY(!alerts.isShown());
}

void TestDueAlerts::verAvisosKeepsTheTabLastShown() {
    add(receivable(-1, 25));
    DueAlerts alerts(m_test->db(), m_clock);
    QVERIFY(alerts.checkAfterLogin());
    QCOMPARE(alerts.tab(), Tab::Receivables);
    alerts.close();

    // After a login this payable would bring the payables tab to the front. Opening on request
    // refreshes the totals but leaves the tab as it was.
    add(payable(0, 40));
    alerts.checkOnRequest();
    QCOMPARE(alerts.tab(), Tab::Receivables);
    QCOMPARE(alerts.totalText(List::PayablesDueToday), QStringLiteral("R$ 40,00"));
}

void TestDueAlerts::switchingTabsRereadsTheListsButNotTheTotals() {
    add(receivable(-1, 25));
    DueAlerts alerts(m_test->db(), m_clock);
    QVERIFY(alerts.checkAfterLogin());
    // Both documents are entered after the check, so they can appear only through what selectTab()
    // reads again.
    add(receivable(-2, 75));
    add(payable(0, 60));

    alerts.selectTab(Tab::Payables);
    QCOMPARE(alerts.tab(), Tab::Payables);
    // The lists now show the new payable and two overdue receivables, while the totals below are
    // still those of the login. The parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    QCOMPARE(rowCounts(alerts), (QList<int>{1, 0, 0, 2}));
    QCOMPARE(alerts.totalText(List::OverdueReceivables), QStringLiteral("R$ 25,00"));
    QCOMPARE(alerts.totalText(List::PayablesDueToday), QStringLiteral("R$ 0,00"));
}

void TestDueAlerts::failingWalkKeepsTheSumReached() {
    // More rows than one read brings, so that the walk fails after some rows were summed.
    constexpr int Rows = 200;
    for (int i = 0; i < Rows; ++i)
        add(receivable(-1, 1));
    DueAlerts alerts(m_test->db(), m_clock);
    {
        // The first read of amounts succeeds and the second fails. The block limits the fault to
        // this one check, so the check further down runs undisturbed.
        const FailingAmountReads fault(m_test->db().handle(), 2);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, alerts.checkAfterLogin());
    }
    const double reached = alerts.total(List::OverdueReceivables);
    // Each row is worth 1, so the sum equals the number of rows reached: some, but fewer than the
    // 200 entered.
    QVERIFY2(reached > 0 && reached < Rows, qPrintable(QString::number(reached)));
    QCOMPARE(alerts.totalText(List::OverdueReceivables), NumberFormat::currency(reached));
    // Even after the failure the cursor must stand on the first record again, not where the walk
    // broke off.
    QCOMPARE(alerts.cursor(List::OverdueReceivables).recNo(), 1);
    QVERIFY(!alerts.isShown());

    // The next check must start its sum from zero: it gives exactly 200.00, without the partial
    // sum added on top.
    QVERIFY(alerts.checkAfterLogin());
    QCOMPARE(alerts.totalText(List::OverdueReceivables), QStringLiteral("R$ 200,00"));
}

QTEST_GUILESS_MAIN(TestDueAlerts)
#include "tst_duealerts.moc"
