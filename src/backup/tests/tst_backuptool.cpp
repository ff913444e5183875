#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "backup/core/archivenames.h"
#include "backup/core/backuptool.h"
#include "backup/core/mainprogramguard.h"
#include "common/settings.h"
#include "platform/programfolders.h"
#include "platform/singleinstance.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QFileInfo(path).fileName(), readFile(path));
    }
    return out;
}

QByteArray noise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(11);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

} // namespace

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

private:
    void makeTool(int waitMs = 0);
    QString home() const { return m_dir->filePath(QStringLiteral("home")); }
    QString data() const { return m_dir->filePath(QStringLiteral("loja/dados")); }
    void fillDatabase();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFolders> m_folders;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<MainProgramGuard> m_guard;
    std::unique_ptr<BackupTool> m_tool;
};

void TestBackupTool::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir().mkpath(home());
    m_folders = std::make_unique<ProgramFolders>(home());
    m_settings = std::make_unique<Settings>();
    m_settings->setValue(Settings::DatabaseAlias, data());
    m_messages = std::make_unique<RecordingMessages>();
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 18), QTime(18, 0, 0)));
    makeTool();
    fillDatabase();
}

void TestBackupTool::makeTool(int waitMs) {
    m_tool.reset();
    m_guard = std::make_unique<MainProgramGuard>(SingleInstance::programName(), waitMs);
    m_tool = std::make_unique<BackupTool>(*m_messages, *m_clock, *m_folders, *m_settings, *m_guard);
}

void TestBackupTool::fillDatabase() {
    writeFile(data() + QStringLiteral("/balcora.db"), "banco de dados " + QByteArray(30000, 'b'));
    writeFile(data() + QStringLiteral("/TbCliente.DB"), "clientes");
    writeFile(data() + QStringLiteral("/vazio.px"), QByteArray());
    writeFile(data() + QStringLiteral("/sub/nao.db"), "fora do back-up");
}

void TestBackupTool::automaticBackupWritesTodaysArchive() {
    const QString archive = home() + QStringLiteral("/18-12-2026.bck");
    QCOMPARE(m_tool->automaticArchive(m_clock->today()), archive);
    QCOMPARE(m_tool->fileMask(), data() + QStringLiteral("/*.*"));
    const QString done = text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                         QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"');
    m_messages
        ->expect(text(BackupTool::AutomaticQuestion), text(BackupTool::AutomaticQuestionTitle),
                 Messages::Icon::Question, Messages::Button::Yes)
        .expect(done, text(BackupTool::AutomaticDoneTitle), Messages::Icon::Information);
    QList<int> progress;
    m_tool->setProgress([&](int percent) { progress << percent; });
    QVERIFY(m_tool->backup(true));
    QVERIFY(m_messages->done());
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
    QMap<QString, QByteArray> expected = contents(data());
    QCOMPARE(expected.value(QStringLiteral("TbCliente.DB")), QByteArray("clientes de novo"));
    QCOMPARE(contents(m_dir->filePath(QStringLiteral("volta"))), expected);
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
    const QMap<QString, QByteArray> before = contents(data());
    const QStringList archives = QDir(home()).entryList(QDir::Files);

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

void TestBackupTool::automaticRestoreReadsYesterdaysArchive() {
    m_clock->set(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"'));
    QVERIFY(m_tool->backup(true));
    QVERIFY(QFileInfo::exists(home() + QStringLiteral("/31-12-2026.bck")));
    const QMap<QString, QByteArray> saved = contents(data());

    writeFile(data() + QStringLiteral("/balcora.db"), "estragado");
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

void TestBackupTool::automaticRestoreWithoutArchiveChangesNothing() {
    // Today's archive is there, yesterday's is not.
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"'));
    QVERIFY(m_tool->backup(true));
    writeFile(data() + QStringLiteral("/balcora.db"), "depois do back-up");
    const QMap<QString, QByteArray> before = contents(data());

    m_messages->expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::AutomaticRestoreFailed), text(BackupTool::RestoreFailedTitle),
                Messages::Icon::Error);
    QVERIFY(!m_tool->restore(true));
    QVERIFY(m_messages->done());
    QCOMPARE(contents(data()), before);
}

void TestBackupTool::manualBackupAndRestore() {
    const QString chosen = m_dir->filePath(QStringLiteral("pendrive/copia"));
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    m_messages->expectFile(chosen).expect(text(BackupTool::ManualDone),
                                          text(BackupTool::ManualDoneTitle),
                                          Messages::Icon::Information);
    QVERIFY(m_tool->backup(false));
    QVERIFY(m_messages->done());
    QCOMPARE(m_messages->shown().first().prompt.title, text(BackupTool::SaveTitle));
    QCOMPARE(m_messages->shown().first().prompt.text,
             BackupTool::dialogFolder() + QLatin1Char(' ') + text(BackupTool::SaveFilter));
    QVERIFY(QFileInfo::exists(chosen + QStringLiteral(".bck")));
    const QMap<QString, QByteArray> saved = contents(data());

    QFile::remove(data() + QStringLiteral("/TbCliente.DB"));
    writeFile(data() + QStringLiteral("/novo.db"), "criado depois");
    m_messages->expectFile(chosen + QStringLiteral(".bck"))
        .expect(text(BackupTool::Restored), text(BackupTool::RestoredTitle),
                Messages::Icon::Information);
    QVERIFY(m_tool->restore(false));
    QCOMPARE(m_messages->shown().at(2).prompt.title, text(BackupTool::OpenTitle));
    // Restoring puts back what the archive holds; a file made since stays.
    QMap<QString, QByteArray> expected = saved;
    expected.insert(QStringLiteral("novo.db"), "criado depois");
    QCOMPARE(contents(data()), expected);
}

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

void TestBackupTool::manualRestoreFailures() {
    QFETCH(int, damage);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, titles);
    const QString archive = m_dir->filePath(QStringLiteral("copia.bck"));
    TBackupFile writer(*m_messages);
    writer.setCompressionLevel(TBackupFile::CompressionLevel::clFastest);
    QVERIFY(writer.backup({m_tool->fileMask()}, archive));
    QByteArray bytes = readFile(archive);
    // Names are stored as they are: the database file's first block follows its name, time,
    // chunk mark and block length.
    const QByteArray name = (data() + QStringLiteral("/balcora.db")).toUtf8();
    const qsizetype block = bytes.indexOf(name) + name.size() + 12;
    QVERIFY(block > name.size());
    if (damage == 0)
        bytes = "isto não é um back-up";
    else if (damage == 1)
        bytes[block + 8] = char(bytes[block + 8] ^ 0x55);
    else
        bytes.truncate(block + 8);
    writeFile(archive, bytes);
    writeFile(data() + QStringLiteral("/balcora.db"), "atual");
    const QMap<QString, QByteArray> before = contents(data());

    m_messages->expectFile(archive);
    for (int i = 0; i < shown.size(); ++i)
        m_messages->expect(shown.at(i), titles.at(i), Messages::Icon::Error);
    QVERIFY(!m_tool->restore(false));
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    QCOMPARE(contents(data()), before);
}

void TestBackupTool::largeDatabaseSpansVolumes() {
    const QByteArray big = noise(2 * BackupTool::VolumeLimit);
    writeFile(data() + QStringLiteral("/balcora.db"), big);
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(QStringLiteral("Please insert disk 2 and click OK to continue."))
        .expect(QStringLiteral("Please insert disk 3 and click OK to continue."))
        .expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                QDir::toNativeSeparators(home() + QLatin1Char('/')) + QLatin1Char('"'));
    QVERIFY(m_tool->backup(true));
    QVERIFY(m_messages->done());
    QCOMPARE(QDir(home()).entryList(QDir::Files),
             QStringList({QStringLiteral("18-12-2026.002"), QStringLiteral("18-12-2026.003"),
                          QStringLiteral("18-12-2026.bck")}));

    TBackupFile reader(*m_messages);
    reader.OnNeedDisk = [](int) { return true; };
    QVERIFY(reader.restore(home() + QStringLiteral("/18-12-2026.bck"),
                           m_dir->filePath(QStringLiteral("volta"))));
    QCOMPARE(contents(m_dir->filePath(QStringLiteral("volta"))), contents(data()));
}

void TestBackupTool::refusedWhileMainProgramRuns() {
    SingleInstance running;
    QVERIFY(running.tryAcquire());
    const QMap<QString, QByteArray> before = contents(data());
    m_messages->expect(text(BackupTool::AutomaticQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::MainProgramRunning), text(BackupTool::ArchiveFailedTitle),
                Messages::Icon::Error)
        .expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes)
        .expect(text(BackupTool::MainProgramRunning));
    QVERIFY(!m_tool->backup(true));
    writeFile(home() + QStringLiteral("/17-12-2026.bck"), "qualquer");
    QVERIFY(!m_tool->restore(true));
    QVERIFY(m_messages->done());
    QVERIFY(!QFileInfo::exists(home() + QStringLiteral("/18-12-2026.bck")));
    QCOMPARE(contents(data()), before);
}

void TestBackupTool::databaseIsCheckpointedFirst() {
    TestDatabase database;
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
    reader.OnRestoreFile = [](QString& name, quint32, bool& restore) {
        restore = restore && name.endsWith(QLatin1String("balcora.db"));
    };
    QVERIFY(reader.restore(home() + QStringLiteral("/18-12-2026.bck"), copy));
    QCOMPARE(QDir(copy).entryList(QDir::Files), QStringList{QStringLiteral("balcora.db")});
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

void TestBackupTool::missingDatabaseFolder() {
    QFETCH(bool, restoring);
    QFETCH(bool, automatic);
    m_settings->setValue(Settings::DatabaseAlias, m_dir->filePath(QStringLiteral("nenhuma")));
    const QString missing =
        text(BackupTool::MissingDatabase)
            .arg(QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("nenhuma"))));
    if (restoring)
        m_messages->expect(text(BackupTool::RestoreQuestion), Messages::Button::Yes);
    m_messages->expect(missing, text(BackupTool::FaultTitle), Messages::Icon::Error);
    QVERIFY(!(restoring ? m_tool->restore(automatic) : m_tool->backup(automatic)));
    QVERIFY(m_messages->done());
    QVERIFY(QDir(home()).entryList(QDir::Files).isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("nenhuma"))));
}

QTEST_GUILESS_MAIN(TestBackupTool)
#include "tst_backuptool.moc"
