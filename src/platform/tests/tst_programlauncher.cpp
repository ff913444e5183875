/*
 * Runs ProgramLauncher against real shell scripts written into a temporary folder. A started
 * script leaves a marker file behind, so the tests learn from the disk whether a program ran, with
 * how many arguments and in which folder. The success case waits for that marker; the failure
 * cases want start() to return false and no marker to exist.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/programlauncher.h"

namespace {

// Writes a program that records how it was started (argument count and working folder) into
// marker, written under another name first so that a reader never sees half of it.
bool writeRecorder(const QString& path, const QString& marker, QFile::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The three %1 all become the marker path, which sits in single quotes and so must not contain
    // one itself. $# counts the arguments, and pwd -P gives the folder with symbolic links
    // resolved.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "echo \"$# $(pwd -P)\" > '%1.tmp'\n"
                                          "mv '%1.tmp' '%1'\n")
                               .arg(marker);
    file.write(script.toUtf8());
    // Closed before it is made executable, since Linux refuses to execute a file that is still
    // open for writing.
    file.close();
    return file.setPermissions(permissions);
}

constexpr QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

class TestProgramLauncher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsToExecutableFolder();
    void startsProgramByName_data();
    void startsProgramByName();
    void unstartableProgram_data();
    void unstartableProgram();
};

void TestProgramLauncher::defaultsToExecutableFolder() {
    QCOMPARE(ProgramLauncher().programPath(QStringLiteral("Back-Up")),
             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Back-Up")));
}

void TestProgramLauncher::startsProgramByName_data() {
    QTest::addColumn<QString>("name");

    QTest::newRow("backup tool") << QStringLiteral("Back-Up");
    QTest::newRow("updater") << QStringLiteral("Atualizar");
}

void TestProgramLauncher::startsProgramByName() {
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const ProgramLauncher launcher(folder.path());
    const QString marker = folder.filePath(QStringLiteral("iniciado.txt"));
    QVERIFY(writeRecorder(launcher.programPath(name), marker, executable));

    QVERIFY(launcher.start(name));
    // start() returns without waiting for the script to finish, so the marker is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
    QFile recorded(marker);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    // The canonical path matches pwd -P even when the temporary folder lies behind a symbolic
    // link; the leading 0 means no arguments were passed.
    QCOMPARE(QString::fromUtf8(recorded.readAll()),
             QStringLiteral("0 %1\n").arg(QFileInfo(folder.path()).canonicalFilePath()));
}

void TestProgramLauncher::unstartableProgram_data() {
    QTest::addColumn<bool>("present");

    QTest::newRow("missing") << false;
    // The same script as in the success case, lacking nothing but the execute permission.
    QTest::newRow("not executable") << true;
}

void TestProgramLauncher::unstartableProgram() {
    QFETCH(bool, present);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const ProgramLauncher launcher(folder.path());
    const QString name = QStringLiteral("Atualizar");
    const QString marker = folder.filePath(QStringLiteral("iniciado.txt"));
    if (present)
        QVERIFY(writeRecorder(launcher.programPath(name), marker,
                              QFile::ReadOwner | QFile::WriteOwner));

    QVERIFY(!launcher.start(name));
    QVERIFY(!QFile::exists(marker));
}

QTEST_GUILESS_MAIN(TestProgramLauncher)
#include "tst_programlauncher.moc"
