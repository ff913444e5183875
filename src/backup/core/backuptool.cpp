/*
 * Runs the two operator commands, backup and restore, from the first question to the closing
 * message. Both reach the archive through mayStart, which takes the database folder's lock from
 * m_guard, and then through writeArchive or readArchive, which let m_archive work on the folder
 * and release the lock before they return. Errors raised by the archive itself come back through
 * the callback set in the constructor, so the commands add a closing text of their own only for
 * success and for a failed restore.
 */
#include "backup/core/backuptool.h"

#include <QDir>
#include <QFileInfo>

#include "backup/core/databasecheckpoint.h"
#include "backup/core/mainprogramguard.h"
#include "common/clock.h"
#include "common/messages.h"
#include "common/settings.h"
#include "data/database.h"
#include "platform/databaselock.h"
#include "platform/programfolders.h"

namespace {

// The message constants hold accented text as UTF-8; read as Latin-1, the two bytes of an "ã"
// would show as two characters.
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
    // The lock belongs to the programs that run, never to the data.
    m_archive.setExcludedNames(DatabaseLock::fileNames());
    // Both callbacks capture this, so they hold only while the object stays at the address where
    // it was built.
    m_archive.OnError = [this](TBackupFile::Error, const QString&) { showArchiveError(); };
    m_archive.OnProgress = [this](const QString&, int percent) {
        // Looked up at each call, so setProgress may be called after construction or not at all.
        if (m_progress)
            m_progress(percent);
        return true;
    };
}

QString BackupTool::databaseFolder() const {
    return m_folders.databaseFolder(m_settings);
}

QString BackupTool::fileMask() const {
    return QDir(databaseFolder()).filePath(QStringLiteral("*.*"));
}

// 5 March 2024 gives "05-03-2024.bck". The name depends on the date alone, so a second automatic
// backup on one day gets the same name, and restore can work out the name again without searching
// the folder.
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

void BackupTool::showArchiveError() {
    QString message = text(ArchiveFailed);
    if (m_archive.diskFull())
        message += QLatin1Char('\r') +
                   text(DiskFull).arg(QDir::toNativeSeparators(m_archive.diskFullFolder()));
    m_messages.error(message, text(ArchiveFailedTitle));
}

void BackupTool::repairDatabaseFolder() {
    const QString folder = databaseFolder();
    if (!QFileInfo(folder).isDir())
        return;
    // Held: the main program took the lock, and repaired the folder when it did.
    const DatabaseLock::Outcome outcome = m_guard.acquire(folder);
    // The lock was wanted only for the repair that comes with taking it; keeping it would shut the
    // main program out.
    m_guard.release();
    // Held and NoAccess pass in silence here; mayStart reports them once the operator starts a
    // command.
    if (outcome == DatabaseLock::Outcome::Unrepaired)
        m_messages.error(DatabaseLock::refusal(outcome, {}, folder), text(FaultTitle));
}

bool BackupTool::databaseFolderExists(bool restoring) {
    const QString folder = databaseFolder();
    // A missing default folder is a new installation: a restore may fill it.
    if (restoring && m_settings.text(Settings::DatabaseAlias).isEmpty())
        ProgramFolders::createPrivateFolder(folder);
    // Tested after the attempt to create it, so a folder that could not be made ends in the same
    // message as one that was never there.
    if (!QFileInfo(folder).isDir()) {
        m_messages.error(text(MissingDatabase).arg(QDir::toNativeSeparators(folder)),
                         text(FaultTitle));
        return false;
    }
    return true;
}

bool BackupTool::databaseFileExists() {
    const QString folder = databaseFolder();
    if (QFileInfo(QDir(folder).filePath(QLatin1String(Database::FileName))).isFile())
        return true;
    // An archive of a folder without its database would replace a good one with nothing.
    m_messages.error(text(MissingDatabaseFile).arg(QDir::toNativeSeparators(folder)),
                     text(ArchiveFailedTitle));
    return false;
}

// True means the lock is held, and the caller must release m_guard on every way out. After false
// the reason has been shown and there is nothing to release.
bool BackupTool::mayStart(bool restoring) {
    if (!databaseFolderExists(restoring))
        return false;
    const QString folder = databaseFolder();
    const DatabaseLock::Outcome outcome = m_guard.acquire(folder);
    switch (outcome) {
    case DatabaseLock::Outcome::Taken:
        return true;
    case DatabaseLock::Outcome::Held:
        // The holder's name tells a second Back-Up from the main program; every other name is
        // reported as the main program.
        m_messages.error(text(m_guard.holder() == QLatin1String("Back-Up") ? OtherBackupRunning
                                                                           : MainProgramRunning),
                         text(ArchiveFailedTitle));
        return false;
    case DatabaseLock::Outcome::NoAccess:
    case DatabaseLock::Outcome::Unrepaired:
        m_messages.error(DatabaseLock::refusal(outcome, {}, folder), text(FaultTitle));
        return false;
    }
    // None of the outcomes listed above gets here; one without a case would refuse the command
    // without a message.
    return false;
}

BackupTool::Outcome BackupTool::writeArchive(const QString& archiveName) {
    if (!mayStart(false))
        return Outcome::Refused;
    // Tested again although backup has done so already: a question or file dialog was open in
    // between, without the lock, and the file may have gone since.
    if (!databaseFileExists()) {
        m_guard.release();
        return Outcome::Refused;
    }
    // Must run under the lock, since it writes to the database file, and before the archive reads
    // that file.
    if (!DatabaseCheckpoint::run(databaseFolder())) {
        m_guard.release();
        m_messages.error(text(DamagedDatabase).arg(QDir::toNativeSeparators(databaseFolder())),
                         text(ArchiveFailedTitle));
        return Outcome::Refused;
    }
    const bool ok = m_archive.backup({fileMask()}, archiveName);
    m_guard.release();
    return ok ? Outcome::Done : Outcome::Failed;
}

// Unlike writeArchive this neither looks for the database file nor checks it: a missing or damaged
// database must not stop the restore that replaces it.
BackupTool::Outcome BackupTool::readArchive(const QString& archiveName) {
    if (!mayStart(true))
        return Outcome::Refused;
    const bool ok = m_archive.restore(archiveName, databaseFolder());
    m_guard.release();
    return ok ? Outcome::Done : Outcome::Failed;
}

bool BackupTool::backup(bool automatic) {
    // What to back up is settled first: without the database nothing is asked.
    if (!databaseFolderExists(false) || !databaseFileExists())
        return false;
    if (automatic) {
        if (!m_messages.confirm(text(AutomaticQuestion), text(AutomaticQuestionTitle)))
            return false;
        // Nothing is said here about the other outcomes: the step that refused has shown its
        // reason, and an archive failure is left to OnError.
        if (writeArchive(automaticArchive(m_clock.today())) != Outcome::Done)
            return false;
        // The slash is added before the conversion, so that it too becomes a backslash on Windows.
        const QString folder = QDir::toNativeSeparators(m_folders.home() + QLatin1Char('/'));
        m_messages.inform(text(AutomaticDone) + QLatin1Char('\n') + QLatin1Char('"') + folder +
                              QLatin1Char('"'),
                          text(AutomaticDoneTitle));
        return true;
    }
    QString name = m_messages.saveFileName(text(SaveTitle), dialogFolder(), text(SaveFilter));
    if (name.isEmpty())
        return false;
    // Only a name without any suffix is completed: "monday" becomes "monday.bck", while "copy
    // 05.03" counts as having the suffix "03" and stays as it is.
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
        // On 1 March 2024 this names "29-02-2024.bck"; no other day is tried, and if that restore
        // fails the message points to the manual way.
        name = automaticArchive(m_clock.today().addDays(-1));
    } else {
        name = m_messages.openFileName(text(OpenTitle), m_folders.home(), text(OpenFilter));
        if (name.isEmpty())
            return false;
        // An existing file without a suffix is taken as chosen; "old" turns into "old.bck" only
        // when there is no "old".
        if (QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name))
            name += QStringLiteral(".bck");
    }
    const Outcome outcome = readArchive(name);
    if (outcome == Outcome::Done) {
        m_messages.inform(text(Restored), text(RestoredTitle));
        return true;
    }
    // The refusal has already been explained, so only Failed goes on to the messages below.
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
