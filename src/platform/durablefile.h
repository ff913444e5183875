#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// Writes that outlast a crash or a power cut. A file that replaces another is written under a
// temporary name beside it (hidden, ending in ".parcial-" and six characters), synced, and renamed
// over the old one in one step; the folder is synced so that the rename itself lasts.
class DurableFile {
public:
    enum class Outcome { Done, DiskFull, Failed };

    // The QTemporaryFile template of a temporary file beside target.
    static QString temporaryTemplate(const QString& target);
    // True for a name made from temporaryTemplate(): a file being written or one a killed
    // program left behind, never data.
    static bool isTemporaryName(const QString& fileName);
    // The name of the file a temporary one was made for.
    static QString targetOfTemporary(const QString& fileName);

    // Writes Qt's buffer of the open file out.
    static Outcome flush(QFileDevice& file);
    // Writes Qt's buffer and the system's cache of the open file to the disk.
    static Outcome sync(QFileDevice& file);
    // Syncs a file that was written and closed before.
    static Outcome sync(const QString& path);
    // Asks the system to start writing out what was written to the file so far, without waiting:
    // the sync at the end then has little left to wait for, and the disk works while the
    // program goes on. Worth calling every few megabytes of a large file.
    static void startWriteback(QFileDevice& file);
    // How often a writer calls startWriteback(), in bytes.
    static constexpr qint64 WritebackEvery = 8 << 20;
    // Makes the names created, renamed or removed in folder last. Windows keeps them without it.
    static bool syncFolder(const QString& folder);
    // Renames from to to, replacing to in one step: there is never a moment without either.
    static bool replace(const QString& from, const QString& to);
    // Writes bytes to path through a synced temporary file beside it, for the owner only.
    static Outcome write(const QString& path, const QByteArray& bytes);

    // Writes all of data to file, going on after a short write so that a full disk is told
    // apart from other failures.
    static Outcome writeAll(QFileDevice& file, const char* data, qint64 size);
    // The outcome of a failed write or flush of file: was the disk full?
    static Outcome writeFailure(const QFileDevice& file);
};
