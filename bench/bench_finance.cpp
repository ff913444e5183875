// Finance timings on a large shop's database (100,000 receivables and 100,000 payables, 200,000
// sales, 20,000 service orders): each filter choice of the account windows with its total, a
// year's cash flow with its sub-totals, and each drill-down. Goals: a choice under 50 ms, the
// cash flow under 200 ms, a drill-down under 50 ms (medians). Usage: bench_finance [folder]
//
// The generator leaves the service orders without a receipt date and the sales without a total;
// the cash flow counts both, so this benchmark gives the finished orders a receipt date three
// days after they were opened and every sale the total of its items, in a folder of its own.
#include <QCoreApplication>
#include <QDir>

#include "common/clock.h"
#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"
#include "finance/core/cashflow.h"
#include "finance/core/ledgerbook.h"
#include "support/benchclock.h"
#include "support/benchdatabase.h"
#include "support/silentmessages.h"

#include <memory>

namespace {

// Also used for the drill-downs, which have the same 50 ms limit.
const QString ChoiceGoal = QStringLiteral("< 50 ms");
const QString FlowGoal = QStringLiteral("< 200 ms");

// The name questions of the search choices are answered with the name given.
class AnsweringMessages final : public Messages {
public:
    // Set before each search case. It is returned as a present value even when empty, so a
    // question never looks cancelled.
    QString answer;
    // Questions are cancelled, file choices come back empty and no printer is chosen, so no step
    // can wait for a person.
    Button ask(const Prompt&) override { return Button::Cancel; }
    std::optional<QString> input(const QString&, const QString&, const QString&, Echo) override {
        return answer;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QString&) override { return false; }
};

// A clock that stands on the last day the generated data reaches.
class BenchDay final : public Clock {
public:
    // A fixed day keeps the choices that depend on today on the same rows, whatever the date of
    // the run. The current month is June 2026.
    QDateTime now() const override { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); }
};

// Does its work once per database: any order that already has a DtOs means an earlier run filled
// the data in, and the function returns at once.
void addReceipts(Database& db) {
    if (Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"TOrdemServico\" WHERE \"DtOs\" "
                                         "IS NOT NULL"))
            .toInt() > 0)
        return;
    // Both updates must be stored together. The test above looks only at the orders, so if the
    // first update were kept without the second, the next run would return early and leave the
    // sales without totals.
    Transaction transaction(db);
    // An order opened on 2025-03-10 gets 2025-03-13. Orders in any other state keep an empty date.
    // SUM over no rows is NULL, so a finished order without items gets no total.
    Query::run(db, QStringLiteral(
                       "UPDATE \"TOrdemServico\" SET \"DtOs\" = date(\"Data\", '+3 days'), "
                       "\"HrOs\" = '16:00:00', \"VrTotal\" = (SELECT ROUND(SUM(\"Valor\"), 2) "
                       "FROM \"tbitemsordem\" WHERE \"CodVenda\" = \"TOrdemServico\".\"Chave\") "
                       "WHERE \"Andamento\" = 'FINALIZADO'"));
    // Two items at 4.50 and one at 10.00 give 19.00. Rounding to two places removes the small
    // errors of floating-point sums.
    Query::run(db, QStringLiteral("UPDATE \"tbVendas\" SET \"VrVenda\" = (SELECT "
                                  "ROUND(SUM(\"Qtd\" * \"ValorUni\"), 2) FROM \"tbItems\" WHERE "
                                  "\"Link\" = \"tbVendas\".\"Chave\")"));
    transaction.commit();
    // Refreshes the statistics SQLite plans its queries with, since the updates have just changed
    // the values in the date and total columns.
    Query::run(db, QStringLiteral("ANALYZE"));
}

// Measures one account window from its opening through the record choices, the searches and one
// key of the name search. The same book is used throughout, so each case starts from the state the
// one before it left.
void benchBook(const LedgerProfile& profile, Database& db, const Clock& clock) {
    using BenchClock::report;
    const QString prefix = profile.kind == LedgerProfile::Kind::Receivables
                               ? QStringLiteral("receber: ")
                               : QStringLiteral("pagar: ");
    // Declared before the book that is given it, so it outlives the book.
    AnsweringMessages messages;
    LedgerBook book(profile, db, clock, messages);
    report(prefix + QStringLiteral("abrir (lista, lembrete, \"Não Paga\")"),
           BenchClock::medianMs(5,
                                [&] {
                                    // Closing first makes every run a real opening. The last run
                                    // leaves the book open, as all the cases below need.
                                    book.close();
                                    book.open();
                                }),
           QStringLiteral("ms"));
    // The timed blocks overwrite this in every run, so after a measurement it holds the row count
    // of the last one.
    int rows = 0;
    // The dates are text, day first, as typed into the two boxes.
    const LedgerBook::DateBoxes year{QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025")};
    const LedgerBook::DateBoxes month{QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025")};
    // Empty date boxes mean the choice runs without a period.
    struct RecordCase {
        const char* name;
        RecordChoice choice;
        LedgerBook::DateBoxes dates;
    };
    const QList<RecordCase> records{
        {"\"Não Paga\", sem datas", RecordChoice::NotPaid, {}},
        {"\"Não Paga\", um ano", RecordChoice::NotPaid, year},
        {"\"Paga\", sem datas", RecordChoice::Paid, {}},
        {"\"Todas\"", RecordChoice::All, {}},
        {"vencimento num mês (Enter em \"A:\")", RecordChoice::Range, month},
        {"\"Vencidas\"", RecordChoice::Overdue, {}},
        {"\"Mês Atual\"", RecordChoice::CurrentMonth, {}},
    };
    for (const RecordCase& c : records) {
        // The two kinds of account do not have to offer the same choices; one the profile lacks is
        // left out of the results.
        if (!profile.recordOption(c.choice))
            continue;
        const double ms = BenchClock::medianMs(11, [&] {
            // The dates go in before the choice, so the choice already works with the period of
            // its own case and not that of the case before.
            book.setRecordDates(c.dates);
            book.chooseRecord(c.choice);
            rows = book.count();
        });
        report(prefix + QString::fromUtf8(c.name) + QStringLiteral(" + total"), ms,
               QStringLiteral("ms"), ChoiceGoal);
        report(QStringLiteral("    (%1 registros, %2)").arg(rows).arg(book.totalText()), rows,
               QString());
    }
    // Like RecordCase, with the reply to give when the choice asks for a name.
    struct SearchCase {
        const char* name;
        SearchChoice choice;
        LedgerBook::DateBoxes dates;
        QString answer;
    };
    // Both search texts come from the table itself, so the searches have at least one row to find.
    // The table name is put into the SQL as a quoted identifier because SQLite cannot bind names
    // as parameters.
    const QString person =
        Query::scalar(
            db,
            QStringLiteral("SELECT \"Nome\" FROM %1 LIMIT 1").arg(quoteIdentifier(profile.table)))
            .toString();
    const QString reference = Query::scalar(db, QStringLiteral("SELECT \"Fantasia\" FROM %1 "
                                                               "LIMIT 1")
                                                    .arg(quoteIdentifier(profile.table)))
                                  .toString();
    const QList<SearchCase> searches{
        {"pesquisa: pagas num ano", SearchChoice::Paid, year, {}},
        {"pesquisa: não pagas", SearchChoice::NotPaid, {}, {}},
        {"pesquisa: referência (todas a mesma)", SearchChoice::ReferenceAll, {}, reference},
        {"pesquisa: referência, não paga, num ano", SearchChoice::ReferenceNotPaid, year,
         reference},
        {"pesquisa: credor", SearchChoice::Creditor, {}, person},
        {"pesquisa: credor pelo início (\"ANA*\")",
         SearchChoice::Creditor,
         {},
         QStringLiteral("ANA*")},
        {"pesquisa: \"Todas\"", SearchChoice::All, {}, {}},
    };
    for (const SearchCase& c : searches) {
        // Must be in place before the choice is made, because the question is answered from inside
        // it.
        messages.answer = c.answer;
        const double ms = BenchClock::medianMs(11, [&] {
            book.setSearchDates(c.dates);
            book.chooseSearch(c.choice);
            rows = book.count();
        });
        report(prefix + QString::fromUtf8(c.name) + QStringLiteral(" + total"), ms,
               QStringLiteral("ms"), ChoiceGoal);
        report(QStringLiteral("    (%1 registros, %2)").arg(rows).arg(book.totalText()), rows,
               QString());
    }
    // Puts the whole account list back, so the key is measured over all the rows.
    book.chooseRecord(RecordChoice::All);
    report(prefix + QStringLiteral("\"Localizar\" (uma tecla)"),
           BenchClock::medianMs(11, [&] { book.findNearest(QStringLiteral("MAR")); }),
           QStringLiteral("ms"), ChoiceGoal);
}

} // namespace

// Both ledgers are measured first, then the cash flow. The flow's steps build on each other: the
// period, then a drill-down, then the items of one of its rows.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Uses its own default folder because addReceipts changes the data for good, and the other
    // benchmarks should find it as generated. A folder given as an argument is changed in the same
    // way.
    const QString folder = argc > 1
                               ? QString::fromLocal8Bit(argv[1])
                               : QDir::temp().filePath(QStringLiteral("balcora-bench-finance"));
    const auto db = openBenchDatabase(folder);
    addReceipts(*db);
    using BenchClock::report;
    for (const char* table : {"tbreceber", "tbpagar", "tbVendas", "TOrdemServico"})
        report(QString::fromLatin1(table),
               Query::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM %1")
                                      .arg(quoteIdentifier(QString::fromLatin1(table))))
                   .toDouble(),
               QString());

    const BenchDay clock;
    benchBook(LedgerProfile::receivables(), *db, clock);
    benchBook(LedgerProfile::payables(), *db, clock);

    // One object serves all the steps below, so the period and the open drill-down carry over from
    // one measurement to the next.
    CashFlow flow(*db);
    flow.open();
    const QDate from(2025, 1, 1);
    const QDate to(2025, 12, 31);
    const double year = BenchClock::medianMs(11, [&] { flow.compute(from, to); });
    report(QStringLiteral("fluxo: um ano com subtotais"), year, QStringLiteral("ms"), FlowGoal);
    report(QStringLiteral("    (%1 entradas, %2 saídas; %3)")
               .arg(flow.entries().recordCount())
               .arg(flow.exits().recordCount())
               .arg(flow.balanceText()),
           flow.entries().recordCount(), QString());
    // The call names only a mode and no dates, so it comes after compute has been given the year.
    const double sales =
        BenchClock::medianMs(11, [&] { flow.openDrillDown(CashFlow::Mode::Sales); });
    report(QStringLiteral("fluxo: detalhes vendas"), sales, QStringLiteral("ms"), ChoiceGoal);
    report(QStringLiteral("    (%1 vendas)").arg(flow.drillDown().recordCount()),
           flow.drillDown().recordCount(), QString());
    // The key is read now because the drill-down is filled with orders further down, and the sale
    // would no longer be in it.
    const qint64 sale = flow.drillDown().valueAt(1, QStringLiteral("Chave")).toLongLong();
    const double saleItems = BenchClock::medianMs(11, [&] { flow.openItems(sale); });
    report(QStringLiteral("fluxo: itens de uma venda"), saleItems, QStringLiteral("ms"),
           ChoiceGoal);
    const double orders =
        BenchClock::medianMs(11, [&] { flow.openDrillDown(CashFlow::Mode::Orders); });
    report(QStringLiteral("fluxo: detalhes ordens de serviço"), orders, QStringLiteral("ms"),
           ChoiceGoal);
    report(QStringLiteral("    (%1 ordens)").arg(flow.drillDown().recordCount()),
           flow.drillDown().recordCount(), QString());
    // openItems receives only a key, so it is called while the drill-down the key came from is
    // still open.
    const qint64 order = flow.drillDown().valueAt(1, QStringLiteral("Chave")).toLongLong();
    const double orderItems = BenchClock::medianMs(11, [&] { flow.openItems(order); });
    report(QStringLiteral("fluxo: itens de uma ordem"), orderItems, QStringLiteral("ms"),
           ChoiceGoal);
    // Repeats the year with the order drill-down and its items open. Set against the first figure,
    // it shows what keeping them open adds.
    const double withDrillDown = BenchClock::medianMs(11, [&] { flow.compute(from, to); });
    report(QStringLiteral("fluxo: um ano, com o detalhe aberto"), withDrillDown,
           QStringLiteral("ms"), FlowGoal);
    report(QStringLiteral("memória (pico)"), BenchClock::peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}
