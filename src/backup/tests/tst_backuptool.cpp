/*
 * Drives BackupTool through whole backups and restores on real files in a temporary folder, with
 * the clock fixed and the dialogs answered from a script. Each test queues the messages it expects
 * in order, runs the tool, and then compares folder contents byte for byte to see what changed and
 * what did not. Archives are often read back with a plain TBackupFile, so that the tool's output
 * is judged without the tool. The fixture members are shared by the tests but rebuilt by init()
 * before each one.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "backup/core/archivenames.h"
#include "backup/core/backuptool.h"
#include "backup/core/mainprogramguard.h"
#include "common/password.h"
#include "common/settings.h"
#include "data/database.h"
#include "platform/programfolders.h"
#include "platform/databaselock.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

// Decodes the tool's message constants as UTF-8, so that letters beyond ASCII compare equal to the
// text shown.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Makes the folders on the way and replaces an existing file. A failed QVERIFY in a helper like
// this returns from the helper alone: the test is marked as failed but its next lines still run.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A real SQLite file: Back-Up checks the database before it archives it.
void writeDatabase(const QString& path, const QByteArray& payload) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file from an earlier call would already have the table and make CREATE TABLE fail;
    // fullDisk() writes the same path twice.
    QFile::remove(path);
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escrita"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE conteudo (dados BLOB)")));
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO conteudo VALUES (:dados)")));
        // Bound rather than put into the SQL text, since the payload may be noise with zero bytes
        // and quotes in it.
        query.bindValue(QStringLiteral(":dados"), payload);
        QVERIFY(query.exec());
    }
    // The connection and its query have to be gone before the name is removed, which is why they
    // live in a block of their own; otherwise Qt warns that the connection is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("escrita"));
}

// A file that cannot be opened reads as empty, so this cannot tell a missing file from an empty
// one; contents() can, by its keys.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the files directly in the folder, not those in sub-folders, and includes hidden ones so
// that a forgotten staging file or lock breaks a comparison. The map sorts by character code,
// capitals first: TbCliente.DB comes before balcora.db.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QFileInfo(path).fileName(), readFile(path));
    }
    return out;
}

// Masks out the owner's bits, so that a file which is the owner's alone leaves nothing.
const QFile::Permissions othersAndGroup = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Random bytes hardly compress, so an archive of them is about as large as they are, which the
// volume and full-disk tests count on. The fixed seed gives the same bytes on each run, and a
// longer call begins with the bytes of a shorter one.
QByteArray noise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(11);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

} // namespace

// The fixture: a program home, a database folder beside it and the tool with its collaborators. Qt
// Test calls init() before each test function and again before each data row, so no row sees the
// files of another.
class TestBackupTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void automaticBackupWritesTodaysArchive();
    void declinedQuestionsDoNothing_data();
    void declinedQuestionsDoNothing();
    void automaticRestoreReadsYesterdaysArchive();
    void automaticRestoreWithoutArchiveChangesNothing();
    void manualBackupAndRestore();
    void manualRestoreFailures_data();
    void manualRestoreFailures();
    void largeDatabaseSpansVolumes();
    void refusedWhileMainProgramRuns();
    void databaseIsCheckpointedFirst();
    void missingDatabaseFolder_data();
    void missingDatabaseFolder();
    void missingDatabaseFile_data();
    void missingDatabaseFile();
    void damagedDatabaseKeepsEarlierArchive();
    void fullDisk_data();
    void fullDisk();
    void leftoversOfAKilledRestoreGo_data();
    void leftoversOfAKilledRestoreGo();
    void lockIsNeitherArchivedNorRestored();

private:
    void makeTool(int waitMs = 0);
    // Program home, where the automatic archives are written.
    QString home() const { return m_dir->filePath(QStringLiteral("home")); }
    // The folder that is backed up and restored over; init() hands it to the tool through the
    // settings.
    QString data() const { return m_dir->filePath(QStringLiteral("loja/dados")); }
    void fillDatabase();
    // Writes today's automatic archive; the files it made, with their bytes.
    QMap<QString, QByteArray> automaticBackup();
    // The closing message of an automatic backup: its text, a line break and the home folder in
    // quotes with a trailing separator. It fits only while the tool works on home().
    QString doneMessage() const {
        return text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
               QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"');
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // tool goes before the guard, clock, messages, settings and folders it was built on, and the
    // temporary folder goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFolders> m_folders;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<MainProgramGuard> m_guard;
    std::unique_ptr<BackupTool> m_tool;
};

// Under this umask new files are normally readable by group and others, so
// largeDatabaseSpansVolumes() can see that the volumes are narrower than the default.
void TestBackupTool::init() {
    ::umask(022);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir().mkpath(home());
    m_folders = std::make_unique<ProgramFolders>(home());
    m_settings = std::make_unique<Settings>();
    m_settings->setValue(Settings::DatabaseAlias, data());
    m_messages = std::make_unique<RecordingMessages>();
    // Fixes today as 18 December 2026: an automatic backup writes 18-12-2026.bck and an automatic
    // restore looks for 17-12-2026.bck.
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 18), QTime(18, 0, 0)));
    makeTool();
    fillDatabase();
}

// Has to be called again after m_folders is replaced, because the tool was built on the old
// object. The old tool is dropped first, since the guard it was built on is replaced on the next
// line.
void TestBackupTool::makeTool(int waitMs) {
    m_tool.reset();
    m_guard = std::make_unique<MainProgramGuard>(waitMs);
    m_tool = std::make_unique<BackupTool>(*m_messages, *m_clock, *m_folders, *m_settings, *m_guard);
}

// Four cases in one folder: a real database of more than 30000 bytes, which needs at least two
// blocks of 16384; a short file; an empty one; and a file in a sub-folder, which the mask must not
// reach.
void TestBackupTool::fillDatabase() {
    writeDatabase(data() + QStringLiteral("/balcora.db"),
                  "banco de dados " + QByteArray(30000, 'b'));
    writeFile(data() + QStringLiteral("/TbCliente.DB"), "clientes");
    writeFile(data() + QStringLiteral("/vazio.px"), QByteArray());
    writeFile(data() + QStringLiteral("/sub/nao.db"), "fora do back-up");
}

// The archive takes its name from the clock's date and lands in the program home. A second backup
// on the same day must replace it, and what is read back must be the second version.
void TestBackupTool::automaticBackupWritesTodaysArchive() {
    const QString archive = home() + QStringLiteral("/18-12-2026.bck");
    QCOMPARE(m_tool->automaticArchive(m_clock->today()), archive);
    QCOMPARE(m_tool->fileMask(), data() + QStringLiteral("/*.*"));
    const QString done = text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                         QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"');
    // The script is in order: the question is answered with Yes, then the closing message is
    // shown. done() later confirms that nothing queued was left over.
    m_messages
        ->expect(text(BackupTool::AutomaticQuestion), text(BackupTool::AutomaticQuestionTitle),
                 Messages::Icon::Question, Messages::Button::Yes)
        .expect(done, text(BackupTool::AutomaticDoneTitle), Messages::Icon::Information);
    QList<int> progress;
    m_tool->setProgress([&](int percent) { progress << percent; });
    QVERIFY(m_tool->backup(true));
    QVERIFY(m_messages->done());
    // The caller's progress bar relies on both ends being reported, even for a small folder.
    QCOMPARE(progress.first(), 0);
    QCOMPARE(progress.last(), 100);

    // The same day again replaces the archive.
    writeFile(data() + QStringLiteral("/TbCliente.DB"), "clientes de novo");
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes).expect(done);
    QVERIFY(m_tool->backup(true));
    QCOMPARE(QDir(home()).entryList({QStringLiteral("*.bck")}),
             QStringList{QStringLiteral("18-12-2026.bck")});

    TBackupFile reader(*m_messages);
    QVERIFY(reader.restore(archive, m_dir->filePath(QStringLiteral("volta"))));
    // Read after the backup has ended, so a lock left in the folder would show up here and not in
    // the restored copy, and the comparison would fail.
    QMap<QString, QByteArray> expected = contents(data());
    QCOMPARE(expected.value(QStringLiteral("TbCliente.DB")), QByteArray("clientes de novo"));
    QCOMPARE(contents(m_dir->filePath(QStringLiteral("volta"))), expected);
    // The reader does not keep full paths, so an archived sub/nao.db would have landed directly in
    // this folder.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("volta/nao.db"))));
}

void TestBackupTool::declinedQuestionsDoNothing_data() {
    QTest::addColumn<bool>("restoring");
    QTest::addColumn<bool>("automatic");
    QTest::newRow("automatic backup answered No") << false << true;
    QTest::newRow("manual backup cancelled") << false << false;
    QTest::newRow("automatic restore answered No") << true << true;
    QTest::newRow("manual restore cancelled") << true << false;
}

// Whichever way the user declines, the call returns false, shows nothing more and leaves both
// folders alone.
void TestBackupTool::declinedQuestionsDoNothing() {
    QFETCH(bool, restoring);
    QFETCH(bool, automatic);
    // Yesterday's archive exists, so only the answer keeps the restore from running.
    m_clock->set(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"'));
    QVERIFY(m_tool->backup(true));
    m_clock->set(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
    writeFile(data() + QStringLiteral("/TbCliente.DB"), "alterado");
    // Taken after the change: a restore that ran all the same would bring "clientes" back in place
    // of "alterado".
    const QMap<QString, QByteArray> before = contents(data());
    // Names are enough here, since a backup that ran all the same would add 18-12-2026.bck beside
    // the archive of the 17th.
    const QStringList archives = QDir(home()).entryList(QDir::Files);

    // An automatic run is declined with No; a manual one has no question, and an empty file name
    // stands for its cancelled dialog.
    if (automatic)
        m_messages->expect(
            text(restoring ? BackupTool::RestoreQuestion : BackupTool::AutomaticQuestion),
            text(restoring ? BackupTool::RestoreQuestionTitle : BackupTool::AutomaticQuestionTitle),
            Messages::Icon::Question, Messages::Button::No);
    else
        m_messages->expectFile(QString());
    QVERIFY(!(restoring ? m_tool->restore(automatic) : m_tool->backup(automatic)));
    QVERIFY(m_messages->done());
    QCOMPARE(contents(data()), before);
    QCOMPARE(QDir(home()).entryList(QDir::Files), archives);
}

// Crosses the end of a year on purpose: on 01-01-2027 yesterday's archive is 31-12-2026.bck, so
// day, month and year all have to roll back.
void TestBackupTool::automaticRestoreReadsYesterdaysArchive() {
    m_clock->set(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"'));
    QVERIFY(m_tool->backup(true));
    QVERIFY(QFileInfo::exists(home() + QStringLiteral("/31-12-2026.bck")));
    const QMap<QString, QByteArray> saved = contents(data());

    // The present database is replaced by plain text, so the restore has to work without a
    // readable database in the folder.
    writeFile(data() + QStringLiteral("/balcora.db"), "estragado");
    // SQLite would replay a journal of this name over the restored file. It was not in the folder
    // when it was archived, so the final comparison holds only if the restore removes it.
    writeFile(data() + QStringLiteral("/balcora.db-wal"), "journal velho");
    m_clock->set(QDateTime(QDate(2027, 1, 1), QTime(8, 0)));
    m_messages
        ->expect(text(BackupTool::RestoreQuestion), text(BackupTool::RestoreQuestionTitle),
                 Messages::Icon::Question, Messages::Button::Yes)
        .expect(text(BackupTool::Restored), text(BackupTool::RestoredTitle),
                Messages::Icon::Information);
    QVERIFY(m_tool->restore(true));
    QVERIFY(m_messages->done());
    QCOMPARE(contents(data()), saved);
}

// The automatic restore must not fall back on another day's archive: it wants 17-12-2026.bck and
// finds just 18-12-2026.bck.
void TestBackupTool::automaticRestoreWithoutArchiveChangesNothing() {
    // Today's archive is there, yesterday's is not.
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"'));
    QVERIFY(m_tool->backup(true));
    // Makes the folder differ from today's archive, so that a restore from the wrong day would be
    // noticed.
    writeFile(data() + QStringLiteral("/balcora.db"), "depois do back-up");
    const QMap<QString, QByteArray> before = contents(data());

    m_messages->expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::AutomaticRestoreFailed), text(BackupTool::RestoreFailedTitle),
                Messages::Icon::Error);
    QVERIFY(!m_tool->restore(true));
    QVERIFY(m_messages->done());
    QCOMPARE(contents(data()), before);
}

// The manual commands take their archive from a file dialog instead of the date. The name is
// chosen without an extension to show that the backup adds .bck.
void TestBackupTool::manualBackupAndRestore() {
    const QString chosen = m_dir->filePath(QStringLiteral("pendrive/copia"));
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    m_messages->expectFile(chosen).expect(text(BackupTool::ManualDone),
                                          text(BackupTool::ManualDoneTitle),
                                          Messages::Icon::Information);
    QVERIFY(m_tool->backup(false));
    QVERIFY(m_messages->done());
    // The recorder keeps dialogs and messages in one list: 0 is the save dialog, 1 the closing
    // message, and 2 will be the open dialog of the restore. A dialog's text is its start folder,
    // a space and its filter.
    QCOMPARE(m_messages->shown().first().prompt.title, text(BackupTool::SaveTitle));
    QCOMPARE(m_messages->shown().first().prompt.text,
             BackupTool::dialogFolder() + QLatin1Char(' ') + text(BackupTool::SaveFilter));
    QVERIFY(QFileInfo::exists(chosen + QStringLiteral(".bck")));
    const QMap<QString, QByteArray> saved = contents(data());

    // One archived file is missing and one unknown to the archive is added, so the restore has to
    // bring back the first and leave the second.
    QFile::remove(data() + QStringLiteral("/TbCliente.DB"));
    writeFile(data() + QStringLiteral("/novo.db"), "criado depois");
    m_messages->expectFile(chosen + QStringLiteral(".bck"))
        .expect(text(BackupTool::Restored), text(BackupTool::RestoredTitle),
                Messages::Icon::Information);
    QVERIFY(m_tool->restore(false));
    QCOMPARE(m_messages->shown().at(2).prompt.title, text(BackupTool::OpenTitle));
    // The dialog opens where the dated archives are.
    QCOMPARE(m_messages->shown().at(2).prompt.text,
             home() + QLatin1Char(' ') + text(BackupTool::OpenFilter));
    // Restoring puts back what the archive holds; a file made since stays.
    QMap<QString, QByteArray> expected = saved;
    expected.insert(QStringLiteral("novo.db"), "criado depois");
    QCOMPARE(contents(data()), expected);
}

// A file that is no archive at all gives one message under the fault title. Damage inside the data
// of a restored file gives two: the archive error first, then the failed restore.
void TestBackupTool::manualRestoreFailures_data() {
    QTest::addColumn<int>("damage");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("titles");

    const QString fault = text(BackupTool::FaultTitle);
    QTest::newRow("not an archive")
        << 0 << QStringList{QStringLiteral("Cannot read archive")} << QStringList{fault};
    QTest::newRow("damaged data of a restored file")
        << 1 << QStringList{text(BackupTool::ArchiveFailed), text(BackupTool::ManualRestoreFailed)}
        << QStringList{text(BackupTool::ArchiveFailedTitle), text(BackupTool::RestoreFailedTitle)};
    QTest::newRow("cut short") << 2
                               << QStringList{text(BackupTool::ArchiveFailed),
                                              text(BackupTool::ManualRestoreFailed)}
                               << QStringList{text(BackupTool::ArchiveFailedTitle),
                                              text(BackupTool::RestoreFailedTitle)};
}

// Damages a good archive in one of three ways and checks both the messages and that the folder is
// untouched, including the files whose archived data was still intact.
void TestBackupTool::manualRestoreFailures() {
    QFETCH(int, damage);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, titles);
    const QString archive = m_dir->filePath(QStringLiteral("copia.bck"));
    // Written by TBackupFile itself, so no dialog or closing message of the tool has to be
    // scripted for it.
    TBackupFile writer(*m_messages);
    writer.setCompressionLevel(TBackupFile::CompressionLevel::clFastest);
    QVERIFY(writer.backup({m_tool->fileMask()}, archive));
    QByteArray bytes = readFile(archive);
    // Names are stored as they are: the database file's first block follows its name, time,
    // chunk mark and block length.
    const QByteArray name = (data() + QStringLiteral("/balcora.db")).toUtf8();
    // The 12 bytes skipped after the name are the fields listed above, which puts block at the
    // first byte of the compressed data.
    const qsizetype block = bytes.indexOf(name) + name.size() + 12;
    QVERIFY(block > name.size());
    // Case 1 flips bits 8 bytes into the block, past the two-byte zlib header, so the fault lies
    // in the compressed data itself. The XOR with a non-zero value is sure to change the byte.
    // Case 2 keeps just the first 8 bytes of the block, so the archive ends in the middle of it.
    if (damage == 0)
        bytes = "isto não é um back-up";
    else if (damage == 1)
        bytes[block + 8] = char(bytes[block + 8] ^ 0x55);
    else
        bytes.truncate(block + 8);
    writeFile(archive, bytes);
    // Differs from the archived database, so that a file put in place before the error was found
    // would show.
    writeFile(data() + QStringLiteral("/balcora.db"), "atual");
    const QMap<QString, QByteArray> before = contents(data());

    m_messages->expectFile(archive);
    for (int i = 0; i < shown.size(); ++i)
        m_messages->expect(shown.at(i), titles.at(i), Messages::Icon::Error);
    QVERIFY(!m_tool->restore(false));
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    QCOMPARE(contents(data()), before);
}

// The noise alone is two volume limits long and does not shrink, so together with the headers and
// the other files it cannot fit in two volumes. The third one brings the prompts for disks 2 and
// 3; the first volume needs none.
void TestBackupTool::largeDatabaseSpansVolumes() {
    const QByteArray big = noise(2 * BackupTool::VolumeLimit);
    writeFile(data() + QStringLiteral("/arquivo-morto.db"), big);
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(QStringLiteral("Please insert disk 2 and click OK to continue."))
        .expect(QStringLiteral("Please insert disk 3 and click OK to continue."))
        .expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"'));
    QVERIFY(m_tool->backup(true));
    QVERIFY(m_messages->done());
    // The first volume keeps the .bck name and the further ones are numbered from 002. Digits sort
    // before letters, so .bck comes last.
    QCOMPARE(QDir(home()).entryList(QDir::Files),
             QStringList({QStringLiteral("18-12-2026.002"), QStringLiteral("18-12-2026.003"),
                          QStringLiteral("18-12-2026.bck")}));
    // Every volume is the owner's alone, whatever the umask (022 here) would have given.
    for (const QString& volume : QDir(home()).entryList(QDir::Files))
        QCOMPARE(QFile::permissions(QDir(home()).filePath(volume)) & othersAndGroup,
                 QFile::Permissions());

    TBackupFile reader(*m_messages);
    // Answers the disk prompts of the reader itself; without the handler they would go to the
    // message script, where none is queued.
    reader.OnNeedDisk = [](int) { return true; };
    QVERIFY(reader.restore(home() + QStringLiteral("/18-12-2026.bck"),
                           m_dir->filePath(QStringLiteral("volta"))));
    QCOMPARE(contents(m_dir->filePath(QStringLiteral("volta"))), contents(data()));
}

// Holds the database lock as the main program would and expects both commands to give up after
// their question.
void TestBackupTool::refusedWhileMainProgramRuns() {
    DatabaseLock running(data());
    QCOMPARE(running.take(), DatabaseLock::Outcome::Taken);
    // Read once the lock is taken, so the lock file is part of the comparison: the refused runs
    // must neither remove nor rewrite it.
    const QMap<QString, QByteArray> before = contents(data());
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::MainProgramRunning), text(BackupTool::ArchiveFailedTitle),
                Messages::Icon::Error)
        .expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::MainProgramRunning));
    QVERIFY(!m_tool->backup(true));
    // With an archive for yesterday in place, the refusal can come only from the lock. Its content
    // does not matter, as the restore has to stop before reading it.
    writeFile(home() + QStringLiteral("/17-12-2026.bck"), "qualquer");
    QVERIFY(!m_tool->restore(true));
    QVERIFY(m_messages->done());
    QVERIFY(!QFileInfo::exists(home() + QStringLiteral("/18-12-2026.bck")));
    QCOMPARE(contents(data()), before);
}

// Rows that SQLite has committed to its write-ahead log are not yet in the database file. The
// backup has to move them there first, even while another connection is open, or a copy of the
// file alone would lack them.
void TestBackupTool::databaseIsCheckpointedFirst() {
    TestDatabase database;
    // The tool was built on these same settings, so it sees the new folder without being made
    // again.
    m_settings->setValue(Settings::DatabaseAlias, database.folder());
    Builders builders(database.db());
    for (int i = 0; i < 20; ++i)
        builders.customer({{QStringLiteral("Nome"), QStringLiteral("CLIENTE %1").arg(i)}});
    // The program keeps its connection; the rows are still in the journal.
    QVERIFY(QFileInfo(database.folder() + QStringLiteral("/balcora.db-wal")).size() > 0);

    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"'));
    QVERIFY(m_tool->backup(true));

    // The database file alone, without any journal, holds every row.
    const QString copy = m_dir->filePath(QStringLiteral("copia"));
    TBackupFile reader(*m_messages);
    // Lets through just the database file: "balcora.db-wal" does not end in "balcora.db". The old
    // value of restore is kept in the condition, so a file already refused stays refused.
    reader.OnRestoreFile = [](QString& name, quint32, bool& restore) {
        restore = restore && name.endsWith(QLatin1String("balcora.db"));
    };
    QVERIFY(reader.restore(home() + QStringLiteral("/18-12-2026.bck"), copy));
    QCOMPARE(QDir(copy).entryList(QDir::Files), QStringList{QStringLiteral("balcora.db")});
    // With no log beside the copy, SQLite has nothing to replay, so the rows counted here were in
    // the database file when it was archived.
    int rows = 0;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copia"));
        db.setDatabaseName(copy + QStringLiteral("/balcora.db"));
        QVERIFY(db.open());
        QSqlQuery query(QStringLiteral("SELECT count(*) FROM \"tbCliente\""), db);
        QVERIFY(query.next());
        rows = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copia"));
    QCOMPARE(rows, 20);
}

void TestBackupTool::missingDatabaseFolder_data() {
    QTest::addColumn<bool>("restoring");
    QTest::addColumn<bool>("automatic");
    // A backup settles its folder before it asks anything; a restore asks first.
    QTest::newRow("automatic backup, nothing asked") << false << true;
    QTest::newRow("manual backup, no dialog") << false << false;
    QTest::newRow("automatic restore after its question") << true << true;
}

// A folder that does not exist gives one fault message, and the tool neither writes an archive nor
// creates the folder.
void TestBackupTool::missingDatabaseFolder() {
    QFETCH(bool, restoring);
    QFETCH(bool, automatic);
    m_settings->setValue(Settings::DatabaseAlias, m_dir->filePath(QStringLiteral("nenhuma")));
    const QString missing =
        text(BackupTool::MissingDatabase)
            .arg(QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("nenhuma"))));
    // The restoring row is the automatic one, so its question comes first. No archive for
    // yesterday exists here either, and the message expected is still the one about the folder:
    // that check comes before the search for the archive.
    if (restoring)
        m_messages->expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes);
    m_messages->expect(missing, text(BackupTool::FaultTitle), Messages::Icon::Error);
    QVERIFY(!(restoring ? m_tool->restore(automatic) : m_tool->backup(automatic)));
    QVERIFY(m_messages->done());
    QVERIFY(QDir(home()).entryList(QDir::Files).isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("nenhuma"))));
}

// The archive is named after the clock's present date, so a test sets the clock first to get one
// for another day. The map covers the whole home folder, with any earlier archives.
QMap<QString, QByteArray> TestBackupTool::automaticBackup() {
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(doneMessage());
    // QVERIFY returns without a value and cannot be used in a function that returns a map. qFail
    // marks the test as failed, but execution goes on.
    if (!m_tool->backup(true))
        QTest::qFail("the automatic backup failed", __FILE__, __LINE__);
    return contents(home());
}

void TestBackupTool::missingDatabaseFile_data() {
    QTest::addColumn<bool>("automatic");
    QTest::newRow("automatic") << true;
    QTest::newRow("manual") << false;
}

// The folder and its other files are still there; just the database is gone. An archive without it
// would replace the good one made earlier the same day, so the backup has to refuse.
void TestBackupTool::missingDatabaseFile() {
    QFETCH(bool, automatic);
    const QMap<QString, QByteArray> earlier = automaticBackup();
    QVERIFY(QFile::remove(data() + QStringLiteral("/balcora.db")));

    // Refused before anything is asked: there is nothing worth an archive.
    m_messages->expect(text(BackupTool::MissingDatabaseFile).arg(QDir::toNativeSeparators(data())),
                       text(BackupTool::ArchiveFailedTitle), Messages::Icon::Error);
    QVERIFY(!m_tool->backup(automatic));
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    QCOMPARE(contents(home()), earlier);
}

// A backup of a broken database would replace the day's good archive with a useless one. The tool
// has to notice the damage, keep the archive and leave the database as it is.
void TestBackupTool::damagedDatabaseKeepsEarlierArchive() {
    // Clears away the small file of fillDatabase(), so that Database creates one with its own
    // tables.
    QFile::remove(data() + QStringLiteral("/balcora.db"));
    {
        Database::Options options;
        options.folder = data();
        options.passwordCost = Password::Cost::Minimal;
        Database database(options);
        Builders builders(database);
        // Enough rows to spread the file over more than 8 pages. The block closes the database
        // before the file is archived and then overwritten.
        for (int i = 0; i < 400; ++i)
            builders.customer({{QStringLiteral("Nome"), QStringLiteral("CLIENTE %1").arg(i)},
                               {QStringLiteral("Endereco"), QString(40, QLatin1Char('r'))}});
    }
    const QMap<QString, QByteArray> earlier = automaticBackup();

    // Pages in the middle of the file overwritten, as a failing disk would.
    QFile file(data() + QStringLiteral("/balcora.db"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 pages = file.size() / 4096;
    QVERIFY(pages > 8);
    // Three pages from the middle on are overwritten. With 9 pages, the fewest allowed above,
    // these are pages 4 to 6 counted from 0, bytes 16384 to 28671 of 36864: the file keeps its
    // size and its header page, and just its inner pages are broken.
    QVERIFY(file.seek(4096 * (pages / 2)));
    QCOMPARE(file.write(noise(4096 * 3)), 4096 * 3);
    // Closing writes out what QFile still buffers, so that the next line and the tool both read
    // the damaged bytes.
    file.close();
    const QMap<QString, QByteArray> damaged = contents(data());

    // Unlike a missing file, damage is reported after the question has been answered.
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::DamagedDatabase).arg(QDir::toNativeSeparators(data())),
                text(BackupTool::ArchiveFailedTitle), Messages::Icon::Error);
    QVERIFY(!m_tool->backup(true));
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    QCOMPARE(contents(home()), earlier);
    // The check must not try to repair the file, nor leave a lock or a journal beside it.
    QCOMPARE(contents(data()), damaged);
}

void TestBackupTool::fullDisk_data() {
    QTest::addColumn<bool>("restoring");
    QTest::newRow("backup onto a full disk") << false;
    QTest::newRow("restore onto a full disk") << true;
}

// Running out of space must leave the folder that filled up as it was, and the message has to name
// that folder.
void TestBackupTool::fullDisk() {
    QFETCH(bool, restoring);
    if (::geteuid() != 0)
        QSKIP("mounting the small file system that fills up needs root");
    // A file system of 2 MB holds the side that runs out of space: the program home with the
    // archives, or the database folder.
    const QString small = m_dir->filePath(QStringLiteral("pequeno"));
    QDir().mkpath(small);
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=2m"), QStringLiteral("tmpfs"), small});
    // A machine that forbids the mount skips the test instead of failing it.
    if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
        QSKIP("this machine does not let a test mount a tmpfs");
    // Set up right after the mount, so that a failed check or an early return unmounts as well.
    // The lazy option detaches the file system even if something still has a file open in it, and
    // the temporary folder can then be removed.
    const auto unmount = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), small});
    });

    const QString homeFolder = restoring ? home() : small + QStringLiteral("/home");
    const QString dataFolder = restoring ? small + QStringLiteral("/dados") : data();
    QDir().mkpath(homeFolder);
    m_folders = std::make_unique<ProgramFolders>(homeFolder);
    m_settings->setValue(Settings::DatabaseAlias, dataFolder);
    // The tool has to be built again because the program folders were replaced above.
    makeTool();
    // doneMessage() cannot be used here, since the home folder may be the one on the small file
    // system.
    const QString done = text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                         QDir::toNativeSeparators(homeFolder + QLatin1Char('/')) + QLatin1Char('"');
    // A first backup of 1.2 MB that fits, then one that does not fit beside it.
    writeDatabase(dataFolder + QStringLiteral("/balcora.db"), noise(1200 * 1000));
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes).expect(done);
    QVERIFY(m_tool->backup(true));
    const QMap<QString, QByteArray> archives = contents(homeFolder);
    const QMap<QString, QByteArray> database = contents(dataFolder);

    // The reason is joined to the general text by a carriage return and names the folder on the
    // full disk, not the other one.
    const QString full = text(BackupTool::ArchiveFailed) + QLatin1Char('\r') +
                         text(BackupTool::DiskFull)
                             .arg(QDir::toNativeSeparators(restoring ? dataFolder : homeFolder));
    if (restoring) {
        // Yesterday's archive, restored beside the database it replaces, does not fit.
        QVERIFY(QFile::rename(homeFolder + QStringLiteral("/18-12-2026.bck"),
                              homeFolder + QStringLiteral("/17-12-2026.bck")));
        // The same size as before but raw noise instead of a database, so it still fills the disk
        // and can be told from the archived file if that were put in place.
        writeFile(dataFolder + QStringLiteral("/balcora.db"), noise(1200 * 1000));
        const QMap<QString, QByteArray> current = contents(dataFolder);
        m_messages->expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes)
            .expect(full, text(BackupTool::ArchiveFailedTitle), Messages::Icon::Error)
            .expect(text(BackupTool::AutomaticRestoreFailed), text(BackupTool::RestoreFailedTitle),
                    Messages::Icon::Error);
        QVERIFY(!m_tool->restore(true));
        QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
        QCOMPARE(contents(dataFolder), current);
        return;
    }
    writeDatabase(dataFolder + QStringLiteral("/balcora.db"), noise(1300 * 1000));
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(full, text(BackupTool::ArchiveFailedTitle), Messages::Icon::Error);
    QVERIFY(!m_tool->backup(true));
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    // The earlier archive byte for byte, and no half-written volume beside it.
    QCOMPARE(contents(homeFolder), archives);
    Q_UNUSED(database);
}

void TestBackupTool::leftoversOfAKilledRestoreGo_data() {
    QTest::addColumn<bool>("restoring");
    QTest::newRow("by the next backup") << false;
    QTest::newRow("by the next restore") << true;
}

// Staged files left by a killed run take up space and look like data. The next command, of either
// kind, has to clear them before it works on the folder.
void TestBackupTool::leftoversOfAKilledRestoreGo() {
    QFETCH(bool, restoring);
    // Made with the clock a day back, so that the restoring row finds an archive for yesterday.
    m_clock->set(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    automaticBackup();
    m_clock->set(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
    // A restore killed while it wrote its staged files, before it began to put them in place.
    writeFile(data() + QStringLiteral("/.restauro-novo.balcora.db.Kl1Ld0"), "meio restaurado");
    writeFile(data() + QStringLiteral("/.restauro-novo.TbCliente.DB.Kl1Ld1"), "meio restaurado");

    if (restoring) {
        m_messages->expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes)
            .expect(text(BackupTool::Restored));
        QVERIFY(m_tool->restore(true));
    } else {
        automaticBackup();
        TBackupFile reader(*m_messages);
        QVERIFY(reader.restore(home() + QStringLiteral("/18-12-2026.bck"),
                               m_dir->filePath(QStringLiteral("volta"))));
        // The leftovers must not have been archived either. contents() lists hidden files, so a
        // stored one would appear among these names.
        QCOMPARE(contents(m_dir->filePath(QStringLiteral("volta"))).keys(),
                 QStringList({QStringLiteral("TbCliente.DB"), QStringLiteral("balcora.db"),
                              QStringLiteral("vazio.px")}));
    }
    QVERIFY(m_messages->done());
    // In both rows the hidden files are gone from the database folder and just the three real ones
    // remain.
    QCOMPARE(contents(data()).keys(),
             QStringList({QStringLiteral("TbCliente.DB"), QStringLiteral("balcora.db"),
                          QStringLiteral("vazio.px")}));
}

// The lock belongs to the running process, not to the data. A backup must not store it, and a
// restore must not put a foreign one over the lock the tool is holding.
void TestBackupTool::lockIsNeitherArchivedNorRestored() {
    // An archive written elsewhere that happens to hold a lock file of its own.
    writeFile(m_dir->filePath(QStringLiteral("outra/balcora.lock")), "999999\nBalcora\noutro\n");
    writeFile(m_dir->filePath(QStringLiteral("outra/balcora.db")), "outro banco");
    TBackupFile writer(*m_messages);
    const QString foreign = home() + QStringLiteral("/17-12-2026.bck");
    // This writer has no excluded names, so it does store the lock. The archive carries
    // yesterday's date and is therefore the one the automatic restore below picks.
    QVERIFY(writer.backup({m_dir->filePath(QStringLiteral("outra/*.*"))}, foreign));

    // Back-Up holds the lock while it reads the folder, so the lock file is there to be seen.
    QStringList archived;
    // Names are noted just while the lock file exists. Finding balcora.db among them proves that
    // the lock was there during the reading, and so gives the check for its absence a meaning.
    m_tool->archive().OnProgress = [&](const QString& name, int) {
        if (QFileInfo::exists(data() + QStringLiteral("/balcora.lock")))
            archived << QFileInfo(name).fileName();
        // Returning false would stop the backup.
        return true;
    };
    automaticBackup();
    QVERIFY(archived.contains(QStringLiteral("balcora.db")));
    QVERIFY(!archived.contains(QStringLiteral("balcora.lock")));
    TBackupFile reader(*m_messages);
    QVERIFY(reader.restore(home() + QStringLiteral("/18-12-2026.bck"),
                           m_dir->filePath(QStringLiteral("volta"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("volta/balcora.lock"))));

    // Restoring over a folder whose lock Back-Up holds keeps that lock.
    m_tool->archive().OnProgress = nullptr;
    QStringList lockDuringRestore;
    // Called before each step of putting the files in place, the moment when a foreign lock could
    // replace the tool's own.
    m_tool->archive().OnSwapStep = [&](int) {
        lockDuringRestore << QString::fromUtf8(readFile(data() + QStringLiteral("/balcora.lock")));
    };
    m_messages->expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::Restored));
    QVERIFY(m_tool->restore(true));
    // With an empty list the loop below would pass without having checked anything.
    QVERIFY(!lockDuringRestore.isEmpty());
    // The first line of the lock is the number of the process that holds it: this one's here,
    // where the foreign lock begins with 999999.
    for (const QString& lock : std::as_const(lockDuringRestore))
        QVERIFY2(lock.startsWith(QString::number(QCoreApplication::applicationPid()) +
                                 QLatin1Char('\n')),
                 qPrintable(lock));
    // Shows that the rest of the archive did arrive, so the lock was left out and not the whole
    // restore. Files stored under the other folder's path land here by their bare names.
    QCOMPARE(readFile(data() + QStringLiteral("/balcora.db")), QByteArray("outro banco"));
}

// Runs the tests with a QCoreApplication and no window system; the SQL drivers and the process
// number used above come through it.
QTEST_GUILESS_MAIN(TestBackupTool)
#include "tst_backuptool.moc"
