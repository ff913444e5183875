// Search-as-you-type in the customer registry's "Localizar" over a large shop's 50,000
// customers: each keystroke queries the name list again and moves the record to its first name.
// Usage: bench_customers [folder]
#include <QCoreApplication>
#include <QDir>

#include "common/systemclock.h"
#include "data/database.h"
#include "data/query.h"
#include "platform/urlopener.h"
#include "registries/core/customers.h"
#include "support/benchclock.h"
#include "support/benchdatabase.h"
#include "support/silentmessages.h"

#include <algorithm>
#include <vector>

namespace {

// Reports failure without opening anything, so the benchmark never starts a browser.
class NoUrls final : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};

// Takes a copy, so sorting leaves the caller's list in its order. An even count gives the upper of
// the two middle values: 1, 2, 3, 10 gives 3. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// Opens the registry once and keeps it open, so the timings hold only the searches and not the
// cost of opening.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv);
    const auto db = openBenchDatabase(folder);
    SystemClock clock;
    SilentMessages messages;
    NoUrls urls;
    Customers customers(*db, clock, messages, urls, QStringLiteral("S"));
    customers.open();
    using BenchClock::report;
    report(QStringLiteral("clientes na tabela"),
           Query::scalar(*db, QStringLiteral("SELECT count(*) FROM \"tbCliente\"")).toDouble(),
           QString());

    // What an operator types, one keystroke at a time, then erases back to an empty box.
    const QStringList words{QStringLiteral("SILVA"),   QStringLiteral("JOÃO"),
                            QStringLiteral("maria s"), QStringLiteral("SOUZA"),
                            QStringLiteral("PEREIRA"), QStringLiteral("ANA")};
    constexpr int Runs = 5;
    // Typing and erasing are kept apart because the first goal is for typed keys alone.
    std::vector<double> typing;
    std::vector<double> erasing;
    for (int run = 0; run < Runs; ++run) {
        for (const QString& word : words) {
            // "SILVA" is searched as S, SI, SIL, SILV and SILVA. Each key is timed once and stored
            // by itself, so a slow one stays visible in the worst-key figure.
            for (qsizetype n = 1; n <= word.size(); ++n)
                typing.push_back(BenchClock::medianMs(1, [&] { customers.search(word.left(n)); }));
            // Starts one letter short of the word, since the whole word was the last search typed,
            // and goes down to 0 so that the empty box is measured too.
            for (qsizetype n = word.size() - 1; n >= 0; --n)
                erasing.push_back(BenchClock::medianMs(1, [&] { customers.search(word.left(n)); }));
        }
    }
    report(QStringLiteral("Localizar: tecla digitada (consulta e move)"), median(typing),
           QStringLiteral("ms"), QStringLiteral("< 20 ms"));
    // Works on a joined copy; both the overall median and the worst key come from it.
    std::vector<double> all = typing;
    all.insert(all.end(), erasing.begin(), erasing.end());
    report(QStringLiteral("Localizar: tecla digitada ou apagada"), median(all),
           QStringLiteral("ms"), QStringLiteral("< 20 ms"));
    report(QStringLiteral("Localizar: pior tecla"), *std::max_element(all.begin(), all.end()),
           QStringLiteral("ms"));
    report(QStringLiteral("Localizar: caixa vazia (50.000 nomes)"),
           BenchClock::medianMs(Runs, [&] { customers.search(QString()); }), QStringLiteral("ms"));
    report(QStringLiteral("memória máxima"), BenchClock::peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}
