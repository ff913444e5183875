// Saves one stock entry of 10 units of product 100 into a database and waits to be killed,
// reporting where it stands: "between" while the entry is written and the product's stored
// balance is about to be (the save holds there), or "saved" once the save has returned.
// Usage: stock_entry_saver <database folder> between|saved
#include <QCoreApplication>
#include <QTextStream>

#include "common/messages.h"
#include "common/password.h"
#include "common/systemclock.h"
#include "data/database.h"
#include "data/query.h"
#include "products/core/stockentries.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

class AlwaysYes final : public Messages {
public:
    Button ask(const Prompt&) override { return Button::Yes; }
    std::optional<QString> input(const QString&, const QString&, const QString&, Echo) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QString&) override { return false; }
};

[[noreturn]] void waitToBeKilled() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

void holdHere(sqlite3_context*, int, sqlite3_value**) {
    std::fputs("between\n", stdout);
    std::fflush(stdout);
    waitToBeKilled();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    Database::Options options;
    options.folder = args.at(1);
    options.passwordCost = Password::Cost::Minimal;
    Database db(options);
    if (args.at(2) == QLatin1String("between")) {
        sqlite3_create_function_v2(db.handle(), "segurar", 0, SQLITE_UTF8, nullptr, holdHere,
                                   nullptr, nullptr, nullptr);
        Query::run(db, QStringLiteral("CREATE TEMP TRIGGER \"segura\" BEFORE UPDATE ON "
                                      "\"tbProdutos\" BEGIN SELECT segurar(); END"));
    }
    AlwaysYes messages;
    SystemClock clock;
    StockEntries entries(db, messages, clock);
    entries.setShownProduct([] {
        return StockEntries::Product{100.0, QStringLiteral("PARAFUSO"), 10.0};
    });
    entries.open();
    if (entries.addNew() != StockEntries::Result::Done)
        return 1;
    entries.setField(QStringLiteral("Codigo"), 100.0);
    entries.setField(QStringLiteral("Descricao"), QStringLiteral("PARAFUSO"));
    entries.setField(QStringLiteral("Qtd"), 10.0);
    entries.setField(QStringLiteral("PrecoCompra"), 2.5);
    entries.setField(QStringLiteral("NFiscal"), 1234.0);
    if (entries.save() != StockEntries::Result::Done)
        return 1;
    QTextStream(stdout) << "saved" << Qt::endl;
    waitToBeKilled();
}
