#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// Keeps a database folder to one program at a time, whatever the account or the program home:
// a lock file beside the database, held by the main program for its whole run and by Back-Up
// while it copies or replaces the database. The lock of a process that died on this machine is
// taken over at once. Taking the lock first finishes a restore that was interrupted while it put
// its files in place, so that nothing ever opens a half-restored database.
class DatabaseLock {
public:
    static constexpr const char* FileName = "balcora.lock";
    // The lock file and the helper file the lock uses while it takes over a stale lock: files of
    // the running programs, never data.
    static QStringList fileNames();

    explicit DatabaseLock(const QString& folder);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    enum class Outcome {
        Taken,
        Held,       // another program holds it
        NoAccess,   // the folder does not let this account make the lock file
        Unrepaired, // an interrupted restore could not be finished; the lock is let go
    };
    Outcome take();
    void release();
    bool isTaken() const;

    const QString& folder() const { return m_folder; }
    // After take() said Held: the program that holds the lock ("Balcora", "Back-Up"); empty when
    // the lock file cannot be read.
    const QString& holder() const { return m_holder; }

    // What the main program says when take() did not give it the lock.
    static QString refusal(Outcome outcome, const QString& holder, const QString& folder);

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QString m_holder;
};
