// Cursor, filter and count timings on a large shop's database. Usage: bench_data [folder]
#include <QCoreApplication>
#include <QDir>

#include "data/cursor.h"
#include "data/database.h"
#include "data/filter.h"
#include "support/benchclock.h"
#include "support/benchdatabase.h"

#include <random>

// The opening tests build a new cursor in every run, while the search tests share one that is
// already open. The first group therefore measures opening plus moving, the second only the search
// itself.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv);
    const auto db = openBenchDatabase(folder);
    constexpr int Runs = 15;
    using BenchClock::report;

    // What the main program's start adds: PRAGMA quick_check reads the whole file once.
    report(QStringLiteral("verificar o banco inteiro ao abrir (quick_check)"),
           BenchClock::medianMs(3, [&] { db->checkIntegrity(); }), QStringLiteral("ms"));

    report(QStringLiteral("abrir cursor tbreceber (100.000) e ir ao último"),
           BenchClock::medianMs(Runs,
                                [&] {
                                    // Built inside the timed block, so creating, opening and
                                    // destroying the cursor all count.
                                    Cursor c(*db);
                                    c.open(QStringLiteral("tbreceber"));
                                    c.last();
                                }),
           QStringLiteral("ms"), QStringLiteral("< 50 ms"));

    report(QStringLiteral("abrir tbreceber pelo índice BydataVenc e ir ao último"),
           BenchClock::medianMs(Runs,
                                [&] {
                                    Cursor c(*db);
                                    // The index is chosen before the open, so the table is opened
                                    // directly in that order and not reordered afterwards.
                                    c.setIndexName(QStringLiteral("bydatavenc"));
                                    c.open(QStringLiteral("tbreceber"));
                                    c.last();
                                }),
           QStringLiteral("ms"), QStringLiteral("< 50 ms"));

    // Five runs instead of Runs, on a table with ten times the rows of tbreceber.
    report(QStringLiteral("abrir tbItems (1.000.000) e ir ao último"),
           BenchClock::medianMs(5,
                                [&] {
                                    Cursor c(*db);
                                    c.open(QStringLiteral("tbItems"));
                                    c.last();
                                }),
           QStringLiteral("ms"));

    // Opened once, outside the timings, in name order. The Nome searches below follow that order;
    // the one by Codigo does not.
    Cursor customers(*db);
    customers.setIndexName(QStringLiteral("byNome"));
    customers.open(QStringLiteral("tbCliente"));
    const QStringList prefixes{QStringLiteral("ANA S"),    QStringLiteral("JOÃO"),
                               QStringLiteral("MÁRCIO C"), QStringLiteral("SEBASTIÃO L"),
                               QStringLiteral("PAULA"),    QStringLiteral("ÁLVARO R")};
    // A fixed seed gives the same sequence of draws each time the program runs, so two runs of the
    // benchmark search for the same things.
    std::mt19937 random(7);
    constexpr int Probes = 200;
    // One search is too short to time well, so each run times 200 of them and the median is
    // divided by 200: a batch of 40 ms is reported as 0.2 ms. The generator is not reset between
    // batches, so each batch draws its own mix of prefixes.
    const auto perProbe = [&](const std::function<void(const QString&)>& probe) {
        return BenchClock::medianMs(
                   Runs,
                   [&] {
                       for (int i = 0; i < Probes; ++i)
                           probe(prefixes[static_cast<int>(random() % prefixes.size())]);
                   }) /
               Probes;
    };
    report(QStringLiteral("FindNearest em tbCliente por byNome (50.000)"),
           perProbe([&](const QString& p) { customers.findNearest({p}); }), QStringLiteral("ms"),
           QStringLiteral("< 1 ms"));
    report(QStringLiteral("Locate parcial em Nome (mesma ordem)"), perProbe([&](const QString& p) {
               customers.locate(QStringLiteral("Nome"), p, {true, false});
           }),
           QStringLiteral("ms"), QStringLiteral("< 1 ms"));
    report(QStringLiteral("Locate parcial sem distinção de caixa em Nome"),
           perProbe([&](const QString& p) {
               // The prefix is put in lower case, "ANA S" becoming "ana s", so the search has to
               // ignore case to match names stored in capitals.
               customers.locate(QStringLiteral("Nome"), p.toLower(), {true, true});
           }),
           QStringLiteral("ms"), QStringLiteral("< 1 ms"));
    report(QStringLiteral("Locate exato em Codigo (fora da ordem)"), perProbe([&](const QString&) {
               // Draws a code from 1 to 50000. The prefix perProbe hands over is ignored, but
               // drawing it still advances the generator, so each search here uses two draws.
               customers.locate(QStringLiteral("Codigo"), static_cast<int>(1 + random() % 50000));
           }),
           QStringLiteral("ms"), QStringLiteral("< 1 ms"));

    // Each run assigns this value and does not add to it, so the line printed afterwards shows the
    // count of one run.
    int unpaid = 0;
    report(QStringLiteral("contagem filtrada: tbreceber em aberto (< 01/01/1990)"),
           BenchClock::medianMs(Runs,
                                [&] {
                                    Cursor c(*db);
                                    // The filter is set before the open, so no run pays for
                                    // opening the unfiltered table first.
                                    c.setFilter(Filter().less(QStringLiteral("DataPagamento"),
                                                              QStringLiteral("01/01/1990")));
                                    c.open(QStringLiteral("tbreceber"));
                                    unpaid = c.recordCount();
                                }),
           QStringLiteral("ms"));
    report(QStringLiteral("  (contas em aberto contadas)"), unpaid, QStringLiteral("linhas"));
    // The peak covers the whole process, including the integrity check and all the cursors above.
    report(QStringLiteral("pico de memória"), BenchClock::peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}
