#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "backup/core/mainprogramguard.h"
#include "backup/core/tbackupfile.h"
#include "backupprobe.h"
#include "common/password.h"
#include "data/database.h"
#include "platform/databaselock.h"
#include "support/builders.h"
#include "support/recordingmessages.h"

#include <memory>

namespace {

using Files = QMap<QString, QByteArray>;

// Generous: the probes are real processes on a possibly busy machine.
constexpr int waitMs = 60000;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray noise(qsizetype size, quint32 start) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(start);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// Every file of folder, hidden ones too, with its bytes.
Files contents(const QString& folder) {
    Files out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        QFile file(it.next());
        out.insert(it.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "<ilegível>");
    }
    return out;
}

// A shop's database of count customers called prefix 1, prefix 2, ...
void makeDatabase(const QString& folder, const QString& prefix, int count) {
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    Database::Options options;
    options.folder = folder;
    options.passwordCost = Password::Cost::Minimal;
    Database database(options);
    Builders builders(database);
    for (int i = 1; i <= count; ++i)
        builders.customer(
            {{QStringLiteral("Nome"), QVariant(prefix + QLatin1Char(' ') + QString::number(i))}});
}

// The customers' names, read from the database file as a program would open it.
QStringList customers(const QString& folder) {
    QStringList names;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura"));
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("balcora.db")));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT \"Nome\" FROM \"tbCliente\" ORDER BY rowid"),
                            db);
            while (query.next())
                names << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
    return names;
}

QStringList numbered(const QString& prefix, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QLatin1Char(' ') + QString::number(i);
    return out;
}

// Runs the probe until it stops at stop (true) or ends (false, its exit code in code).
bool runProbe(QProcess& probe, const QStringList& arguments, int stop, int& code) {
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(BACKUP_PROBE_PATH), arguments + QStringList{QString::number(stop)});
    const QByteArray mark = QByteArray(BackupProbe::stopped) + ' ' + QByteArray::number(stop);
    for (;;) {
        while (probe.canReadLine())
            if (probe.readLine().trimmed() == mark)
                return true;
        if (probe.state() == QProcess::NotRunning ||
            (!probe.waitForReadyRead(waitMs) && probe.state() == QProcess::NotRunning))
            break;
    }
    code = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    return false;
}

void kill(QProcess& probe) {
    probe.kill();
    QVERIFY(probe.waitForFinished(waitMs));
    QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
}

} // namespace

class TestBackupCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void restoreKilledAtEachStep();
    void backupKilledKeepsEarlierArchive();

private:
    QString home() const { return m_dir->filePath(QStringLiteral("home")); }
    QString data() const { return m_dir->filePath(QStringLiteral("dados")); }
    QString archive() const { return m_dir->filePath(QStringLiteral("home/copia.bck")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBackupCrash::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(home()));
}

void TestBackupCrash::restoreKilledAtEachStep() {
    // The archive holds yesterday's database and a table file beside it.
    const QString yesterday = m_dir->filePath(QStringLiteral("ontem"));
    makeDatabase(yesterday, QStringLiteral("NOVO"), 30);
    writeFile(yesterday + QStringLiteral("/TbExtra.DB"), "extra de ontem");
    const Files restored = contents(yesterday);
    QCOMPARE(restored.keys(),
             QStringList({QStringLiteral("TbExtra.DB"), QStringLiteral("balcora.db")}));
    RecordingMessages messages;
    TBackupFile writer(messages);
    writer.setSaveFileID(true);
    QVERIFY(writer.backup({yesterday + QStringLiteral("/*.*")}, archive()));

    int step = 0;
    for (;; ++step) {
        // Today's folder: the database, the table file and a journal the database left.
        makeDatabase(data(), QStringLiteral("ANTIGO"), 20);
        writeFile(data() + QStringLiteral("/TbExtra.DB"), "extra de hoje");
        writeFile(data() + QStringLiteral("/balcora.db-wal"), "diário velho");
        const Files before = contents(data());

        QProcess probe;
        int code = -1;
        if (!runProbe(probe, {QStringLiteral("restore"), home(), data(), archive()}, step, code)) {
            // Past the last step: the restore ran to its end.
            QCOMPARE(code, 0);
            QCOMPARE(contents(data()), restored);
            break;
        }
        kill(probe);
        QVERIFY2(QFileInfo::exists(data() + QStringLiteral("/balcora.lock")), "lock left behind");

        // The next start of Back-Up, or of the main program, takes over the killed one's lock
        // and settles the folder before anything opens the database.
        if (step % 2 == 0) {
            MainProgramGuard backUp(0);
            QCOMPARE(backUp.acquire(data()), DatabaseLock::Outcome::Taken);
        } else {
            DatabaseLock mainProgram(data());
            QCOMPARE(mainProgram.take(), DatabaseLock::Outcome::Taken);
        }
        // Until its journal was written the swap had not begun; from then on it is finished.
        const Files expected = step == 0 ? before : restored;
        QCOMPARE(contents(data()), expected);
        QCOMPARE(customers(data()), step == 0 ? numbered(QStringLiteral("ANTIGO"), 20)
                                              : numbered(QStringLiteral("NOVO"), 30));
    }
    // Recording, two old files and the old journal set aside, two placed, clearing up.
    QCOMPARE(step, 8);
}

void TestBackupCrash::backupKilledKeepsEarlierArchive() {
    // An earlier archive larger than the next one will be: its extra volumes must go with it.
    makeDatabase(data(), QStringLiteral("LOJA"), 10);
    writeFile(data() + QStringLiteral("/arquivo-morto.db"), noise(5 * 1400000, 1));
    const QStringList arguments{QStringLiteral("backup"), home(), data(), archive()};
    QProcess first;
    int code = -1;
    QVERIFY(!runProbe(first, arguments, 0, code));
    QCOMPARE(code, 0);
    const Files earlier = contents(home());
    QVERIFY(earlier.contains(QStringLiteral("copia.006")));

    writeFile(data() + QStringLiteral("/arquivo-morto.db"), noise(3 * 1400000, 2));
    QProcess killed;
    QVERIFY(runProbe(killed, arguments, 3, code));
    kill(killed);
    // The volumes being written are there, hidden; the earlier archive is as it was.
    Files afterKill = contents(home());
    QStringList partial;
    for (const QString& name : afterKill.keys())
        if (name.startsWith(QLatin1Char('.')))
            partial << name;
    QCOMPARE(partial.size(), 2);
    for (const QString& name : std::as_const(partial))
        afterKill.remove(name);
    QCOMPARE(afterKill, earlier);

    // The next backup takes over the lock, clears the leftovers, and replaces the whole archive.
    QProcess next;
    QVERIFY(!runProbe(next, arguments, 0, code));
    QCOMPARE(code, 0);
    const QStringList names = contents(home()).keys();
    QCOMPARE(names, QStringList({QStringLiteral("copia.002"), QStringLiteral("copia.003"),
                                 QStringLiteral("copia.004"), QStringLiteral("copia.bck")}));
    RecordingMessages messages;
    TBackupFile reader(messages);
    reader.OnNeedDisk = [](int) { return true; };
    QVERIFY(reader.restore(archive(), m_dir->filePath(QStringLiteral("volta"))));
    QCOMPARE(contents(m_dir->filePath(QStringLiteral("volta"))), contents(data()));
}

QTEST_GUILESS_MAIN(TestBackupCrash)
#include "tst_backupcrash.moc"
