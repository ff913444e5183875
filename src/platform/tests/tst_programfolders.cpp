/*
 * Tests where the program keeps its files and who may read them: ProgramFolders creates folders
 * for the owner alone and picks the database folder, and DurableFile replaces files whole and
 * names its temporaries. init sets a permissive umask and a new folder before each test, and
 * cleanup puts the umask back.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "common/settings.h"
#include "platform/durablefile.h"
#include "platform/programfolders.h"

#include <memory>

#include <sys/stat.h>

namespace {

const QFile::Permissions groupAndOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Drops the owner's bits, so an empty result means that no other account has access.
QFile::Permissions shared(const QString& path) {
    return QFile::permissions(path) & groupAndOthers;
}

} // namespace

class TestProgramFolders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newFoldersAreTheOwnersOnly();
    void databaseFolder();
    void durableWriteReplacesWhole();
    void temporaryNames_data();
    void temporaryNames();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The umask belongs to the whole process, so the earlier value is kept here for cleanup to
    // restore.
    mode_t m_umask = 0;
};

void TestProgramFolders::init() {
    // The usual umask, which would leave new folders readable by every account.
    m_umask = ::umask(022);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // QTemporaryDir makes its folder for the owner only. These extra bits give the test something
    // to lose if an existing folder were wrongly tightened.
    QFile::setPermissions(m_dir->path(),
                          QFile::permissions(m_dir->path()) | QFile::ReadOther | QFile::ExeOther);
}

void TestProgramFolders::cleanup() {
    ::umask(m_umask);
}

void TestProgramFolders::newFoldersAreTheOwnersOnly() {
    // Neither "loja" nor "balcora" exists yet, so the folder created on the way must be private
    // too, not just the last one.
    const ProgramFolders folders(m_dir->filePath(QStringLiteral("loja/balcora")));
    QVERIFY(folders.createHome());
    QVERIFY(ProgramFolders::createPrivateFolder(folders.defaultDatabaseFolder()));
    for (const QString& folder : {m_dir->filePath(QStringLiteral("loja")), folders.home(),
                                  folders.defaultDatabaseFolder()}) {
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        QCOMPARE(shared(folder), QFile::Permissions());
        // Without this check, a folder closed to its owner as well would pass.
        QVERIFY(QFile::permissions(folder) & QFile::WriteOwner);
    }
    // A folder that was there is left as it is.
    QVERIFY(shared(m_dir->path()) != QFile::Permissions());
    QVERIFY(ProgramFolders::createPrivateFolder(m_dir->path()));
    QVERIFY(shared(m_dir->path()) != QFile::Permissions());
    // A file in the way is no folder.
    QFile file(m_dir->filePath(QStringLiteral("arquivo")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(!ProgramFolders::createPrivateFolder(file.fileName()));
}

void TestProgramFolders::databaseFolder() {
    const ProgramFolders folders(m_dir->path());
    Settings settings;
    // With no setting, the database folder is "dados" under the home folder. A configured path
    // replaces it entirely and loses its trailing slash.
    QCOMPARE(folders.databaseFolder(settings), m_dir->filePath(QStringLiteral("dados")));
    settings.setValue(Settings::DatabaseAlias, QStringLiteral("/srv/loja/dados/"));
    QCOMPARE(folders.databaseFolder(settings), QStringLiteral("/srv/loja/dados"));
}

void TestProgramFolders::durableWriteReplacesWhole() {
    const QString path = m_dir->filePath(QStringLiteral("diario"));
    QCOMPARE(DurableFile::write(path, "primeiro"), DurableFile::Outcome::Done);
    // The second text is shorter than the first, so leftover bytes from writing over the old file
    // would show in the comparison.
    QCOMPARE(DurableFile::write(path, "segundo"), DurableFile::Outcome::Done);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("segundo"));
    QCOMPARE(shared(path), QFile::Permissions());
    // Temporary names start with a dot, so hidden files are listed to reveal one left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("diario")});
    // A folder that is not there cannot take the file.
    QCOMPARE(DurableFile::write(m_dir->filePath(QStringLiteral("nada/diario")), "x"),
             DurableFile::Outcome::Failed);
}

// A temporary name is a dot, the target's name, ".parcial-" and six characters. In
// "..restauro-diario.parcial-Ab12Cd" the first dot is the added one and the second belongs to the
// target. "Ab1" is too short, and "..parcial-Ab12Cd" leaves no target between the dot and the
// marker. An empty target column means that the name is not a temporary one.
void TestProgramFolders::temporaryNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::newRow("archive volume")
        << QStringLiteral(".18-12-2026.bck.parcial-Ab12Cd") << QStringLiteral("18-12-2026.bck");
    QTest::newRow("hidden target")
        << QStringLiteral("..restauro-diario.parcial-Ab12Cd") << QStringLiteral(".restauro-diario");
    QTest::newRow("not hidden") << QStringLiteral("18-12-2026.bck.parcial-Ab12Cd") << QString();
    QTest::newRow("short unique part") << QStringLiteral(".a.bck.parcial-Ab1") << QString();
    QTest::newRow("no target") << QStringLiteral("..parcial-Ab12Cd") << QString();
    QTest::newRow("data") << QStringLiteral("balcora.db") << QString();
}

void TestProgramFolders::temporaryNames() {
    QFETCH(QString, name);
    QFETCH(QString, target);
    QCOMPARE(DurableFile::isTemporaryName(name), !target.isEmpty());
    QCOMPARE(DurableFile::targetOfTemporary(name), target);
    // Checks the way back: the template built from the target has the same form, with six X's
    // where the unique part goes.
    if (!target.isEmpty())
        QCOMPARE(
            QFileInfo(DurableFile::temporaryTemplate(QStringLiteral("/x/") + target)).fileName(),
            QLatin1Char('.') + target + QStringLiteral(".parcial-XXXXXX"));
}

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
