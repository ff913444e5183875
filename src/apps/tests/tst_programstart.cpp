/*
 * Starts the real program binaries as child processes on temporary homes and checks what they
 * leave on disk. Each test builds its homes below m_dir, launches through start(), polls a file or
 * a lock with waitWhileRunning() and ends the child with stop(). For the interrupted restore,
 * makeDatabase() prepares an old and a new database, a probe is killed in the middle of the swap,
 * and customersNamed() then shows which of the two the next start left in place.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "backup/core/tbackupfile.h"
#include "common/password.h"
#include "data/database.h"
#include "platform/swapjournal.h"
#include "support/builders.h"
#include "support/recordingmessages.h"

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// Generous: the programs are real processes on a possibly busy machine.
constexpr int waitMs = 60000;

// The owner's bits are left out, so masking a folder's permissions with this gives an empty set
// exactly when nobody but the owner has access.
const QFile::Permissions groupAndOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Starts a program on its program home, as a shop's account with the usual umask would.
void start(QProcess& program, const QString& path, const QString& home, const QString& runtime) {
    // Starts from the system environment so that search paths and the like still reach the child;
    // the three values below replace what is set there.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BALCORA_HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs in the child before the program is loaded, so the test's own umask stays as it is.
    // Under 022 a folder made with the default mode 0777 ends up as 0755, readable by others: the
    // privacy test passes only if the program narrows the mode itself.
    program.setChildProcessModifier([] { ::umask(022); });
    program.start(path, {});
}

// Waits until condition holds while program runs; false when it ended first or never held.
bool waitWhileRunning(QProcess& program, const std::function<bool()>& condition) {
    // The wait also ends when the program exits, so the condition is evaluated once more
    // afterwards to tell success from an early end. qWaitFor() keeps processing events, which lets
    // QProcess notice the exit.
    return QTest::qWaitFor([&] { return condition() || program.state() == QProcess::NotRunning; },
                           waitMs) &&
           condition();
}

// Kills instead of asking, so the program cannot tidy up on its way out. A failed QVERIFY here
// returns from this helper only; the calling test is marked as failed but goes on.
void stop(QProcess& program) {
    program.kill();
    QVERIFY(program.waitForFinished(waitMs));
}

// The pid written in the database folder's lock, or 0.
qint64 lockHolder(const QString& folder) {
    QFile lock(QDir(folder).filePath(QStringLiteral("balcora.lock")));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    // A first line that is empty or no number gives 0 as well.
    return lock.readLine().trimmed().toLongLong();
}

// Names the customers by prefix and number: "NOVO " with 12 gives "NOVO 1" to "NOVO 12". The
// database object is gone when this returns, before the folder is archived or swapped.
void makeDatabase(const QString& folder, const QString& prefix, int count) {
    QVERIFY(QDir().mkpath(folder));
    Database::Options options;
    options.folder = folder;
    options.passwordCost = Password::Cost::Minimal;
    Database database(options);
    Builders builders(database);
    for (int i = 1; i <= count; ++i)
        builders.customer({{QStringLiteral("Nome"), QVariant(prefix + QString::number(i))}});
}

// Returns -1 when the database cannot be opened or queried, so such a failure cannot pass for the
// count of 0 that a test may expect.
int customersNamed(const QString& folder, const QString& prefix) {
    int count = -1;
    {
        // The inner block destroys the query and the connection object before removeDatabase(),
        // which must not be called while either still uses the connection.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura"));
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("balcora.db")));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(
                QStringLiteral("SELECT count(*) FROM \"tbCliente\" WHERE \"Nome\" LIKE :p"));
            query.bindValue(QStringLiteral(":p"), QString(prefix + QLatin1Char('%')));
            if (query.exec() && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
    return count;
}

} // namespace

// Qt Test runs the private slots: init() before each test function and each of its data rows, and
// a slot ending in _data to supply the rows of the function it is named after.
class TestProgramStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void newProgramHomeIsPrivate_data();
    void newProgramHomeIsPrivate();
    void unrelatedHomesRunTogether();
    void startFinishesAnInterruptedRestore_data();
    void startFinishesAnInterruptedRestore();

private:
    QString runtime(const QString& name) const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Replacing the pointer deletes the previous directory with its contents, so no row sees files of
// the one before.
void TestProgramStart::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The mode is set explicitly because mkpath() follows the umask, while a runtime directory has to
// belong to its owner alone. Two programs given the same name share the folder, as two programs of
// one account would.
QString TestProgramStart::runtime(const QString& name) const {
    const QString folder = m_dir->filePath(QStringLiteral("runtime-") + name);
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

void TestProgramStart::newProgramHomeIsPrivate_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("Balcora") << QStringLiteral(BALCORA_PATH);
    QTest::newRow("Back-Up") << QStringLiteral(BACKUP_PATH);
}

void TestProgramStart::newProgramHomeIsPrivate() {
    QFETCH(QString, program);
    const bool mainProgram = program == QLatin1String(BALCORA_PATH);
    // Two levels that do not exist yet: the program has to create "loja" as well as "balcora", and
    // both are checked below.
    const QString home = m_dir->filePath(QStringLiteral("loja/balcora"));
    QProcess process;
    start(process, program, home, runtime(QStringLiteral("a")));
    // The main program makes its database folder and the database; Back-Up makes only its home.
    const QString mark = mainProgram ? home + QStringLiteral("/dados/balcora.db") : home;
    QVERIFY(waitWhileRunning(process, [&] { return QFileInfo::exists(mark); }));
    QStringList folders{m_dir->filePath(QStringLiteral("loja")), home};
    if (mainProgram)
        folders << home + QStringLiteral("/dados");
    for (const QString& folder : std::as_const(folders))
        QCOMPARE(QFile::permissions(folder) & groupAndOthers, QFile::Permissions());
    stop(process);
}

// Both programs get the same runtime folder but different homes, so anything kept per account is
// common to them and only the home tells them apart.
void TestProgramStart::unrelatedHomesRunTogether() {
    const QString shop = m_dir->filePath(QStringLiteral("loja"));
    const QString other = m_dir->filePath(QStringLiteral("outra-loja"));
    const QString user = runtime(QStringLiteral("usuario"));
    QProcess first;
    start(first, QStringLiteral(BALCORA_PATH), shop, user);
    QVERIFY(waitWhileRunning(
        first, [&] { return lockHolder(shop + QStringLiteral("/dados")) == first.processId(); }));
    // The same account starts the program of another home: it runs, on its own database.
    QProcess second;
    start(second, QStringLiteral(BALCORA_PATH), other, user);
    QVERIFY(waitWhileRunning(second, [&] {
        return lockHolder(other + QStringLiteral("/dados")) == second.processId();
    }));
    // Checked after the second program is up, so a second start that ended the first one would
    // show here.
    QCOMPARE(first.state(), QProcess::Running);
    stop(first);
    stop(second);
}

void TestProgramStart::startFinishesAnInterruptedRestore_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("Balcora") << QStringLiteral(BALCORA_PATH);
    QTest::newRow("Back-Up") << QStringLiteral(BACKUP_PATH);
}

void TestProgramStart::startFinishesAnInterruptedRestore() {
    QFETCH(QString, program);
    const QString home = m_dir->filePath(QStringLiteral("loja"));
    const QString data = home + QStringLiteral("/dados");
    // Different prefixes and counts, 12 "NOVO " in the archive and 7 "ANTIGO " in the live folder,
    // tell at the end which database is in place.
    makeDatabase(m_dir->filePath(QStringLiteral("ontem")), QStringLiteral("NOVO "), 12);
    RecordingMessages messages;
    TBackupFile writer(messages);
    writer.setSaveFileID(true);
    const QString archive = m_dir->filePath(QStringLiteral("copia.bck"));
    QVERIFY(writer.backup({m_dir->filePath(QStringLiteral("ontem/*.*"))}, archive));
    makeDatabase(data, QStringLiteral("ANTIGO "), 7);

    // Back-Up killed after it set the old database aside and before it put the new one there.
    QProcess restore;
    // Standard output stays with the test, which reads the probe's message from it; start() would
    // forward it and leave nothing to read.
    restore.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    restore.start(QStringLiteral(BACKUP_PROBE_PATH),
                  {QStringLiteral("restore"), home, data, archive, QStringLiteral("2")});
    // Output may arrive in pieces, so this waits for a whole line. An exit or a timeout of the
    // probe fails the test instead of looping on.
    while (!restore.canReadLine())
        QVERIFY(restore.waitForReadyRead(waitMs));
    QCOMPARE(restore.readLine().trimmed(), QByteArray("PAROU 2"));
    stop(restore);
    const QString journal = QDir(data).filePath(QLatin1String(SwapJournal::FileName));
    // The journal present and the database absent prove that the kill fell inside the swap;
    // otherwise the start below would have nothing to finish.
    QVERIFY(QFileInfo::exists(journal));
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/balcora.db")));

    QProcess process;
    start(process, program, home, runtime(QStringLiteral("a")));
    // The journal's disappearance is taken as the sign that the swap has been finished.
    QVERIFY(waitWhileRunning(process, [&] { return !QFileInfo::exists(journal); }));
    stop(process);
    // The interrupted restore must be carried forward, not rolled back: all 12 new customers and
    // none of the old.
    QCOMPARE(customersNamed(data, QStringLiteral("NOVO ")), 12);
    QCOMPARE(customersNamed(data, QStringLiteral("ANTIGO ")), 0);
    // No dot file, such as a set-aside or staged copy, may remain; the message names the first one
    // found.
    QDirIterator hidden(data, {QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    QVERIFY2(!hidden.hasNext(), qPrintable(hidden.hasNext() ? hidden.next() : QString()));
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
