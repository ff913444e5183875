#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;
class QTemporaryFile;

// Restored files are written beside their targets under hidden temporary names, synced, and put
// in place all together through a SwapJournal, so that a restore that fails half way leaves the
// folder as it was and one that is killed while it puts the files in place can be finished.
class RestoreStaging {
public:
    enum class Outcome { Done, DiskFull, Failed };

    // Companions (target + suffix) that are not restored themselves are removed on commit. The
    // journal is kept in journalFolder (empty: the folder of the first restored file).
    RestoreStaging(const QStringList& companionSuffixes, const QString& journalFolder);
    ~RestoreStaging();
    RestoreStaging(const RestoreStaging&) = delete;
    RestoreStaging& operator=(const RestoreStaging&) = delete;

    // Creates the target's folder when missing; false when it cannot be.
    bool prepareFolder(const QString& target);
    // Starts the temporary file of target; nullptr when it cannot be created. A target begun
    // before is replaced.
    QFile* begin(const QString& target);
    // Closes the file begun last with the given modification time.
    Outcome end(const QDateTime& modified);

    // Puts every staged file in place; when it fails, nothing changed.
    Outcome commit(const std::function<void(int step)>& onStep);
    // Removes the temporary files and the folders made for them.
    void discard();

    int count() const { return int(m_staged.size()); }

private:
    struct Staged {
        QString temporary;
        QString target;
    };

    QStringList m_companions;
    QString m_journalFolder;
    QList<Staged> m_staged;
    QStringList m_madeFolders;
    std::unique_ptr<QTemporaryFile> m_current;
    QString m_currentTarget;
};
