/*
 * Takes the database folder's lock, trying again until the wait is over, and keeps it in m_lock
 * until release or destruction.
 */
#include "backup/core/mainprogramguard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace {

constexpr int retryMs = 100;

} // namespace

MainProgramGuard::MainProgramGuard(int waitMs)
    : m_waitMs(waitMs) {}

MainProgramGuard::~MainProgramGuard() = default;

DatabaseLock::Outcome MainProgramGuard::acquire(const QString& folder) {
    if (m_lock && m_lock->folder() == QDir(folder).absolutePath() && m_lock->isTaken())
        return DatabaseLock::Outcome::Taken;
    release();
    auto lock = std::make_unique<DatabaseLock>(folder);
    const QDeadlineTimer deadline(m_waitMs);
    // The first try does not depend on the deadline, so a wait of 0 still makes one.
    DatabaseLock::Outcome outcome = lock->take();
    while (outcome == DatabaseLock::Outcome::Held && !deadline.hasExpired()) {
        // Keeps the windows alive during the wait; event handlers may therefore run inside this
        // call.
        QCoreApplication::processEvents();
        QThread::msleep(retryMs);
        outcome = lock->take();
    }
    m_holder = lock->holder();
    if (outcome == DatabaseLock::Outcome::Taken)
        m_lock = std::move(lock);
    return outcome;
}

void MainProgramGuard::release() {
    m_lock.reset();
}
