#include <QProcess>
#include <QTest>

#include "data/query.h"
#include "products/core/stockbalance.h"
#include "support/builders.h"
#include "support/testdatabase.h"

namespace {

// Generous: the saver is a real process on a possibly busy machine.
constexpr int WaitMs = 30000;
constexpr double Code = 100;

} // namespace

// A stock entry and the stored balance it changes are one write: a program killed while saving
// leaves both or neither.
class TestStockEntryCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWhileSaving_data();
    void killedWhileSaving();
};

void TestStockEntryCrash::killedWhileSaving_data() {
    QTest::addColumn<QString>("stage"); // where the saver stands when it is killed
    QTest::addColumn<int>("entries");
    QTest::addColumn<double>("stored");

    QTest::newRow("between the entry and the balance") << QStringLiteral("between") << 1 << 4.0;
    QTest::newRow("after the save") << QStringLiteral("saved") << 2 << 14.0;
}

void TestStockEntryCrash::killedWhileSaving() {
    QFETCH(QString, stage);
    QFETCH(int, entries);
    QFETCH(double, stored);
    TestDatabase test;
    Builders build(test.db());
    build.product(Code, {{QStringLiteral("Descricao"), QStringLiteral("PARAFUSO")}});
    build.stockEntry(Code, 4);
    StockBalance(test.db()).atualizaEstoque(Code);

    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QStringLiteral(STOCK_ENTRY_SAVER_PATH), {test.folder(), stage});
    QVERIFY(saver.waitForStarted(WaitMs));
    while (!saver.canReadLine())
        QVERIFY2(saver.waitForReadyRead(WaitMs), "the saver ended or went silent");
    QCOMPARE(QString::fromUtf8(saver.readLine().trimmed()), stage);
    saver.kill(); // SIGKILL: no destructor, no rollback, no close
    QVERIFY(saver.waitForFinished(WaitMs));
    QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

    test.reopen();
    Database& db = test.db();
    QCOMPARE(Query::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"tbReposicao\"")).toInt(),
             entries);
    const double kept = Query::scalar(db,
                                      QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" "
                                                     "WHERE \"Codigo\" = :c"),
                                      {{QStringLiteral("c"), Code}})
                            .toDouble();
    QCOMPARE(kept, stored);
    QCOMPARE(kept, StockBalance(db).balance(Code));
}

QTEST_GUILESS_MAIN(TestStockEntryCrash)
#include "tst_stockentrycrash.moc"
