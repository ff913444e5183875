/*
 * Exercises the replacement of a set of files as one unit, with a journal on disk that lets an
 * interrupted swap be settled later. init() builds a folder with old files and staged new ones,
 * journal() describes the swap, and run() carries it out while reporting numbered steps. The tests
 * stop it at a chosen step or damage its files, then call recover() as a next start would. The
 * folder's full contents are compared with the state before or after the swap, so a mixture of
 * both is a failure.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/swapjournal.h"

#include <memory>

namespace {

// Thrown from the step handler to leave run() midway, as if the program had died there. A type of
// its own keeps it from being confused with another exception.
struct Interrupted {};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed check returns from this helper alone: the test is marked as failed, but its caller
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every file of folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> contents(const QString& folder) {
    // Sorted by name, so comparisons do not depend on the order in which the folder lists its
    // files. Subfolders are neither listed nor entered.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        QFile file(it.next());
        out.insert(it.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "<ilegível>");
    }
    return out;
}

using Files = QMap<QString, QByteArray>;

} // namespace

class TestSwapJournal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void swapPutsEveryFileInPlace();
    void interruptedSwapIsSettled_data();
    void interruptedSwapIsSettled();
    void lostStagedFileRollsBack();
    void failedRenamePutsEverythingBack();
    void unreadableJournalTouchesNothing_data();
    void unreadableJournalTouchesNothing();
    void stagedLeftoversGo();
    void ownFiles_data();
    void ownFiles();

private:
    // The folder before a restore: the database with its journal, and a file the archive lacks.
    void stageRestore();
    SwapJournal journal() const;
    QString file(const QString& name) const { return m_dir->filePath(name); }

    // Replaced in init(), which Qt Test runs before every test function and data row; the earlier
    // folder is deleted with its old owner.
    std::unique_ptr<QTemporaryDir> m_dir;
    Files m_before;
    Files m_after;
    QStringList m_staged;
};

void TestSwapJournal::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    stageRestore();
}

void TestSwapJournal::stageRestore() {
    writeFile(file(QStringLiteral("balcora.db")), "banco antigo");
    writeFile(file(QStringLiteral("balcora.db-wal")), "diário antigo");
    writeFile(file(QStringLiteral("outro.txt")), "fica");
    // Taken before the staged files are written, so m_before does not contain them. A comparison
    // with it therefore also checks that they were removed.
    m_before = contents(m_dir->path());
    m_staged = {file(QStringLiteral(".restauro-novo.balcora.db.Aa1111")),
                file(QStringLiteral(".restauro-novo.novo.db.Bb2222"))};
    writeFile(m_staged.at(0), "banco restaurado");
    writeFile(m_staged.at(1), "tabela nova");
    // balcora.db-wal is absent: the old database's journal must not be left beside the restored
    // database.
    m_after = {{QStringLiteral("balcora.db"), "banco restaurado"},
               {QStringLiteral("novo.db"), "tabela nova"},
               {QStringLiteral("outro.txt"), "fica"}};
}

SwapJournal TestSwapJournal::journal() const {
    SwapJournal swap(m_dir->path());
    swap.place(m_staged.at(0), file(QStringLiteral("balcora.db")));
    swap.place(m_staged.at(1), file(QStringLiteral("novo.db")));
    swap.remove(file(QStringLiteral("balcora.db-wal")));
    // This file does not exist in the folder. Removing it must be accepted without an error and
    // adds no step to the count.
    swap.remove(file(QStringLiteral("balcora.db-shm")));
    return swap;
}

void TestSwapJournal::swapPutsEveryFileInPlace() {
    SwapJournal swap = journal();
    QList<int> steps;
    // Step 0 comes before the journal exists and step 1 once it is written. Steps 2 and 3 follow
    // the old files being set aside, 4 and 5 the placements, and 6 the removal of the old files.
    swap.setStepHandler([&](int step) { steps << step; });
    QCOMPARE(swap.run(), SwapJournal::Outcome::Done);
    QCOMPARE(contents(m_dir->path()), m_after);
    // Recording, one aside for the old database, one for its journal, two placements, clearing.
    QCOMPARE(steps, QList<int>({0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(SwapJournal::recover(m_dir->path()), SwapJournal::Recovery::Clean);
    QCOMPARE(contents(m_dir->path()), m_after);
}

void TestSwapJournal::interruptedSwapIsSettled_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<SwapJournal::Recovery>("recovery");
    // The journal is the dividing line: an interruption before it discards the swap, while one
    // from step 1 onwards is completed from what the journal recorded.
    QTest::newRow("before the journal") << 0 << SwapJournal::Recovery::Clean;
    QTest::newRow("journal written") << 1 << SwapJournal::Recovery::Finished;
    QTest::newRow("old database set aside") << 2 << SwapJournal::Recovery::Finished;
    QTest::newRow("old journal set aside") << 3 << SwapJournal::Recovery::Finished;
    QTest::newRow("database in place") << 4 << SwapJournal::Recovery::Finished;
    QTest::newRow("every file in place") << 5 << SwapJournal::Recovery::Finished;
    QTest::newRow("old files removed") << 6 << SwapJournal::Recovery::Finished;
}

void TestSwapJournal::interruptedSwapIsSettled() {
    QFETCH(int, step);
    QFETCH(SwapJournal::Recovery, recovery);
    SwapJournal swap = journal();
    swap.setStepHandler([step](int reached) {
        if (reached == step)
            throw Interrupted{};
    });
    QVERIFY_THROWS_EXCEPTION(Interrupted, swap.run());

    QCOMPARE(SwapJournal::recover(m_dir->path()), recovery);
    // Before the journal the swap had not begun: the folder is as it was, staged files gone.
    QCOMPARE(contents(m_dir->path()), step == 0 ? m_before : m_after);
    // The first recovery must also clear its own traces; a journal left behind would be processed
    // again at the next start.
    QCOMPARE(SwapJournal::recover(m_dir->path()), SwapJournal::Recovery::Clean);
}

void TestSwapJournal::lostStagedFileRollsBack() {
    SwapJournal swap = journal();
    swap.setStepHandler([](int reached) {
        // At step 3 both old files have been set aside and no new one is placed, so the staged
        // database is still under its staged name and can be removed below.
        if (reached == 3)
            throw Interrupted{};
    });
    QVERIFY_THROWS_EXCEPTION(Interrupted, swap.run());
    // The new database went missing before it took its place: the swap cannot be finished.
    QVERIFY(QFile::remove(m_staged.at(0)));

    QCOMPARE(SwapJournal::recover(m_dir->path()), SwapJournal::Recovery::RolledBack);
    QCOMPARE(contents(m_dir->path()), m_before);
}

void TestSwapJournal::failedRenamePutsEverythingBack() {
    // A staged file that is not there: its rename fails after the others succeeded.
    SwapJournal swap = journal();
    // Added last, so two placements and two files set aside have to be undone when this one fails.
    swap.place(file(QStringLiteral(".restauro-novo.sumiu.db.Dd4444")),
               file(QStringLiteral("sumiu.db")));
    QCOMPARE(swap.run(), SwapJournal::Outcome::Failed);
    Files expected = m_before;
    expected.insert(QFileInfo(m_staged.at(0)).fileName(), "banco restaurado");
    expected.insert(QFileInfo(m_staged.at(1)).fileName(), "tabela nova");
    // Everything as it was; the staged files are the caller's to remove.
    QCOMPARE(contents(m_dir->path()), expected);
    // The failed run left no journal, so recovery treats the two staged files as leftovers and
    // removes them.
    QCOMPARE(SwapJournal::recover(m_dir->path()), SwapJournal::Recovery::Clean);
    QCOMPARE(contents(m_dir->path()), m_before);
}

void TestSwapJournal::unreadableJournalTouchesNothing_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("not a journal") << QByteArray("qualquer coisa\n");
    QTest::newRow("empty") << QByteArray();
    // The header and the entry are well formed, but the closing FIM is missing, as in a journal
    // cut short. Acting on it could carry out half of a swap.
    QTest::newRow("no end") << QByteArray("BALCORA-TROCA 1\nR outro.txt .restauro-anterior.x\n");
    QTest::newRow("unknown line") << QByteArray("BALCORA-TROCA 1\nX outro.txt\nFIM\n");
}

void TestSwapJournal::unreadableJournalTouchesNothing() {
    QFETCH(QByteArray, text);
    writeFile(file(QLatin1String(SwapJournal::FileName)), text);
    // Includes the journal itself and the staged files from init(). Recovery must keep them, since
    // without a readable journal it cannot tell whether they are still needed.
    Files expected = contents(m_dir->path());
    QCOMPARE(SwapJournal::recover(m_dir->path()), SwapJournal::Recovery::Failed);
    QCOMPARE(contents(m_dir->path()), expected);
}

void TestSwapJournal::stagedLeftoversGo() {
    writeFile(file(QStringLiteral("..restauro-diario.parcial-Cc3333")), "diário pela metade");
    writeFile(file(QStringLiteral(".oculto-do-usuario")), "fica");
    // Based on m_before, so the two staged files must go along with the half-written journal,
    // while a hidden file with a foreign name stays.
    Files expected = m_before;
    expected.insert(QStringLiteral(".oculto-do-usuario"), "fica");
    QCOMPARE(SwapJournal::recover(m_dir->path()), SwapJournal::Recovery::Clean);
    QCOMPARE(contents(m_dir->path()), expected);
}

void TestSwapJournal::ownFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");
    QTest::newRow("journal") << QStringLiteral(".restauro-diario") << true;
    QTest::newRow("journal being written")
        << QStringLiteral("..restauro-diario.parcial-Xx0000") << true;
    QTest::newRow("staged") << QStringLiteral(".restauro-novo.balcora.db.Yy1111") << true;
    QTest::newRow("set aside") << QStringLiteral(".restauro-anterior.balcora.db") << true;
    QTest::newRow("database") << QStringLiteral("balcora.db") << false;
    // Shares the beginning of the swap's own names but is none of them, so a looser prefix test
    // would claim a user's file.
    QTest::newRow("hidden data") << QStringLiteral(".restauro") << false;
}

void TestSwapJournal::ownFiles() {
    QFETCH(QString, name);
    QFETCH(bool, own);
    QCOMPARE(SwapJournal::isOwnFile(name), own);
}

QTEST_GUILESS_MAIN(TestSwapJournal)
#include "tst_swapjournal.moc"
