/*
 * Checks how the program's folder is prepared at start: a private folder and eight empty text
 * files are made, and later starts keep the files' content as long as one of them, the marker, is
 * still there. Every test works in its own temporary directory, reached through a ProgramFolders
 * built on it. A RecordingMessages object stands in for the user, so a test can tell whether a
 * failure was reported.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/programfolders.h"
#include "shell/core/firstrunfiles.h"
#include "support/recordingmessages.h"

class TestFirstRunFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstRunMakesPrivateFolderAndEightEmptyFiles();
    void laterRunKeepsTheListsWhileTheMarkerExists();
    void missingMarkerEmptiesAllEight();
    void privateFolderThatCannotBeMadeIsReportedAndStartGoesOn();

private:
    void fillAll(const QByteArray& content);
    QByteArray contentOf(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ProgramFolders> m_folders;
};

void TestFirstRunFiles::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_folders = std::make_unique<ProgramFolders>(m_home->path());
}

// The reverse of the order in init(): m_folders was built on the path of m_home, whose destruction
// deletes the directory.
void TestFirstRunFiles::cleanup() {
    m_folders.reset();
    m_home.reset();
}

// WriteOnly empties a file before writing, and the end of each loop pass closes it, so the content
// is on disk when the next run looks. A failed QVERIFY leaves only this helper, not the calling
// test.
void TestFirstRunFiles::fillAll(const QByteArray& content) {
    for (const QString& name : FirstRunFiles::textFiles()) {
        QFile file(m_folders->file(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
}

QByteArray TestFirstRunFiles::contentOf(const QString& name) const {
    QFile file(m_folders->file(name));
    // The marker text keeps a file that is absent, or cannot be opened, apart from an empty one;
    // comparing with an empty array then fails as it should.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

void TestFirstRunFiles::firstRunMakesPrivateFolderAndEightEmptyFiles() {
    RecordingMessages messages;
    FirstRunFiles(*m_folders, messages).prepare();

    QVERIFY(QFileInfo(QDir(m_home->path()).filePath(QStringLiteral("Priv"))).isDir());
    const QStringList expected = {
        QStringLiteral("emitente_cpf.txt"),  QStringLiteral("emitente_end.txt"),
        QStringLiteral("emitente_nome.txt"), QStringLiteral("emitente_rg.txt"),
        QStringLiteral("lista_credor.txt"),  QStringLiteral("lista_receber.txt"),
        QStringLiteral("lista_saida.txt"),   QStringLiteral("receber_credor.txt"),
    };
    // Sorted by name to match the expected list, and limited to files so that "Priv" is left out.
    // Comparing whole lists also catches a ninth file.
    QStringList files = QDir(m_home->path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, expected);
    for (const QString& name : expected)
        QCOMPARE(contentOf(name), QByteArray());
    QVERIFY(messages.shown().isEmpty());
}

void TestFirstRunFiles::laterRunKeepsTheListsWhileTheMarkerExists() {
    RecordingMessages messages;
    FirstRunFiles first(*m_folders, messages);
    // True means that the files were made in this call; a false further down means that they were
    // found and left alone.
    QVERIFY(first.prepareTextFiles());
    fillAll("FORNECEDOR A\r\n");

    FirstRunFiles second(*m_folders, messages);
    second.prepare();
    QVERIFY(!second.prepareTextFiles());
    for (const QString& name : FirstRunFiles::textFiles())
        QCOMPARE(contentOf(name), QByteArrayLiteral("FORNECEDOR A\r\n"));
    QVERIFY(messages.shown().isEmpty());
}

void TestFirstRunFiles::missingMarkerEmptiesAllEight() {
    RecordingMessages messages;
    FirstRunFiles(*m_folders, messages).prepare();
    fillAll("CLIENTE B\r\n");
    // The other seven files still hold "CLIENTE B". They must come back empty as well, so this one
    // file decides for all eight.
    QVERIFY(QFile::remove(m_folders->file(QStringLiteral("lista_saida.txt"))));

    FirstRunFiles(*m_folders, messages).prepare();
    for (const QString& name : FirstRunFiles::textFiles())
        QCOMPARE(contentOf(name), QByteArray());
}

void TestFirstRunFiles::privateFolderThatCannotBeMadeIsReportedAndStartGoesOn() {
    // A file where the folder should be keeps the folder from being made.
    QFile blocker(m_folders->privateFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    RecordingMessages messages;
    messages.expect(QStringLiteral("Não foi possível criar o sub-diretório MeuSubDir."));
    FirstRunFiles(*m_folders, messages).prepare();

    QVERIFY(messages.done());
    QVERIFY(!QFileInfo(m_folders->privateFolder()).isDir());
    // The text files do not depend on the private folder: they are made, empty, even after its
    // failure was reported.
    for (const QString& name : FirstRunFiles::textFiles())
        QCOMPARE(contentOf(name), QByteArray());
}

QTEST_GUILESS_MAIN(TestFirstRunFiles)
#include "tst_firstrunfiles.moc"
