/*
 * Tests DatabaseLock against real second processes, since a lock between programs shows its
 * behaviour only there. init gives each test row a new folder; startHolder starts a probe and
 * waits until it holds the lock, while startProbe with exitCodeOf reads the answer of one expected
 * to be refused. A holder keeps the lock until stop closes its input or the test kills it. The
 * later tests cover the repair of an interrupted file swap, which take performs, and the texts
 * shown for each refusal.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "lockprobe.h"
#include "platform/databaselock.h"
#include "platform/swapjournal.h"

#include <memory>

#include <grp.h>
#include <unistd.h>

namespace {

// Generous: the probes are real processes on a possibly busy machine.
constexpr int waitMs = 30000;
// The account a second program runs under in the tests that need one.
constexpr uid_t otherAccount = 65534;

// Returns without waiting; the caller decides whether to wait for the ready line or for the exit
// code.
void startProbe(QProcess& probe, const QString& folder, bool asOtherAccount) {
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (asOtherAccount)
        probe.setChildProcessModifier([] {
            // This runs in the child between fork and exec. The user id is changed last, because
            // without root the process could no longer change its groups. _exit leaves without
            // running the cleanup copied from the parent, and 126 is none of the probe's own
            // codes, so a failed switch is not taken for a refusal.
            const gid_t group = otherAccount;
            if (::setgroups(1, &group) != 0 || ::setgid(otherAccount) != 0 ||
                ::setuid(otherAccount) != 0)
                ::_exit(126);
        });
    probe.start(QStringLiteral(LOCK_PROBE_PATH), {folder});
}

// True once the probe reports that it holds the lock; false when it ended instead.
bool startHolder(QProcess& probe, const QString& folder, bool asOtherAccount = false) {
    startProbe(probe, folder, asOtherAccount);
    // Output may arrive in parts, so the loop goes on until a whole line is there. The wait fails
    // on a timeout or when the probe ends without printing.
    while (!probe.canReadLine())
        if (!probe.waitForReadyRead(waitMs))
            return false;
    // A probe refused because the lock is held also prints a line, the holder's name, so the text
    // has to be compared.
    return probe.readLine().trimmed() == LockProbe::ready;
}

// Exit code of a probe that ran to its end; -1 when it crashed or did not end.
int exitCodeOf(QProcess& probe) {
    // waitForFinished also answers false for a process already known to have ended, so this is
    // asked once for each run of a probe.
    if (!probe.waitForFinished(waitMs) || probe.exitStatus() != QProcess::NormalExit)
        return -1;
    return probe.exitCode();
}

// Closing the input ends the probe's read loop. It then returns 0 from main, and its lock object
// is destroyed on the way out, unlike in a killed probe.
void stop(QProcess& holder) {
    holder.closeWriteChannel();
    QCOMPARE(exitCodeOf(holder), 0);
}

} // namespace

class TestDatabaseLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void secondProgramIsRefused_data();
    void secondProgramIsRefused();
    void killedHolderIsTakenOver();
    void releasedLockIsFree();
    void foldersDoNotMeet();
    void takingFinishesAnInterruptedSwap();
    void unreadableJournalKeepsEveryoneOut();
    void refusals_data();
    void refusals();

private:
    // Replaced by init for every row, which deletes the previous folder with any lock file left in
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->filePath(QStringLiteral("dados")); }
};

void TestDatabaseLock::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(folder()));
}

void TestDatabaseLock::secondProgramIsRefused_data() {
    QTest::addColumn<bool>("firstIsOther");
    QTest::addColumn<bool>("secondIsOther");
    QTest::newRow("same account") << false << false;
    QTest::newRow("second under another account") << false << true;
    QTest::newRow("first under another account") << true << false;
}

void TestDatabaseLock::secondProgramIsRefused() {
    QFETCH(bool, firstIsOther);
    QFETCH(bool, secondIsOther);
    // Only root may switch a child to another account, so these rows are skipped elsewhere while
    // the same-account row still runs.
    if ((firstIsOther || secondIsOther) && ::geteuid() != 0)
        QSKIP("running a program under another account needs root");
    if (firstIsOther || secondIsOther) {
        // A folder shared between the accounts, as a shop may set one up.
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ExeGroup |
                                                 QFile::ExeOther);
        // The hex digits are Qt's permission groups, so 0x7777 grants read, write and execute to
        // everyone. Both accounts must be able to create the lock file here; in the parent folder
        // the execute bit is enough to pass through.
        QVERIFY(QFile::setPermissions(folder(), QFile::Permissions(0x7777)));
    }

    QProcess first;
    QVERIFY(startHolder(first, folder(), firstIsOther));
    QProcess second;
    startProbe(second, folder(), secondIsOther);
    QCOMPARE(exitCodeOf(second), LockProbe::held);
    // The refused probe prints what holder() returned, which must be the name of the program that
    // has the lock.
    QCOMPARE(second.readAll().trimmed(), QByteArray("lock_probe"));

    if (!firstIsOther) {
        // This process too is kept out, and is told who holds the lock.
        DatabaseLock lock(folder());
        QCOMPARE(lock.take(), DatabaseLock::Outcome::Held);
        QCOMPARE(lock.holder(), QStringLiteral("lock_probe"));
        QVERIFY(!lock.isTaken());
    }
    // The refused attempts must not have disturbed the holder.
    QCOMPARE(first.state(), QProcess::Running);
    stop(first);
    // An orderly end removes the lock file; only a killed program leaves one behind.
    QVERIFY(!QFile::exists(folder() + QStringLiteral("/balcora.lock")));
}

void TestDatabaseLock::killedHolderIsTakenOver() {
    QProcess first;
    QVERIFY(startHolder(first, folder()));
    // The kill gives the probe no chance to run its destructors, so nothing releases the lock.
    first.kill();
    QVERIFY(first.waitForFinished(waitMs));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    // The dead program's lock file is still there...
    QVERIFY(QFile::exists(folder() + QStringLiteral("/balcora.lock")));

    // ... and is no obstacle, to a program or to this process.
    QProcess second;
    QVERIFY(startHolder(second, folder()));
    // Killed as well, so that this process in turn meets the lock file of a dead program.
    second.kill();
    QVERIFY(second.waitForFinished(waitMs));
    DatabaseLock lock(folder());
    QCOMPARE(lock.take(), DatabaseLock::Outcome::Taken);
    QProcess third;
    startProbe(third, folder(), false);
    // A lock taken over from a dead program must keep others out like any other.
    QCOMPARE(exitCodeOf(third), LockProbe::held);
}

void TestDatabaseLock::releasedLockIsFree() {
    DatabaseLock lock(folder());
    QCOMPARE(lock.take(), DatabaseLock::Outcome::Taken);
    // Taking again through the same object succeeds and is not counted: the single release below
    // frees the lock.
    QCOMPARE(lock.take(), DatabaseLock::Outcome::Taken);
    lock.release();
    QVERIFY(!lock.isTaken());
    QProcess probe;
    QVERIFY(startHolder(probe, folder()));
    stop(probe);
}

// Both probes hold their locks at the same time, which shows that the lock belongs to the folder
// and not to the program.
void TestDatabaseLock::foldersDoNotMeet() {
    const QString other = m_dir->filePath(QStringLiteral("outra-loja"));
    QVERIFY(QDir().mkpath(other));
    QProcess first;
    QVERIFY(startHolder(first, folder()));
    QProcess second;
    QVERIFY(startHolder(second, other));
    stop(first);
    stop(second);
}

void TestDatabaseLock::takingFinishesAnInterruptedSwap() {
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    // Sets the scene of a restore: the old database with its write-ahead log, and the new file
    // waiting under a hidden name.
    write(folder() + QStringLiteral("/balcora.db"), "antigo");
    write(folder() + QStringLiteral("/balcora.db-wal"), "diário antigo");
    const QString staged = folder() + QStringLiteral("/.restauro-novo.balcora.db.Ab12Cd");
    write(staged, "restaurado");

    // The swap stops after its first rename, as a program killed there would.
    SwapJournal journal(folder());
    journal.place(staged, folder() + QStringLiteral("/balcora.db"));
    journal.remove(folder() + QStringLiteral("/balcora.db-wal"));
    struct Interrupted {};
    // Throwing from the handler leaves run halfway, with the journal still in the folder for take
    // to find.
    journal.setStepHandler([](int step) {
        if (step == 2)
            throw Interrupted{};
    });
    QVERIFY_THROWS_EXCEPTION(Interrupted, journal.run());
    // The database name is free at this point: the old file has left it and the new one has not
    // arrived.
    QVERIFY(!QFile::exists(folder() + QStringLiteral("/balcora.db")));

    DatabaseLock lock(folder());
    QCOMPARE(lock.take(), DatabaseLock::Outcome::Taken);
    // Hidden files are listed too, so a leftover staged file, journal or old log would make the
    // comparison fail.
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("balcora.db"), QStringLiteral("balcora.lock")}));
    QFile restored(folder() + QStringLiteral("/balcora.db"));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), QByteArray("restaurado"));
}

void TestDatabaseLock::unreadableJournalKeepsEveryoneOut() {
    QFile journal(folder() + QLatin1Char('/') + QLatin1String(SwapJournal::FileName));
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write("isto não é um diário\n");
    journal.close();

    DatabaseLock lock(folder());
    QCOMPARE(lock.take(), DatabaseLock::Outcome::Unrepaired);
    // The lock must not be kept when the repair fails.
    QVERIFY(!lock.isTaken());
    // Nothing that the journal might name is touched, and nothing else opens the folder.
    QVERIFY(journal.exists());
    QProcess probe;
    startProbe(probe, folder(), false);
    // The first lock object still exists here, yet the probe answers unrepaired and not held, so
    // the failed take left the folder unlocked.
    QCOMPARE(exitCodeOf(probe), LockProbe::unrepaired);
}

// A holder with no known name gets the same text as the main program, while Back-Up has its own.
// The folder appears only in the texts for no access and for an interrupted restore.
void TestDatabaseLock::refusals_data() {
    QTest::addColumn<DatabaseLock::Outcome>("outcome");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("text");

    const QString running = QStringLiteral("Atenção o programa já está aberto!.");
    QTest::newRow("held by the main program")
        << DatabaseLock::Outcome::Held << QStringLiteral("Balcora") << running;
    QTest::newRow("held by a program that cannot be told")
        << DatabaseLock::Outcome::Held << QString() << running;
    QTest::newRow("held by Back-Up") << DatabaseLock::Outcome::Held << QStringLiteral("Back-Up")
                                     << QStringLiteral("O Back-Up está usando o Banco de Dados.\r"
                                                       "Aguarde o fim do Back-up e abra o "
                                                       "programa de novo.");
    QTest::newRow("no access") << DatabaseLock::Outcome::NoAccess << QString()
                               << QStringLiteral("Não foi possível reservar o Banco de Dados: a "
                                                 "pasta \"/loja/dados\" não permite gravação.");
    QTest::newRow("interrupted restore")
        << DatabaseLock::Outcome::Unrepaired << QString()
        << QStringLiteral("Uma restauração de Back-up foi interrompida na pasta \"/loja/dados\" e "
                          "não pôde ser concluída.\rRestaure o Back-up de novo pelo Back-Up.");
}

void TestDatabaseLock::refusals() {
    QFETCH(DatabaseLock::Outcome, outcome);
    QFETCH(QString, holder);
    QFETCH(QString, text);
    QCOMPARE(DatabaseLock::refusal(outcome, holder, QStringLiteral("/loja/dados")), text);
}

QTEST_GUILESS_MAIN(TestDatabaseLock)
#include "tst_databaselock.moc"
