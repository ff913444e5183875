// Stock balance timings on a large shop's database: the refresh of every product against the
// product-by-product refresh it replaces. Usage: bench_stock [folder]
#include <QCoreApplication>
#include <QDir>
#include <QList>

#include "data/database.h"
#include "data/query.h"
#include "products/core/stockbalance.h"
#include "support/benchclock.h"
#include "support/benchdatabase.h"

#include <bit>

namespace {

// Codes stay double, the type balance and atualizaEstoque are given below, so a code read here
// finds its own row again without a conversion.
QList<double> productCodes(const Database& db) {
    Query query(db, QStringLiteral("SELECT \"Codigo\" FROM \"tbProdutos\" ORDER BY rowid"));
    query.exec();
    QList<double> codes;
    while (query.next())
        codes.append(query.value(0).toDouble());
    return codes;
}

double storedStock(const Database& db, double code) {
    return Query::scalar(db,
                         QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" WHERE "
                                        "\"Codigo\" = :c"),
                         {{QStringLiteral("c"), code}})
        .toDouble();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv);
    const auto db = openBenchDatabase(folder);
    const StockBalance stock(*db);
    using BenchClock::report;

    // Read before anything is timed; the count also scales the per-product estimate further down.
    const QList<double> codes = productCodes(*db);
    report(QStringLiteral("produtos"), static_cast<double>(codes.size()), QStringLiteral(""));

    // Counts across all five runs without a reset, so the report below divides by 5.0. That
    // divisor must follow the run count passed to medianMs.
    int progressCalls = 0;
    // The callback does no more than count, so its own cost hardly enters the time.
    const double all = BenchClock::medianMs(5, [&] {
        stock.whileAtualiza([&](int, int) {
            ++progressCalls;
            return true;
        });
    });
    report(QStringLiteral("Atualizar Estoque: todos os produtos, uma transação"), all,
           QStringLiteral("ms"));
    report(QStringLiteral("  (chamadas de progresso por execução)"), progressCalls / 5.0,
           QStringLiteral(""));

    // A sample spread over the catalogue; the loop over every product would take hours.
    constexpr int Sample = 20;
    // Picks evenly spaced positions: 50,000 codes give 0, 2500, 5000 and so on up to 47,500.
    // Multiplying before dividing keeps the spacing even when the count is no multiple of 20.
    QList<double> sample;
    for (int i = 0; i < Sample; ++i)
        sample.append(codes[i * codes.size() / Sample]);

    // Must stay between the full refresh and the product-by-product one: here the stored balances
    // are still those of whileAtualiza. The bits are compared, not the values, so even a
    // last-digit rounding difference counts, and so would 0.0 against -0.0.
    int differences = 0;
    for (double code : sample)
        differences += std::bit_cast<quint64>(storedStock(*db, code)) !=
                               std::bit_cast<quint64>(stock.balance(code))
                           ? 1
                           : 0;
    report(QStringLiteral("  (amostra: saldos gravados diferentes da regra)"), differences,
           QStringLiteral("produtos"));

    // One run covers the whole sample, and the median of three runs is divided by its 20 products:
    // 40 ms a run means 2 ms a product.
    const double perProduct = BenchClock::medianMs(3,
                                                   [&] {
                                                       for (double code : sample)
                                                           stock.atualizaEstoque(code);
                                                   }) /
                              Sample;
    report(QStringLiteral("AtualizaEstoque de um produto (três consultas)"), perProduct,
           QStringLiteral("ms"));
    // Scales the sample to the catalogue and turns milliseconds into seconds: 2 ms for each of
    // 50,000 products is 100 s.
    report(QStringLiteral("  laço produto a produto estimado para todos"),
           perProduct * static_cast<double>(codes.size()) / 1000.0, QStringLiteral("s"));

    const double till = BenchClock::medianMs(3,
                                             [&] {
                                                 for (double code : sample)
                                                     stock.tillBalance(code);
                                             }) /
                        Sample;
    report(QStringLiteral("saldo do caixa (E - S) de um produto"), till, QStringLiteral("ms"));
    // The peak covers the whole life of the process, so a run that had to generate the database
    // first includes that work too.
    report(QStringLiteral("pico de memória"), BenchClock::peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}
