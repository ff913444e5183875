#include "backup/core/backuptool.h"

#include <QDir>
#include <QFileInfo>

#include "backup/core/databasecheckpoint.h"
#include "backup/core/mainprogramguard.h"
#include "common/clock.h"
#include "common/messages.h"
#include "common/settings.h"
#include "platform/programfolders.h"

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

BackupTool::BackupTool(Messages& messages, const Clock& clock, const ProgramFolders& folders,
                       const Settings& settings, MainProgramGuard& guard)
    : m_messages(messages)
    , m_clock(clock)
    , m_folders(folders)
    , m_settings(settings)
    , m_guard(guard)
    , m_archive(messages) {
    m_archive.setBackupTitle(text(ArchiveTitle));
    m_archive.setBackupMode(TBackupFile::BackupMode::bmAll);
    m_archive.setCompressionLevel(TBackupFile::CompressionLevel::clFastest);
    m_archive.setRestoreMode(TBackupFile::RestoreMode::rmAll);
    m_archive.setMaxSize(VolumeLimit);
    m_archive.setSetArchiveFlag(false);
    m_archive.setRestoreFullPath(false);
    m_archive.setSaveFileID(true);
    // SQLite's journals of the database; a stale one would be replayed over restored data.
    m_archive.setCompanionSuffixes(
        {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")});
    m_archive.OnError = [this](TBackupFile::Error, const QString&) {
        m_messages.error(text(ArchiveFailed), text(ArchiveFailedTitle));
    };
    m_archive.OnProgress = [this](const QString&, int percent) {
        if (m_progress)
            m_progress(percent);
        return true;
    };
}

QString BackupTool::databaseFolder() const {
    const QString alias = m_settings.text(Settings::DatabaseAlias);
    return QDir(alias.isEmpty() ? m_folders.defaultDatabaseFolder() : alias).absolutePath();
}

QString BackupTool::fileMask() const {
    return QDir(databaseFolder()).filePath(QStringLiteral("*.*"));
}

QString BackupTool::automaticArchive(const QDate& date) const {
    return m_folders.file(date.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".bck"));
}

QString BackupTool::dialogFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\");
#else
    return QDir::homePath();
#endif
}

bool BackupTool::databaseFolderExists(bool restoring) {
    const QString folder = databaseFolder();
    // A missing default folder is a new installation: a restore may fill it.
    if (restoring && m_settings.text(Settings::DatabaseAlias).isEmpty())
        QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        m_messages.error(text(MissingDatabase).arg(QDir::toNativeSeparators(folder)),
                         text(FaultTitle));
        return false;
    }
    return true;
}

bool BackupTool::mayStart(bool restoring) {
    if (!databaseFolderExists(restoring))
        return false;
    if (!m_guard.acquire()) {
        m_messages.error(text(MainProgramRunning), text(ArchiveFailedTitle));
        return false;
    }
    return true;
}

BackupTool::Outcome BackupTool::writeArchive(const QString& archiveName) {
    if (!mayStart(false))
        return Outcome::Refused;
    DatabaseCheckpoint::run(databaseFolder());
    const bool ok = m_archive.backup({fileMask()}, archiveName);
    m_guard.release();
    return ok ? Outcome::Done : Outcome::Failed;
}

BackupTool::Outcome BackupTool::readArchive(const QString& archiveName) {
    if (!mayStart(true))
        return Outcome::Refused;
    const bool ok = m_archive.restore(archiveName, databaseFolder());
    m_guard.release();
    return ok ? Outcome::Done : Outcome::Failed;
}

bool BackupTool::backup(bool automatic) {
    // What to back up is settled first: without the database folder nothing is asked.
    if (!databaseFolderExists(false))
        return false;
    if (automatic) {
        if (!m_messages.confirm(text(AutomaticQuestion), text(AutomaticQuestionTitle)))
            return false;
        if (writeArchive(automaticArchive(m_clock.today())) != Outcome::Done)
            return false;
        const QString folder = QDir::toNativeSeparators(m_folders.home() + QLatin1Char('/'));
        m_messages.inform(text(AutomaticDone) + QLatin1Char('\n') + QLatin1Char('"') + folder +
                              QLatin1Char('"'),
                          text(AutomaticDoneTitle));
        return true;
    }
    QString name = m_messages.saveFileName(text(SaveTitle), dialogFolder(), text(SaveFilter));
    if (name.isEmpty())
        return false;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".bck");
    if (writeArchive(name) != Outcome::Done)
        return false;
    m_messages.inform(text(ManualDone), text(ManualDoneTitle));
    return true;
}

bool BackupTool::restore(bool automatic) {
    QString name;
    if (automatic) {
        if (!m_messages.confirm(text(RestoreQuestion), text(RestoreQuestionTitle)))
            return false;
        name = automaticArchive(m_clock.today().addDays(-1));
    } else {
        name = m_messages.openFileName(text(OpenTitle), dialogFolder(), text(OpenFilter));
        if (name.isEmpty())
            return false;
        if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name))
            name += QStringLiteral(".bck");
    }
    const Outcome outcome = readArchive(name);
    if (outcome == Outcome::Done) {
        m_messages.inform(text(Restored), text(RestoredTitle));
        return true;
    }
    if (outcome == Outcome::Refused)
        return false;
    // A broken archive structure ends the command with its own text, as an unexpected error.
    if (!m_archive.fault().isEmpty()) {
        m_messages.error(m_archive.fault(), text(FaultTitle));
        return false;
    }
    m_messages.error(text(automatic ? AutomaticRestoreFailed : ManualRestoreFailed),
                     text(RestoreFailedTitle));
    return false;
}
