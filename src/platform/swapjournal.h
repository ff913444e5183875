#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Puts a set of staged files in place together so that a crash at any moment can be repaired.
// The swap is recorded in a journal beside the files before the first rename; whoever takes
// the folder next finishes it, or puts the old files back when a staged file has gone. The
// swap's own files are hidden: the journal, the staged files, and the replaced files, which are
// kept aside until every new file is in place.
class SwapJournal {
public:
    static constexpr const char* FileName = ".restauro-diario";

    // The QTemporaryFile template of a file staged to take target's place.
    static QString stagedTemplate(const QString& target);
    // True for the names of the swap's own files: never data.
    static bool isOwnFile(const QString& fileName);

    // The journal lives in folder; the swap's paths are recorded relative to it.
    explicit SwapJournal(const QString& folder);

    // staged, complete and synced, takes target's place; target need not exist.
    void place(const QString& staged, const QString& target);
    // path goes with the swap when it exists.
    void remove(const QString& path);
    // Called before each step with its number: 0 before the journal is written, 1 before the
    // first rename, one more after each rename, and last before the journal is removed.
    void setStepHandler(std::function<void(int step)> handler) { m_onStep = std::move(handler); }

    enum class Outcome { Done, DiskFull, Failed };
    // Records the swap, carries it out and clears up. When it fails every file is as it was
    // before and the staged files are left to the caller.
    Outcome run();

    enum class Recovery { Clean, Finished, RolledBack, Failed };
    // Finishes, or rolls back, a swap that was interrupted in folder, and removes the staged
    // files of a restore that ended before its swap began. Failed: a journal is there that
    // cannot be read or carried out; what it names is left as it is.
    static Recovery recover(const QString& folder);

private:
    struct Placement {
        QString staged;
        QString target;
        QString aside; // empty when the target did not exist
    };
    struct Removal {
        QString path;
        QString aside;
    };

    QString journalPath() const;
    QByteArray serialise() const;
    bool parse(const QByteArray& text);
    void step();
    bool rollBack(int renamed);
    bool finishForward();
    bool putBack();
    QStringList folders() const;
    void removeAsides() const;

    QString m_folder;
    QList<Placement> m_placements;
    QList<Removal> m_removals;
    std::function<void(int)> m_onStep;
    int m_step = 0;
};
