/*
 * Opens a real database in a temporary folder, under a connection name that a shared counter makes
 * different for each opening in the process.
 */
#include "support/testdatabase.h"

#include <QAtomicInt>

namespace {

QAtomicInt connections;

Database::Options options(const QString& folder) {
    Database::Options o;
    o.folder = folder;
    o.connectionName = QStringLiteral("test%1").arg(connections.fetchAndAddRelaxed(1));
    o.tablePassword = QString::fromLatin1(TestDatabase::TablePassword);
    o.passwordCost = Password::Cost::Minimal;
    return o;
}

} // namespace

TestDatabase::TestDatabase()
    : m_folderPath(m_dir.path())
    , m_db(std::make_unique<Database>(options(m_folderPath))) {}

TestDatabase::~TestDatabase() = default;

void TestDatabase::unlockUsers() {
    m_db->addPassword(QString::fromLatin1(TablePassword));
}

void TestDatabase::reopen() {
    // The old database is destroyed first; a plain assignment would build its successor while the
    // folder was still open.
    m_db.reset();
    m_db = std::make_unique<Database>(options(m_folderPath));
}
