#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QNetworkProxy>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/settings.h"
#include "data/database.h"
#include "platform/programfolders.h"
#include "platform/singleinstance.h"
#include "releaseserver.h"
#include "shell/core/administratorsetup.h"
#include "shell/core/programdatabase.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/recordingurlopener.h"
#include "updater/core/mainprogramcloser.h"
#include "updater/core/releasesignature.h"
#include "updater/core/updater.h"
#include "updatertestdoubles.h"

#include <memory>

namespace {

// Generous: the main program is a real process on a possibly busy machine.
constexpr int waitMs = 60000;

// Whether the main program called name listens for close requests (a connection that sends
// nothing is dropped by it and asks for nothing).
bool listening(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(SingleInstance::socketName(name));
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The updater and a real main program, each in its own process.
class TestCloseRequest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void closeRequestEndsTheMainProgram();
    void updateClosesTheRunningMainProgram();

private:
    // Starts Balcora on a prepared program home and waits until it listens.
    bool startMainProgram();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QProcess> m_balcora;
};

void TestCloseRequest::initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestCloseRequest::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The main program's own database, with the administrator's password already chosen so
    // that it goes straight to its windows.
    const ProgramFolders folders(m_home->path());
    Settings settings(folders.settingsFile());
    std::unique_ptr<Database> db = openProgramDatabase(folders, settings);
    db->addPassword(settings.text(Settings::UsersTablePassword));
    RecordingMessages messages;
    FixedClock clock;
    AdministratorSetup setup(*db, messages, clock);
    QVERIFY(setup.needed());
    setup.store(QStringLiteral("segredo"));
    QVERIFY(!setup.needed());
}

void TestCloseRequest::cleanup() {
    if (m_balcora && m_balcora->state() != QProcess::NotRunning) {
        m_balcora->kill();
        m_balcora->waitForFinished(waitMs);
    }
    m_balcora.reset();
    m_home.reset();
}

bool TestCloseRequest::startMainProgram() {
    m_balcora = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BALCORA_HOME"), m_home->path());
    m_balcora->setProcessEnvironment(environment);
    m_balcora->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_balcora->start(QStringLiteral(BALCORA_PROGRAM_PATH), {});
    if (!m_balcora->waitForStarted(waitMs))
        return false;
    return QTest::qWaitFor(
               [&] {
                   return m_balcora->state() != QProcess::Running ||
                          listening(SingleInstance::nameFor(m_home->path()));
               },
               waitMs) &&
           m_balcora->state() == QProcess::Running;
}

void TestCloseRequest::closeRequestEndsTheMainProgram() {
    QVERIFY(startMainProgram());
    MainProgramCloser closer(SingleInstance::nameFor(m_home->path()));
    QVERIFY(closer.requestClose());
    QVERIFY(m_balcora->waitForFinished(waitMs));
    QCOMPARE(m_balcora->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_balcora->exitCode(), 0);
    // Nobody is left to ask.
    QVERIFY(!closer.requestClose());
}

void TestCloseRequest::updateClosesTheRunningMainProgram() {
    QVERIFY(startMainProgram());

    // The update goes to a folder of its own: the program under test stays where it is.
    QTemporaryDir programFolder;
    const QByteArray program(512 * 1024, 'N');
    const QString release = programFolder.filePath(QStringLiteral("novo"));
    QVERIFY(writeFile(release, program));
    const ReleaseSignature::KeyPair keys = ReleaseSignature::generateKeyPair();
    ReleaseServer server;
    const QByteArray path = "/Balcora";
    server.serve(path, {200, "OK", program});
    server.serve(path + ".sig", {200, "OK", ReleaseSignature::signFile(release, keys.secretKey)});

    Settings settings;
    settings.setValue(Settings::UpdateUrl, server.url(QString::fromLatin1(path)));
    settings.setValue(Settings::UpdateSigningKey,
                      QString::fromLatin1(ReleaseSignature::keyText(keys.publicKey)));
    RecordingMessages messages;
    FixedConnection connection(true);
    MainProgramCloser closer(SingleInstance::nameFor(m_home->path()));
    FolderLauncher launcher(programFolder.path());
    RecordingUrlOpener urls;
    Updater updater(settings, messages, connection, closer, launcher, urls);
    updater.start();
    QSignalSpy ended(&updater, &Updater::downloadEnded);
    updater.update();

    QVERIFY(m_balcora->waitForFinished(waitMs));
    QCOMPARE(m_balcora->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_balcora->exitCode(), 0);
    QVERIFY(ended.count() == 1 || ended.wait(waitMs));
    QCOMPARE(ended.first().first().toBool(), true);
    QVERIFY(messages.shown().isEmpty());
}

QTEST_GUILESS_MAIN(TestCloseRequest)
#include "tst_closerequest.moc"
