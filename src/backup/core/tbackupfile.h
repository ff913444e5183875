#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Messages;
class QIODevice;

// The backup archive: stores files in one compressed archive, split into volumes past a size
// limit, and restores them. Each block of up to 16384 bytes is one zlib stream of its own.
class TBackupFile {
public:
    enum class BackupMode { bmAll, bmIncremental };
    enum class CompressionLevel { clFastest, clNone, clDefault, clMax };
    enum class RestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
    enum class Error {
        None = 0,
        CannotReadFile = 1,
        OverwritingFailed = 2,
        CannotReadArchive = 3,
        CannotWriteToArchive = 4,
        InvalidArchiveType = 5,
        CompressionError = 6,
        CannotCreateFileIdList = 7,
    };

    static constexpr const char* Version = "5.10";
    // The archive name that stands for the stream given with setStream().
    static constexpr const char* StreamName = ":STREAM";
    static constexpr const char* DiskPrompt = "Please insert disk %s and click OK to continue.";
    // Space a volume keeps free for one more block and its records.
    static constexpr int VolumeReserve = 16484;

    static QString errorText(Error error);

    // Percent 0 to 100; returning false stops the run.
    using ProgressHandler = std::function<bool(const QString& fileName, int percent)>;
    // Before each further volume is created or opened; false stops the run.
    using NeedDiskHandler = std::function<bool(int disk)>;
    // Before a file is restored: may change the target or refuse the file.
    using RestoreFileHandler =
        std::function<void(QString& fileName, quint32 archivedTime, bool& restore)>;
    // Before each step of putting the restored files in place (SwapJournal's steps).
    using SwapStepHandler = std::function<void(int step)>;
    using ErrorHandler = std::function<void(Error error, const QString& text)>;

    // Messages shows the disk prompt and the error box when no handler takes them.
    explicit TBackupFile(Messages& messages);
    ~TBackupFile();

    QString backupTitle() const { return m_backupTitle; }
    void setBackupTitle(const QString& title) { m_backupTitle = title; }
    BackupMode backupMode() const { return m_backupMode; }
    // Incremental backups clear the archive attribute of what they stored.
    void setBackupMode(BackupMode mode);
    CompressionLevel compressionLevel() const { return m_compressionLevel; }
    void setCompressionLevel(CompressionLevel level) { m_compressionLevel = level; }
    RestoreMode restoreMode() const { return m_restoreMode; }
    void setRestoreMode(RestoreMode mode) { m_restoreMode = mode; }
    qint32 maxSize() const { return m_maxSize; }
    // Volume size limit in bytes; 0 = no limit.
    void setMaxSize(qint32 bytes) { m_maxSize = bytes; }
    bool setArchiveFlag() const { return m_setArchiveFlag; }
    void setSetArchiveFlag(bool clear) { m_setArchiveFlag = clear; }
    bool restoreFullPath() const { return m_restoreFullPath; }
    void setRestoreFullPath(bool keep) { m_restoreFullPath = keep; }
    bool saveFileID() const { return m_saveFileID; }
    void setSaveFileID(bool save) { m_saveFileID = save; }
    QString version() const { return QString::fromLatin1(Version); }

    // Worker threads for compression; 0 = one per processor. The archive's bytes do not depend
    // on it.
    int threads() const { return m_threads; }
    void setThreads(int threads) { m_threads = threads; }
    // Companion files of a restored file (name + suffix) that the archive does not hold are
    // removed when the restored files are put in place, so that a stale journal is not replayed
    // over restored data.
    void setCompanionSuffixes(const QStringList& suffixes) { m_companionSuffixes = suffixes; }
    const QStringList& companionSuffixes() const { return m_companionSuffixes; }
    // File names that are never stored or restored (the running programs' own files, such as a
    // lock). Files being written and the restore's hidden staging files are never stored anyway.
    void setExcludedNames(const QStringList& names) { m_excludedNames = names; }
    const QStringList& excludedNames() const { return m_excludedNames; }

    // The in-memory archive used for the name StreamName; it cannot hold further volumes.
    void setStream(QIODevice* stream) { m_stream = stream; }
    QIODevice* stream() const { return m_stream; }

    ProgressHandler OnProgress;
    NeedDiskHandler OnNeedDisk;
    RestoreFileHandler OnRestoreFile;
    SwapStepHandler OnSwapStep;
    ErrorHandler OnError;

    // Masks are paths with wildcards ("/dados/*.*"); " /s" applies one to every
    // sub-folder as well. True when the whole archive was written.
    bool backup(const QStringList& masks, const QString& archiveName);
    // Backing up to a file writes the volumes under temporary names and gives them their names
    // only once the whole archive is written: a backup that fails or is stopped leaves an
    // earlier archive of the same name as it was.
    //
    // An empty destination restores every file to its stored path. Restored files are put in
    // place only when the whole archive was read without error and holds every file its header
    // and file list name; otherwise nothing changes. The files are put in place together through
    // a journal (SwapJournal), so that a crash in the middle can be repaired.
    bool restore(const QString& archiveName, const QString& destination);

    // The files restored by the last restore, in place.
    int restoredCount() const { return m_restoredCount; }
    // The error code of the last run (None when it succeeded or was stopped).
    Error lastError() const { return m_lastError; }
    // A fault of the archive's structure ("Cannot read archive", "Invalid archive type") that
    // ended the last restore outside a restored file; the caller shows it. Empty otherwise.
    const QString& fault() const { return m_fault; }
    // The last run failed because the disk of diskFullFolder() ran out of space.
    bool diskFull() const { return !m_diskFullFolder.isEmpty(); }
    const QString& diskFullFolder() const { return m_diskFullFolder; }

private:
    friend class ArchiveReader;
    friend class ArchiveWriter;

    bool askForDisk(int disk);
    bool reportProgress(const QString& fileName, int percent);
    // Ends a run: the error goes to OnError, or to the error box without a handler.
    void finish(Error error);
    void setRestoredCount(int count) { m_restoredCount = count; }
    void setFault(const QString& text) { m_fault = text; }
    void setDiskFull(const QString& folder) { m_diskFullFolder = folder; }
    int zlibLevel() const;

    Messages& m_messages;
    QString m_backupTitle;
    BackupMode m_backupMode = BackupMode::bmAll;
    CompressionLevel m_compressionLevel = CompressionLevel::clDefault;
    RestoreMode m_restoreMode = RestoreMode::rmAll;
    qint32 m_maxSize = 0;
    bool m_setArchiveFlag = false;
    bool m_restoreFullPath = false;
    bool m_saveFileID = false;
    int m_threads = 0;
    QStringList m_companionSuffixes;
    QStringList m_excludedNames;
    QIODevice* m_stream = nullptr;
    int m_restoredCount = 0;
    Error m_lastError = Error::None;
    QString m_fault;
    QString m_diskFullFolder;
};
