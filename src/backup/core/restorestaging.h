#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QTemporaryFile;

// Restored files are written beside their targets under temporary names and put in place all
// together, so that a restore that fails half way leaves the folder as it was.
class RestoreStaging {
public:
    // Companions (target + suffix) that are not restored themselves are removed on commit.
    explicit RestoreStaging(const QStringList& companionSuffixes);
    ~RestoreStaging();
    RestoreStaging(const RestoreStaging&) = delete;
    RestoreStaging& operator=(const RestoreStaging&) = delete;

    // Creates the target's folder when missing; false when it cannot be.
    bool prepareFolder(const QString& target);
    // Starts the temporary file of target; nullptr when it cannot be created. A target begun
    // before is replaced.
    QFile* begin(const QString& target);
    // Closes the file begun last with the given modification time; false when that fails.
    bool end(const QDateTime& modified);

    // Puts every staged file in place; false when one could not be, and then nothing changed.
    bool commit();
    // Removes the temporary files and the folders made for them.
    void discard();

    int count() const { return int(m_staged.size()); }

private:
    struct Staged {
        QString temporary;
        QString target;
    };

    QStringList m_companions;
    QList<Staged> m_staged;
    QStringList m_madeFolders;
    std::unique_ptr<QTemporaryFile> m_current;
    QString m_currentTarget;
};
