#pragma once

#include <QString>

#include "platform/databaselock.h"

#include <memory>

// Back-Up must not copy or replace the database while another program uses it. The main
// program holds the database folder's lock until it has ended; taking the same lock here waits
// for that, and keeps every other program away until the backup or restore is over.
class MainProgramGuard {
public:
    // Waits up to waitMs for the program holding the lock to let it go.
    explicit MainProgramGuard(int waitMs);
    ~MainProgramGuard();

    // Takes the lock of the database folder; Held when another program still holds it after
    // the wait (holder() then names it).
    DatabaseLock::Outcome acquire(const QString& folder);
    const QString& holder() const { return m_holder; }
    void release();

private:
    int m_waitMs;
    std::unique_ptr<DatabaseLock> m_lock;
    QString m_holder;
};
