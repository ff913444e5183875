/*
 * Opens the database the benchmarks measure, fills it through ShopGenerator when it holds no sale
 * items, and prints where it lies.
 */
#include "support/benchdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include "data/database.h"
#include "data/query.h"
#include "support/shopgenerator.h"

std::unique_ptr<Database> openBenchDatabase(const QString& folder) {
    Database::Options options;
    options.folder = folder;
    options.createFolder = true;
    options.connectionName = QStringLiteral("bench");
    options.passwordCost = Password::Cost::Minimal;
    auto db = std::make_unique<Database>(options);
    QTextStream out(stdout);
    // One item row is enough to count as filled, so a changed Size takes effect only in a new
    // folder. An interrupted fill commits nothing and is generated again next time.
    if (Query::scalar(*db, QStringLiteral("SELECT count(*) FROM \"tbItems\"")).toInt() == 0) {
        const ShopGenerator::Size size;
        out << "Gerando: " << ShopGenerator::describe(size) << Qt::endl;
        QElapsedTimer timer;
        timer.start();
        ShopGenerator::fill(*db, size);
        // Gives SQLite's query planner statistics on the rows just written.
        Query::run(*db, QStringLiteral("ANALYZE"));
        out << "Gerado em " << timer.elapsed() << " ms" << Qt::endl;
    }
    out << "Banco: " << db->filePath() << Qt::endl;
    return db;
}

QString benchFolder(int argc, char* argv[]) {
    return argc > 1 ? QString::fromLocal8Bit(argv[1])
                    : QDir::temp().filePath(QStringLiteral("balcora-bench"));
}
