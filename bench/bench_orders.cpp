// Service order screen timings on a large shop's database: moving between orders (with their
// lines), the previous-services query and each keystroke of the search panel. Goal: every
// median under 20 ms. Usage: bench_orders [folder]
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "common/systemclock.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/query.h"
#include "service_orders/core/orderitems.h"
#include "service_orders/core/ordersearch.h"
#include "service_orders/core/previousservices.h"
#include "service_orders/core/serviceorder.h"
#include "support/benchclock.h"
#include "support/benchdatabase.h"

#include <algorithm>

namespace {

// One limit for all the timings, each of them a single action of the operator.
const QString Goal = QStringLiteral("< 20 ms");

// A NULL result becomes an empty string.
QString textOf(const Database& db, const QString& sql) {
    return Query::scalar(db, sql).toString();
}

// The median of one keystroke: the box's texts typed one character at a time, each measured.
double keystrokeMs(OrderSearch& search, OrderSearch::Mode mode, const QString& text) {
    // Holds one time per text length, each already a median of five, so a single disturbed call
    // does not decide the result.
    QList<double> times;
    // "1234" is typed as 1, 12, 123 and 1234. That gives four times, and index 2 after sorting is
    // the third smallest. The text must have at least one character, or there is no time to pick.
    for (int i = 1; i <= text.size(); ++i) {
        // Choosing the mode again before each text is left out of the measured time.
        search.choose(mode);
        const QString typed = text.left(i);
        times << BenchClock::medianMs(5, [&] { search.typed(typed); });
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

// Moves through the orders first, then takes the customer and serial number for the later queries
// from the order it ends on. Reordering the steps would change what those queries look for.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv);
    const auto db = openBenchDatabase(folder);
    using BenchClock::report;
    report(QStringLiteral("ordens de serviço"),
           Query::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM \"TOrdemServico\"")).toDouble(),
           QString());
    report(QStringLiteral("linhas de ordens"),
           Query::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM \"tbitemsordem\"")).toDouble(),
           QString());

    const SystemClock clock;
    ServiceOrder order(*db, clock, 10);
    order.open();
    int lines = 0;
    // The steps back come first, so the steps forward that follow have orders ahead of them.
    const double prior = BenchClock::medianMs(51, [&] {
        order.prior();
        // Asking for the line count makes the order's lines part of each measured move. The sum
        // over both directions is printed below.
        lines += order.items().lines().recordCount();
    });
    const double next = BenchClock::medianMs(51, [&] {
        order.next();
        lines += order.items().lines().recordCount();
    });
    report(QStringLiteral("anterior (ler a tabela de novo, mover, linhas da ordem)"), prior,
           QStringLiteral("ms"), Goal);
    report(QStringLiteral("próxima"), next, QStringLiteral("ms"), Goal);
    report(QStringLiteral("  (linhas lidas)"), lines, QString());
    const double first = BenchClock::medianMs(11, [&] { order.first(); });
    // Besides being measured, this leaves the screen on the last order, which the next lines read.
    const double last = BenchClock::medianMs(11, [&] { order.last(); });
    report(QStringLiteral("primeira"), first, QStringLiteral("ms"), Goal);
    report(QStringLiteral("última"), last, QStringLiteral("ms"), Goal);

    const double customer = order.orders().value(QStringLiteral("CodCliente")).toDouble();
    const QString serial = order.orders().value(QStringLiteral("NumSerie")).toString();
    // Taken once, so all the queries of previous services use the same day even if the run passes
    // midnight.
    const QDate today = clock.today();
    int found = 0;
    const double byCustomer = BenchClock::medianMs(21, [&] {
        // Measures the list of earlier orders plus the lines of its first one. The check for an
        // empty list is needed because first() requires an element.
        const QList<PreviousServices::Order> orders =
            PreviousServices::ofCustomer(*db, customer, today);
        found += int(orders.size());
        if (!orders.isEmpty())
            found += int(PreviousServices::lines(*db, orders.first().chave).size());
    });
    const double bySerial = BenchClock::medianMs(
        21, [&] { found += int(PreviousServices::ofSerial(*db, serial, today).size()); });
    report(QStringLiteral("serviços anteriores do cliente (F7), com linhas"), byCustomer,
           QStringLiteral("ms"), Goal);
    report(QStringLiteral("serviços anteriores do nº de série (F8)"), bySerial,
           QStringLiteral("ms"), Goal);
    report(QStringLiteral("  (linhas achadas)"), found, QString());

    OrderSearch search(*db);
    int follows = 0;
    // The move of the main screen happens inside the callback, so when a key triggers it, its cost
    // is part of that key's time. The counter shows how often it happened.
    search.setFollower([&](double number) {
        // The screen follows the panel to the same order.
        order.goToNumber(number);
        ++follows;
    });
    // Picks a number near the middle of the table. A highest number of 20000 gives 10000 + 7 =
    // 10007, typed as five keys.
    const QString number = QString::number(
        Query::scalar(*db, QStringLiteral("SELECT MAX(\"Codigo\") FROM \"TOrdemServico\""))
                .toLongLong() /
            2 +
        7);
    // Takes the name on the 778th order by key, cut to 8 characters, so the search has a real
    // match and at most eight keys are timed.
    const QString name = textOf(*db, QStringLiteral("SELECT \"NomeCliente\" FROM "
                                                    "\"TOrdemServico\" ORDER BY \"Chave\" "
                                                    "LIMIT 1 OFFSET 777"))
                             .left(8);
    report(QStringLiteral("tecla na pesquisa por número (\"%1\")").arg(number),
           keystrokeMs(search, OrderSearch::Mode::Number, number), QStringLiteral("ms"), Goal);
    report(QStringLiteral("tecla na pesquisa por nome (\"%1\")").arg(name),
           keystrokeMs(search, OrderSearch::Mode::Name, name), QStringLiteral("ms"), Goal);
    // The serial number comes from the last order, read above.
    report(QStringLiteral("tecla na pesquisa por nº de série (\"%1\")").arg(serial),
           keystrokeMs(search, OrderSearch::Mode::Serial, serial), QStringLiteral("ms"), Goal);
    report(QStringLiteral("  (movimentos da tela)"), follows, QString());
    report(QStringLiteral("pico de memória"), BenchClock::peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}
