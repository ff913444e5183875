// The till on a large shop's database: a scanned code to its line on the screen (product
// look-up, availability check, item written, sale totalised), one transaction per scan. Sales of
// a few dozen items are opened and closed as at the counter; what the run adds is deleted at
// the end so the database stays as generated. Usage: bench_till [folder]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QList>

#include "common/password.h"
#include "common/settings.h"
#include "common/systemclock.h"
#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"
#include "sales/core/till.h"
#include "shell/core/useraccounts.h"
#include "support/benchclock.h"
#include "support/benchdatabase.h"

#include <algorithm>

namespace {

// 3000 scans are 75 sales of 40, so the last scan also closes a sale. Keep Scans a multiple of
// ItemsPerSale to end that way.
constexpr int Scans = 3000;
constexpr int ItemsPerSale = 40;

// Steps through the products 7919 positions at a time, wrapping at the end: with 50,000 products
// the positions run 0, 7919, 15838, and the eighth is 55433 - 50000 = 5433. As 7919 is prime, no
// product repeats before all have been used, unless their number is a multiple of 7919.
QList<QString> sampleCodes(const Database& db, int count) {
    const qint64 products =
        Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"tbProdutos\"")).toLongLong();
    Query query(db, QStringLiteral("SELECT \"Codigo\" FROM \"tbProdutos\" ORDER BY rowid"));
    query.exec();
    QList<QString> all;
    // Goes through a whole number because QString::number on a double would write a 13-digit code
    // in exponent form with six digits.
    while (query.next())
        all.append(QString::number(query.value(0).toLongLong()));
    QList<QString> codes;
    // A spread over the catalogue: every product the same chance of a different neighbour.
    for (int i = 0; i < count; ++i)
        codes.append(all.at(static_cast<int>((static_cast<qint64>(i) * 7919) % products)));
    return codes;
}

// Sorts its own copy, so the caller's list keeps its order. The position is cut down to a whole
// index: for 3000 values, 0.99 gives 2969.01 and so index 2969, while 1.0 gives the last, the
// slowest.
double percentile(QList<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<qsizetype>(fraction * static_cast<double>(values.size() - 1));
    return values.at(index);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv);
    const auto db = openBenchDatabase(folder);
    using BenchClock::report;

    // The highest keys are noted before the till opens, as opening may already add a sale. On an
    // empty table COALESCE gives 0, so the deletion at the end still matches each positive key.
    const qint64 firstSale =
        Query::scalar(*db, QStringLiteral("SELECT COALESCE(MAX(\"Chave\"), 0) FROM \"tbVendas\""))
            .toLongLong();
    const qint64 firstItem =
        Query::scalar(*db, QStringLiteral("SELECT COALESCE(MAX(\"Chave\"), 0) FROM \"tbItems\""))
            .toLongLong();
    report(QStringLiteral("itens de venda no banco"),
           Query::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM \"tbItems\"")).toDouble(),
           QString());

    Settings settings;
    UserAccounts accounts(*db, settings, Password::Cost::Minimal);
    SystemClock clock;
    Till till(*db, clock, accounts);
    till.open();
    // Makes the loop start on a new sale even when open() did not begin one.
    if (!till.newSaleOpened()) {
        till.closeSale(QStringLiteral("1"));
        till.newSale();
    }

    const QList<QString> codes = sampleCodes(*db, Scans);
    QList<double> times;
    // Refused scans are kept apart so that their times do not shift the percentiles of the scans
    // that put a line on the sale.
    QList<double> refusedTimes;
    times.reserve(Scans);
    QElapsedTimer timer;
    for (int i = 0; i < codes.size(); ++i) {
        // The timer restarts for each scan and is read right after addItem, which leaves closing
        // and opening sales out of the figures.
        timer.start();
        const Till::AddResult result = till.addItem(codes.at(i), QStringLiteral("01"));
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        (result.added() ? times : refusedTimes).append(ms);
        // Refused scans count towards the 40 as well, so a sale can hold fewer items.
        if ((i + 1) % ItemsPerSale == 0) {
            till.closeSale(QStringLiteral("100"));
            till.newSale();
        }
    }

    report(QStringLiteral("leituras de código"), Scans, QString());
    report(QStringLiteral("  recusadas pela verificação de estoque"),
           static_cast<double>(refusedTimes.size()), QString());
    report(QStringLiteral("  recusa: mediana"), percentile(refusedTimes, 0.5),
           QStringLiteral("ms"));
    report(QStringLiteral("  recusa: p99"), percentile(refusedTimes, 0.99), QStringLiteral("ms"));
    report(QStringLiteral("código lido até a linha na venda: mediana"), percentile(times, 0.5),
           QStringLiteral("ms"));
    // The goal is only printed beside the figure; missing it does not change the exit code.
    report(QStringLiteral("código lido até a linha na venda: p99"), percentile(times, 0.99),
           QStringLiteral("ms"), QStringLiteral("< 5 ms"));
    report(QStringLiteral("código lido até a linha na venda: pior"), percentile(times, 1.0),
           QStringLiteral("ms"));

    // Both deletions take effect together at the commit. The comparison is strict, so the row that
    // held the highest key before the run stays.
    Transaction transaction(*db);
    Query::run(*db, QStringLiteral("DELETE FROM \"tbItems\" WHERE \"Chave\" > :k"),
               {{QStringLiteral("k"), firstItem}});
    Query::run(*db, QStringLiteral("DELETE FROM \"tbVendas\" WHERE \"Chave\" > :k"),
               {{QStringLiteral("k"), firstSale}});
    transaction.commit();
    report(QStringLiteral("pico de memória"), BenchClock::peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}
