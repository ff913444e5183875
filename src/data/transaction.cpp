/*
 * Begins a transaction, or a savepoint when the connection is already inside one; whether
 * m_savepoint is empty tells commit() and the destructor which of the two to end.
 */
#include "data/transaction.h"

#include <QAtomicInt>

#include "data/database.h"
#include "data/query.h"

#include <sqlite3.h>

namespace {

QAtomicInt savepoints;

} // namespace

Transaction::Transaction(const Database& db)
    : m_db(db) {
    if (sqlite3_get_autocommit(db.handle())) {
        Query::run(db, QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        // The counter is shared by all connections and keeps nested names distinct.
        m_savepoint = QStringLiteral("sp%1").arg(savepoints.fetchAndAddRelaxed(1));
        Query::run(db, QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
}

Transaction::~Transaction() {
    if (m_done)
        return;
    try {
        if (m_savepoint.isEmpty()) {
            Query::run(m_db, QStringLiteral("ROLLBACK"));
        } else {
            Query::run(m_db, QStringLiteral("ROLLBACK TO ") + m_savepoint);
            // ROLLBACK TO undoes the writes but leaves the savepoint open; RELEASE removes it.
            Query::run(m_db, QStringLiteral("RELEASE ") + m_savepoint);
        }
    } catch (...) {
        // A failed rollback leaves SQLite to roll back when the connection closes.
    }
}

void Transaction::commit() {
    Query::run(m_db, m_savepoint.isEmpty() ? QStringLiteral("COMMIT")
                                           : QStringLiteral("RELEASE ") + m_savepoint);
    // Reached only when the statement did not throw; otherwise the destructor still rolls back.
    m_done = true;
}
