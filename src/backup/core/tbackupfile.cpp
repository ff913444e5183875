/*
 * Keeps the settings and the outcome of archive runs, while the reading and writing is done by an
 * ArchiveWriter or ArchiveReader built for one run on a reference to this object. Both runs first
 * clear what the last one left, and the worker then reports back through the private helpers here.
 * Those helpers prefer a handler and fall back to Messages where there is a dialog to show.
 */
#include "backup/core/tbackupfile.h"

#include "backup/core/archivereader.h"
#include "backup/core/archivewriter.h"
#include "common/messages.h"

QString TBackupFile::errorText(Error error) {
    switch (error) {
    case Error::CannotReadFile:
        return QStringLiteral("Cannot read file");
    case Error::OverwritingFailed:
        return QStringLiteral("Overwriting file failed");
    case Error::CannotReadArchive:
        return QStringLiteral("Cannot read archive");
    case Error::CannotWriteToArchive:
        return QStringLiteral("Cannot write to archive");
    case Error::InvalidArchiveType:
        return QStringLiteral("Invalid archive type");
    case Error::CompressionError:
        return QStringLiteral("Compression error");
    case Error::CannotCreateFileIdList:
        return QStringLiteral("Cannot create temporary file to save the file IDs");
    case Error::None:
        break;
    }
    return {};
}

TBackupFile::TBackupFile(Messages& messages)
    : m_messages(messages) {}

TBackupFile::~TBackupFile() = default;

void TBackupFile::setBackupMode(BackupMode mode) {
    m_backupMode = mode;
    // Switches the flag on but never off: going back to bmAll leaves it set, and a
    // setSetArchiveFlag(false) made after this call wins.
    if (mode == BackupMode::bmIncremental)
        m_setArchiveFlag = true;
}

int TBackupFile::zlibLevel() const {
    switch (m_compressionLevel) {
    case CompressionLevel::clFastest:
        return 1;
    case CompressionLevel::clNone:
        return 0;
    case CompressionLevel::clMax:
        return 9;
    case CompressionLevel::clDefault:
        break;
    }
    // zlib's own default level (Z_DEFAULT_COMPRESSION).
    return -1;
}

bool TBackupFile::askForDisk(int disk) {
    if (OnNeedDisk)
        return OnNeedDisk(disk);
    // Disk 2 gives "Please insert disk 2 and click OK to continue."
    const QString text =
        QString::fromLatin1(DiskPrompt).replace(QLatin1String("%s"), QString::number(disk));
    return m_messages.ask({m_backupTitle, text, Messages::Icon::Information,
                           Messages::Buttons(Messages::Button::Ok) | Messages::Button::Cancel,
                           Messages::Button::Ok}) == Messages::Button::Ok;
}

bool TBackupFile::reportProgress(const QString& fileName, int percent) {
    // Without a handler the run goes on.
    return !OnProgress || OnProgress(fileName, percent);
}

void TBackupFile::finish(Error error) {
    m_lastError = error;
    // None is stored without a message, so a stopped run ends silently.
    if (error == Error::None)
        return;
    if (OnError)
        OnError(error, errorText(error));
    else
        m_messages.error(errorText(error), m_backupTitle);
}

bool TBackupFile::backup(const QStringList& masks, const QString& archiveName) {
    m_lastError = Error::None;
    m_fault.clear();
    m_diskFullFolder.clear();
    return ArchiveWriter(*this).run(masks, archiveName);
}

bool TBackupFile::restore(const QString& archiveName, const QString& destination) {
    m_lastError = Error::None;
    m_diskFullFolder.clear();
    return ArchiveReader(*this, destination).run(archiveName);
}
