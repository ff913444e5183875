/*
 * Starts the poster as a separate process, kills it at chosen points and checks what the database
 * holds afterwards. The runs of one test row share a database folder, and the sale key and item
 * count carry over between them, so each later poster has to resume the sale its predecessor left
 * open. Every kill is followed by a reopen and a comparison of the stored lines and header with
 * the poster's reports. After the last kill, a Till in the test's own process must pick up that
 * same sale.
 */
#include <QProcess>
#include <QTest>

#include "common/password.h"
#include "common/settings.h"
#include "data/query.h"
#include "sales/core/till.h"
#include "shell/core/useraccounts.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

// Generous: the poster is a real process on a possibly busy machine.
constexpr int WaitMs = 30000;
constexpr double Service = 20;
// A double holds whole numbers exactly up to 2^53, about 9.0e15, so this 13-digit code survives
// the cast to qint64 that puts it on the command line.
constexpr double Monitored = 7891000100015;

// Reads the poster's reports until it has posted `items` items (0: until the sale is open) and
// returns the last count it reported, -1 when it ended or went silent first.
qint64 readUntil(QProcess& poster, qint64 items, qint64& saleKey) {
    // Starts at 0 so that with items == 0 the "opened" report alone ends the wait.
    qint64 posted = 0;
    for (;;) {
        // Lines already buffered are taken first; new data may be half a line, which sends the
        // loop back to wait. WaitMs limits each silence, not the whole read.
        while (!poster.canReadLine())
            if (!poster.waitForReadyRead(WaitMs))
                return -1;
        const QList<QByteArray> words = poster.readLine().trimmed().split(' ');
        if (words.value(0) == "opened")
            saleKey = words.value(1).toLongLong();
        else if (words.value(0) == "posted")
            posted = words.value(1).toLongLong();
        else
            return -1;
        // The key must be 0 on entry, or this could return before the poster has reported its
        // sale.
        if (saleKey != 0 && posted >= items)
            return posted;
    }
}

} // namespace

class TestSaleCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void killedWhilePosting_data();
    void killedWhilePosting();

private:
    QVariant scalar(const QString& sql, qint64 key) {
        return Query::scalar(m_test->db(), sql, {{QStringLiteral("k"), key}});
    }

    std::unique_ptr<TestDatabase> m_test;
};

void TestSaleCrash::init() {
    m_test = std::make_unique<TestDatabase>();
    Builders build(m_test->db());
    build.product(Service, {{QStringLiteral("Descricao"), QStringLiteral("MAO DE OBRA")},
                            {QStringLiteral("Valor"), 30.0},
                            {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    build.product(Monitored, {{QStringLiteral("Descricao"), QStringLiteral("MARTELO")},
                              {QStringLiteral("Valor"), 12.34},
                              {QStringLiteral("MonitorarEstq"), QStringLiteral("S")},
                              {QStringLiteral("PermiteVenda"), QStringLiteral("N")}});
    build.stockEntry(Monitored, 1'000'000);
    // With number 41 taken, the poster's sale must become number 42 and the second row of
    // tbVendas, as checked after each kill.
    build.sale({{QStringLiteral("CodVenda"), 41}}, {{Service, 1, 30}});
}

void TestSaleCrash::cleanup() {
    m_test.reset();
}

void TestSaleCrash::killedWhilePosting_data() {
    QTest::addColumn<QList<int>>("killAfter"); // items reported before each kill, one per run

    QTest::newRow("right after opening the sale") << QList<int>{0};
    QTest::newRow("after the first item") << QList<int>{1};
    QTest::newRow("after a few items") << QList<int>{7};
    QTest::newRow("after many items") << QList<int>{60};
    // The counts are per process: five items, then a poster killed as soon as it has the sale
    // open, then nine more items from a third.
    QTest::newRow("killed again after resuming") << QList<int>{5, 0, 9};
}

void TestSaleCrash::killedWhilePosting() {
    QFETCH(QList<int>, killAfter);

    qint64 reported = 0;
    qint64 saleKey = 0;
    for (const int items : killAfter) {
        QProcess poster;
        // The poster's error output goes straight to the test's own, so it can't mix with the
        // report lines parsed here.
        poster.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        poster.start(QStringLiteral(TILL_POSTER_PATH),
                     {m_test->folder(), QString::number(Service),
                      QString::number(static_cast<qint64>(Monitored))});
        qint64 key = 0;
        qint64 posted = readUntil(poster, items, key);
        QVERIFY2(posted >= 0, "the poster stopped before it was killed");
        poster.kill(); // SIGKILL: no destructor, no rollback, no close
        QVERIFY(poster.waitForFinished(WaitMs));
        // A poster that had ended by itself would give NormalExit, and the run would prove nothing
        // about a kill.
        QCOMPARE(poster.exitStatus(), QProcess::CrashExit);
        // The poster goes on between our reading and the kill: what it reported meanwhile is
        // still in the pipe.
        while (poster.canReadLine()) {
            const QList<QByteArray> words = poster.readLine().trimmed().split(' ');
            if (words.value(0) == "posted")
                posted = words.value(1).toLongLong();
        }
        QVERIFY(saleKey == 0 || key == saleKey); // every run resumes the same open sale
        saleKey = key;
        reported += posted;

        m_test->reopen();
        QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        const qint64 stored = scalar(QStringLiteral("SELECT COUNT(*) FROM \"tbItems\" WHERE "
                                                    "\"Link\" = :k AND \"CodBarra\" IS NOT NULL"),
                                     saleKey)
                                  .toLongLong();
        // Every item reported is there; at most one more whose report the kill cut off.
        QVERIFY2(stored >= reported && stored <= reported + 1,
                 qPrintable(QStringLiteral("%1 stored, %2 reported").arg(stored).arg(reported)));
        const qint64 empty = scalar(QStringLiteral("SELECT COUNT(*) FROM \"tbItems\" WHERE "
                                                   "\"Link\" = :k AND \"CodBarra\" IS NULL"),
                                    saleKey)
                                 .toLongLong();
        // A sale without items holds one line with no CodBarra; the first item leaves no such line
        // behind.
        QCOMPARE(empty, stored == 0 ? 1 : 0);
        // The header was totalised in the transaction of its last item.
        const double itemsTotal =
            scalar(QStringLiteral("SELECT COALESCE(SUM(\"Qtd\" * \"ValorUni\"), 0) FROM "
                                  "\"tbItems\" WHERE \"Link\" = :k"),
                   saleKey)
                .toDouble();
        QCOMPARE(scalar(QStringLiteral("SELECT \"VrVenda\" FROM \"tbVendas\" WHERE \"Chave\" = :k"),
                        saleKey)
                     .toDouble(),
                 itemsTotal);
        QCOMPARE(scalar(QStringLiteral("SELECT \"Finalizada\" FROM \"tbVendas\" WHERE "
                                       "\"Chave\" = :k"),
                        saleKey)
                     .toString(),
                 QStringLiteral("N"));
        QCOMPARE(scalar(QStringLiteral("SELECT \"CodVenda\" FROM \"tbVendas\" WHERE "
                                       "\"Chave\" = :k"),
                        saleKey)
                     .toDouble(),
                 42.0);
        QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\""))
                     .toInt(),
                 2);
        // Counting goes on from what is stored, including an item whose report was lost. With 5
        // reported and 6 stored, the next run starts at 6; otherwise lost reports would add up and
        // exceed the allowance of one.
        reported = stored;
    }

    Settings settings;
    UserAccounts accounts(m_test->db(), settings, Password::Cost::Minimal);
    FixedClock clock;
    Till till(m_test->db(), clock, accounts);
    QCOMPARE(till.open().title, Till::TitleOpen);
    QVERIFY(!till.newSaleOpened());
    QCOMPARE(till.saleKey(), saleKey);
}

QTEST_GUILESS_MAIN(TestSaleCrash)
#include "tst_salecrash.moc"
