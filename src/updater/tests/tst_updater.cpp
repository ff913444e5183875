/*
 * Exercises Updater without a window: a test server serves a program and its signature, the
 * Updater fetches them into a temporary folder, and the tests compare the program's bytes,
 * permissions and neighbours with what was there before. init() builds the sound case, with an old
 * program installed, a new one ready, matching keys and a connection; each test then spoils or
 * changes one part. The usual path is publish(), start(), then runUpdate(), which waits for
 * downloadEnded. Expected messages must be announced before the step that shows them, as cleanup()
 * checks that none is left over.
 */
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include "common/settings.h"
#include "releaseserver.h"
#include "support/localhttpserver.h"
#include "support/recordingmessages.h"
#include "support/recordingurlopener.h"
#include "updater/core/releasesignature.h"
#include "updater/core/updatedownload.h"
#include "updater/core/updater.h"
#include "updatertestdoubles.h"

#include <unistd.h>

#include <memory>

namespace {

// Generous: a download ends in far less on any machine; the wait only keeps a hung test finite.
constexpr int downloadWaitMs = 60000;
// A transfer that receives nothing for this long is given up; the silent server never answers,
// so the outcome does not depend on the machine's speed.
constexpr int stallTimeoutMs = 500;

// Asked for on the server as Balcora.exe but installed as Balcora, see target().
const QByteArray ProgramPath = "/softatualizar/novo_id_email/Balcora/Balcora.exe";
// The settings hold the program's address alone; the updater finds the signature by adding .sig to
// it.
const QByteArray SignaturePath = ProgramPath + ".sig";

// The mode 0755. QFile reports the owner's rights and those of the current user separately, and
// the tests own their files, so both groups of flags are needed for an exact comparison.
constexpr QFile::Permissions executable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
    QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
// The mode 0700, chosen to differ from the one above: after an update it shows that the old
// program's permissions were carried over and not the default ones set.
constexpr QFile::Permissions ownerOnlyExecutable = QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadUser |
                                                   QFile::WriteUser | QFile::ExeUser;

// Bytes that no mistake reproduces by chance: a counter run through a simple mixer.
QByteArray programBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, '\0');
    quint32 state = seed;
    for (qsizetype i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The same seed gives
        // the same bytes on any machine.
        state = state * 1664525u + 1013904223u;
        // The top eight bits are taken. With seed 1 the first state is 1664525 + 1013904223 =
        // 1015568748, which gives the byte 60. Seed 2 also begins with 60 and differs from the
        // second byte on, so arrays of one byte would not tell seeds apart.
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// Text no test program contains stands for a file that cannot be read, so a missing program is not
// mistaken for an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ilegível>");
}

// Opening with WriteOnly empties an existing file first, so a shorter content leaves no tail of
// the old one.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What goes wrong with an update, one value for each case in faultyUpdateKeepsTheProgram(). None
// leaves the release sound and has no data row. A new value needs a case there and a row with its
// message.
enum class Fault {
    None,
    TamperedProgram,
    OtherKeysSignature,
    NoSignature,
    GarbledSignature,
    OversizedSignature,
    TruncatedProgram,
    CutMidway,
    SilentMidway,
    ProgramNotFound,
    ServerError,
    ConnectionRefused,
};

} // namespace

// Makes Fault known to Qt's meta-type system, which carries the values of test data columns. The
// macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestUpdater : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void progressText_data();
    void progressText();
    void signedUpdateReplacesTheProgram();
    void firstInstallIsExecutable();
    void faultyUpdateKeepsTheProgram_data();
    void faultyUpdateKeepsTheProgram();
    void retryAfterAFailure();
    void refusalsComeBeforeTheCloseRequest_data();
    void refusalsComeBeforeTheCloseRequest();
    void offlineOffersTheContactPage();
    void openNowStartsTheProgram();
    void cancelledDownloadInstallsNothing();
    void fullDiskKeepsTheProgram();
    void folderThatCannotTakeTheDownload();
    void signatureChecks();

private:
    // Runs "Atualizar Agora" to its end; false when it did not end.
    bool runUpdate();
    // The folder holds the program alone: nothing a download left behind.
    QStringList folderEntries() const;
    QString target() const { return m_folder->filePath(QStringLiteral("Balcora")); }
    void publish(const QByteArray& program, const QByteArray& signature);
    QByteArray sign(const QByteArray& program, const QByteArray& secretKey);
    void makeUpdater();

    // Made anew by init() for each test and data row. The updater is declared after the objects it
    // is built on, so it is also destroyed before them.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ReleaseServer> m_server;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<FixedConnection> m_connection;
    std::unique_ptr<CountingCloser> m_closer;
    std::unique_ptr<FolderLauncher> m_launcher;
    std::unique_ptr<RecordingUrlOpener> m_urls;
    std::unique_ptr<Updater> m_updater;
    ReleaseSignature::KeyPair m_keys;
    QByteArray m_oldProgram;
    QByteArray m_newProgram;
};

void TestUpdater::initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// The server comes before the settings because its address goes into them, and makeUpdater() comes
// last because it needs all the other objects.
void TestUpdater::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_server = std::make_unique<ReleaseServer>();
    QVERIFY(m_server->isListening());
    m_keys = ReleaseSignature::generateKeyPair();
    QCOMPARE(m_keys.publicKey.size(), ReleaseSignature::PublicKeyBytes);

    // 204817 and 3145733 bytes. Both lengths are odd, so a transfer or a read in blocks ends with
    // an incomplete one, and the differing sizes and seeds keep the two programs apart.
    m_oldProgram = programBytes(200 * 1024 + 17, 1);
    m_newProgram = programBytes(3 * 1024 * 1024 + 5, 2);
    QVERIFY(writeFile(target(), m_oldProgram));
    QVERIFY(QFile::setPermissions(target(), ownerOnlyExecutable));

    m_settings = std::make_unique<Settings>();
    m_settings->setValue(Settings::UpdateUrl, m_server->url(QString::fromLatin1(ProgramPath)));
    m_settings->setValue(Settings::UpdateSigningKey,
                         QString::fromLatin1(ReleaseSignature::keyText(m_keys.publicKey)));
    m_messages = std::make_unique<RecordingMessages>();
    m_connection = std::make_unique<FixedConnection>(true);
    m_closer = std::make_unique<CountingCloser>();
    m_launcher = std::make_unique<FolderLauncher>(m_folder->path());
    m_urls = std::make_unique<RecordingUrlOpener>();
    makeUpdater();
}

// Separate from init() so that a test can exchange one of the doubles and build the updater again.
// The short stall timeout belongs to the updater and has to be set on each new one.
void TestUpdater::makeUpdater() {
    m_updater = std::make_unique<Updater>(*m_settings, *m_messages, *m_connection, *m_closer,
                                          *m_launcher, *m_urls);
    m_updater->setStallTimeout(stallTimeoutMs);
}

// Fails the test if an announced message did not appear. The updater goes first, so that no
// transfer is left when its server and its folder disappear.
void TestUpdater::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_updater.reset();
    m_server.reset();
    m_folder.reset();
}

// Signs bytes by way of a file, since signFile() takes a path. The file lies next to the test's
// folder and not in it, so folderEntries() does not see it, and the process id keeps test runs at
// the same time apart. If it cannot be written, the signature is empty.
QByteArray TestUpdater::sign(const QByteArray& program, const QByteArray& secretKey) {
    const QString release = m_folder->filePath(QStringLiteral("../release-%1").arg(getpid()));
    if (!writeFile(release, program))
        return {};
    const QByteArray signature = ReleaseSignature::signFile(release, secretKey);
    QFile::remove(release);
    return signature;
}

// Serving a path again replaces its earlier answer. Tests use this to spoil one half of a sound
// release or to mend a broken one.
void TestUpdater::publish(const QByteArray& program, const QByteArray& signature) {
    m_server->serve(ProgramPath, {200, "OK", program});
    m_server->serve(SignaturePath, {200, "OK", signature});
}

// The spy must exist before update() is called. A signal sent during that call is already counted,
// and wait() would miss it because it looks for a further one, hence the check of the count first.
// True means that the download ended, whether well or badly.
bool TestUpdater::runUpdate() {
    QSignalSpy ended(m_updater.get(), &Updater::downloadEnded);
    m_updater->update();
    return ended.count() == 1 || ended.wait(downloadWaitMs);
}

// Hidden and system entries are listed too, so a partial download under a name with a leading dot
// or a broken link would show.
QStringList TestUpdater::folderEntries() const {
    return QDir(m_folder->path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The last two rows hold the edge cases: 2147483648 is one more than a signed 32-bit number can
// hold, and a total of -1 means that the size is unknown, so the text leaves the total out.
void TestUpdater::progressText_data() {
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");

    QTest::newRow("Brazilian grouping")
        << qint64(2048) << qint64(1048576)
        << QStringLiteral("Baixando: 2.048 de 1.048.576 total de bytes");
    QTest::newRow("nothing yet") << qint64(0) << qint64(999)
                                 << QStringLiteral("Baixando: 0 de 999 total de bytes");
    QTest::newRow("over a gigabyte")
        << qint64(1234567890) << qint64(2147483648)
        << QStringLiteral("Baixando: 1.234.567.890 de 2.147.483.648 total de bytes");
    QTest::newRow("total unknown")
        << qint64(2048) << qint64(-1) << QStringLiteral("Baixando: 2.048 bytes");
}

void TestUpdater::progressText() {
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(Updater::progressText(received, total), text);
}

void TestUpdater::signedUpdateReplacesTheProgram() {
    publish(m_newProgram, sign(m_newProgram, m_keys.secretKey));
    m_updater->start();
    QVERIFY(m_updater->screen().updateVisible);
    QCOMPARE(m_updater->screen().status, QString());

    QStringList statuses;
    // Connected after start(), so the list holds just the changes made by the update.
    connect(m_updater.get(), &Updater::changed, this,
            [&] { statuses << m_updater->screen().status; });
    QVERIFY(runUpdate());

    QCOMPARE(readAll(target()), m_newProgram);
    // The new file has taken over the mode 0700 of the one it replaced, not the 0755 of a first
    // installation.
    QCOMPARE(QFile::permissions(target()), ownerOnlyExecutable);
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("Balcora")});
    QCOMPARE(m_closer->requests(), 1);
    // One request for each, the program before its signature.
    QCOMPARE(m_server->requested(), (QList<QByteArray>{ProgramPath, SignaturePath}));
    // The progress counted up to the whole program, then the end was told.
    const QString whole = Updater::progressText(m_newProgram.size(), m_newProgram.size());
    // Both numbers are 3145733 here: the last progress text must reach the full size and not stop
    // at the block before.
    QVERIFY2(statuses.contains(whole), qPrintable(statuses.join(QLatin1Char('|'))));
    QCOMPARE(statuses.last(), QStringLiteral("Atualização concluída"));
    const Updater::Screen& screen = m_updater->screen();
    QCOMPARE(screen.status, QStringLiteral("Atualização concluída"));
    QVERIFY(!screen.updateVisible);
    QVERIFY(screen.openVisible);
}

void TestUpdater::firstInstallIsExecutable() {
    // With no earlier program there are no permissions to carry over, so the updater has to choose
    // them itself, and the result must be executable.
    QVERIFY(QFile::remove(target()));
    publish(m_newProgram, sign(m_newProgram, m_keys.secretKey));
    m_updater->start();
    QVERIFY(runUpdate());
    QCOMPARE(readAll(target()), m_newProgram);
    QCOMPARE(QFile::permissions(target()), executable);
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("Balcora")});
}

void TestUpdater::faultyUpdateKeepsTheProgram_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");

    // Half of the new program's 3145733 bytes, rounded down: 1572866. The numbers are written out
    // as text, so the grouping in the message is checked as well.
    const QString half = QStringLiteral("1.572.866");
    const QString whole = QStringLiteral("3.145.733");
    const QString interrupted =
        QStringLiteral("O download da atualização foi interrompido: recebidos %1 de %2 bytes. "
                       "O programa atual foi mantido.")
            .arg(half, whole);
    const QString badSignature =
        QStringLiteral("A assinatura da atualização não confere: o arquivo baixado está "
                       "corrompido ou foi alterado. A atualização não foi instalada; o programa "
                       "atual foi mantido.");

    QTest::newRow("tampered program") << Fault::TamperedProgram << badSignature;
    QTest::newRow("signed with another key") << Fault::OtherKeysSignature << badSignature;
    QTest::newRow("no signature")
        << Fault::NoSignature
        << QStringLiteral("A atualização não tem assinatura. A atualização não foi instalada; o "
                          "programa atual foi mantido.");
    QTest::newRow("signature of the wrong size") << Fault::GarbledSignature << badSignature;
    QTest::newRow("signature reply far too long") << Fault::OversizedSignature << badSignature;
    // This reply is complete as far as HTTP can tell, so the shortage is noticed by the signature
    // alone. In the next two rows the announced length is not reached, and the message gives the
    // bytes received.
    QTest::newRow("truncated program, served whole") << Fault::TruncatedProgram << badSignature;
    QTest::newRow("connection cut halfway") << Fault::CutMidway << interrupted;
    // Ends by the stall timeout, half a second after the last byte, and not by anything the server
    // does.
    QTest::newRow("server silent halfway") << Fault::SilentMidway << interrupted;
    QTest::newRow("program not found")
        << Fault::ProgramNotFound
        << QStringLiteral("Não foi possível baixar a atualização (HTTP 404 Not Found). O programa "
                          "atual foi mantido.");
    QTest::newRow("server error")
        << Fault::ServerError
        << QStringLiteral("Não foi possível baixar a atualização (HTTP 500 Internal Server "
                          "Error). O programa atual foi mantido.");
    QTest::newRow("connection refused")
        << Fault::ConnectionRefused
        << QStringLiteral(
               "Não foi possível baixar a atualização (conexão recusada pelo servidor). O "
               "programa atual foi mantido.");
}

void TestUpdater::faultyUpdateKeepsTheProgram() {
    QFETCH(Fault, fault);
    QFETCH(QString, message);

    // Signs the untouched program. The size is checked so that a failed signing cannot make the
    // cases below fail for the wrong reason.
    const QByteArray signature = sign(m_newProgram, m_keys.secretKey);
    QCOMPARE(signature.size(), ReleaseSignature::SignatureBytes);
    publish(m_newProgram, signature);
    const qsizetype half = m_newProgram.size() / 2;
    switch (fault) {
    case Fault::None:
        break;
    case Fault::TamperedProgram: {
        QByteArray tampered = m_newProgram;
        // Flips the lowest bit of one byte, at index 3145733 / 3 = 1048577. The length stays the
        // same, so just the content gives the change away.
        tampered[tampered.size() / 3] = char(tampered.at(tampered.size() / 3) ^ 0x01);
        publish(tampered, signature);
        break;
    }
    case Fault::OtherKeysSignature:
        // A well-formed signature of the very same bytes, made with a key that the settings do not
        // name.
        publish(m_newProgram, sign(m_newProgram, ReleaseSignature::generateKeyPair().secretKey));
        break;
    case Fault::NoSignature:
        m_server->remove(SignaturePath);
        break;
    case Fault::GarbledSignature:
        publish(m_newProgram, signature.left(40));
        break;
    case Fault::OversizedSignature:
        // The reply begins with the correct signature, followed by 1048576 more bytes. An updater
        // that cut the reply to size would accept it; the whole reply must be refused.
        publish(m_newProgram, signature + programBytes(1 << 20, 3));
        break;
    case Fault::TruncatedProgram:
        publish(m_newProgram.left(half), signature);
        break;
    case Fault::CutMidway:
        // The server announces the whole program, sends half of it and closes the connection.
        m_server->serve(ProgramPath, {200, "OK", m_newProgram, half, true});
        break;
    case Fault::SilentMidway:
        // As above, but the connection stays open and silent.
        m_server->serve(ProgramPath, {200, "OK", m_newProgram, half, false});
        break;
    case Fault::ProgramNotFound:
        m_server->remove(ProgramPath);
        break;
    case Fault::ServerError:
        // The reply has a body, which must not be taken for the program.
        m_server->serve(ProgramPath, {500, "Internal Server Error", "falhou"});
        break;
    case Fault::ConnectionRefused:
        // Nobody listens on this port, so the connection is refused before any HTTP is spoken. The
        // updater reads the address when the update begins, which is why it can be changed after
        // init().
        m_settings->setValue(Settings::UpdateUrl, QStringLiteral("http://127.0.0.1:%1%2")
                                                      .arg(LocalHttpServer::closedPort())
                                                      .arg(QString::fromLatin1(ProgramPath)));
        break;
    }

    m_updater->start();
    m_messages->expect(message, QStringLiteral("Atualizar"), Messages::Icon::Warning);
    QVERIFY(runUpdate());

    QCOMPARE(readAll(target()), m_oldProgram);
    QCOMPARE(QFile::permissions(target()), ownerOnlyExecutable);
    // Neither a partial file nor a downloaded signature may stay beside the program.
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("Balcora")});
    const Updater::Screen& screen = m_updater->screen();
    QCOMPARE(screen.status, message);
    // The operator may try again; nothing offers to start a program that was not installed.
    QVERIFY(screen.updateVisible);
    QVERIFY(screen.updateEnabled);
    QVERIFY(!screen.openVisible);
}

void TestUpdater::retryAfterAFailure() {
    const QByteArray signature = sign(m_newProgram, m_keys.secretKey);
    // Sends a quarter of the program, 786433 of 3145733 bytes, and closes the connection.
    m_server->serve(ProgramPath, {200, "OK", m_newProgram, m_newProgram.size() / 4, true});
    m_server->serve(SignaturePath, {200, "OK", signature});
    m_updater->start();
    m_messages->expect(UpdateDownload::interrupted(m_newProgram.size() / 4, m_newProgram.size()));
    QVERIFY(runUpdate());
    QCOMPARE(readAll(target()), m_oldProgram);

    // The same updater goes on without a new start(): after a failure update() must work again,
    // with nothing of the first attempt mixed into the second file.
    publish(m_newProgram, signature);
    QVERIFY(runUpdate());
    QCOMPARE(readAll(target()), m_newProgram);
    QVERIFY(m_updater->screen().openVisible);
}

void TestUpdater::refusalsComeBeforeTheCloseRequest_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");

    // The rows with a bad key carry a good address, and those with a bad address a key of 32
    // bytes, so each row has one fault and its message is certain.
    const QString address = QStringLiteral("http://127.0.0.1:1/Balcora.exe");
    QTest::newRow("no key") << QString() << address << Updater::badKeyMessage();
    QTest::newRow("not Base64") << QStringLiteral("chave!") << address << Updater::badKeyMessage();
    // Sound Base64 of 31 bytes: decoding succeeds and the length is what must be refused. The next
    // row does the same with 64 bytes.
    QTest::newRow("key too short") << QString::fromLatin1(QByteArray(31, 'k').toBase64()) << address
                                   << Updater::badKeyMessage();
    QTest::newRow("secret key instead of the public one")
        << QString::fromLatin1(QByteArray(64, 'k').toBase64()) << address
        << Updater::badKeyMessage();
    const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    QTest::newRow("no address") << key << QString() << Updater::badAddressMessage();
    QTest::newRow("no host") << key << QStringLiteral("http:///Balcora.exe")
                             << Updater::badAddressMessage();
    QTest::newRow("a file instead of a web address")
        << key << QStringLiteral("file:///tmp/Balcora.exe") << Updater::badAddressMessage();
}

// The main program must not be asked to close for an update that cannot begin. These refusals
// happen inside update() itself, so the results are checked right after the call, without waiting
// for a signal.
void TestUpdater::refusalsComeBeforeTheCloseRequest() {
    QFETCH(QString, key);
    QFETCH(QString, address);
    QFETCH(QString, message);
    m_settings->setValue(Settings::UpdateSigningKey, key);
    m_settings->setValue(Settings::UpdateUrl, address);
    m_updater->start();
    m_messages->expect(message, QStringLiteral("Atualizar"), Messages::Icon::Warning);
    m_updater->update();
    QVERIFY(!m_updater->isDownloading());
    QCOMPARE(m_closer->requests(), 0);
    QCOMPARE(m_updater->screen().status, message);
    QVERIFY(m_updater->screen().updateEnabled);
    QCOMPARE(readAll(target()), m_oldProgram);
}

void TestUpdater::offlineOffersTheContactPage() {
    // The updater from init() was built on the connection replaced here, so a new one has to be
    // made before anything else is called.
    m_connection = std::make_unique<FixedConnection>(false);
    makeUpdater();
    m_settings->setValue(Settings::MakerSite, QStringLiteral("www.fabricante.com.br/contato"));
    m_messages->expect(QStringLiteral("Não há conexão com a Internet Verifique!"));
    m_updater->start();
    const Updater::Screen& screen = m_updater->screen();
    QCOMPARE(screen.message,
             QStringLiteral("Sem Conexão com a internet corrija e tente novamente!"));
    QCOMPARE(screen.status, QStringLiteral("0 bytes"));
    QVERIFY(screen.contactVisible);
    QCOMPARE(screen.contactCaption, QStringLiteral("Verificar Conexão"));
    QVERIFY(!screen.updateVisible);

    // No way to update: the command does nothing.
    m_updater->update();
    QVERIFY(!m_updater->isDownloading());
    QCOMPARE(m_closer->requests(), 0);

    m_updater->openContact();
    QCOMPARE(m_urls->opened(),
             QList<QUrl>{QUrl(QStringLiteral("http://www.fabricante.com.br/contato"))});
}

void TestUpdater::openNowStartsTheProgram() {
    publish(m_newProgram, sign(m_newProgram, m_keys.secretKey));
    m_updater->start();
    // Counts the requests to end the updater, of which there must be exactly one, after the
    // program has been started.
    QSignalSpy end(m_updater.get(), &Updater::endRequested);
    // Before an installed update there is nothing to open.
    m_updater->openNow();
    QVERIFY(m_launcher->started().isEmpty());

    QVERIFY(runUpdate());
    m_updater->openNow();
    QCOMPARE(m_launcher->started(), QStringList{QStringLiteral("Balcora")});
    QCOMPARE(end.count(), 1);
    // The name handed to the launcher must lead to the file that was just replaced.
    QCOMPARE(m_launcher->programPath(m_launcher->started().first()), target());
}

void TestUpdater::cancelledDownloadInstallsNothing() {
    // The server sends part of the program and then waits: the window closes meanwhile.
    m_server->serve(ProgramPath, {200, "OK", m_newProgram, m_newProgram.size() / 2, false});
    // With the short timeout of makeUpdater() the silent server would end the download after half
    // a second, possibly before cancel() is called.
    m_updater->setStallTimeout(downloadWaitMs);
    m_updater->start();
    QSignalSpy ended(m_updater.get(), &Updater::downloadEnded);
    m_updater->update();
    // The part sent has been written.
    const QString half = Updater::progressText(m_newProgram.size() / 2, m_newProgram.size());
    // Waiting for this text, 1572866 of 3145733 bytes, makes sure that there is a partial file for
    // cancel() to remove.
    QVERIFY(QTest::qWaitFor([&] { return m_updater->screen().status == half; }, downloadWaitMs));

    m_updater->cancel();
    QVERIFY(!m_updater->isDownloading());
    QCOMPARE(readAll(target()), m_oldProgram);
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("Balcora")});
    // Lets the event loop run once, so that a signal still queued by the cancelled download would
    // be delivered and counted.
    QTest::qWait(0);
    QCOMPARE(ended.count(), 0);
}

void TestUpdater::fullDiskKeepsTheProgram() {
    if (geteuid() != 0)
        QSKIP("mounting a small tmpfs for a full disk needs root");
    const QString mountPoint = m_folder->filePath(QStringLiteral("pequeno"));
    QVERIFY(QDir().mkpath(mountPoint));
    // The disk holds 2097152 bytes and the new program needs 3145733, so writing must fail
    // partway, even without the old program that also lies there.
    QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                               {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                QStringLiteral("size=2m"), QStringLiteral("tmpfs"), mountPoint}),
             0);
    // Set up as soon as the mount has succeeded, because the checks below leave the function when
    // they fail. The lazy unmount works even while a file there is open, and it comes before
    // cleanup() removes the folder around the mount point.
    const auto unmount = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint});
    });

    const QString smallTarget = QDir(mountPoint).filePath(QStringLiteral("Balcora"));
    QVERIFY(writeFile(smallTarget, m_oldProgram));
    QVERIFY(QFile::setPermissions(smallTarget, ownerOnlyExecutable));
    // A launcher and an updater of their own, because those of init() install into the outer
    // folder. They are destroyed before the disk is unmounted.
    FolderLauncher launcher(mountPoint);
    Updater updater(*m_settings, *m_messages, *m_connection, *m_closer, launcher, *m_urls);
    publish(m_newProgram, sign(m_newProgram, m_keys.secretKey));

    updater.start();
    m_messages->expect(
        UpdateDownload::writeFailed(mountPoint, QStringLiteral("não há espaço livre no disco")));
    QSignalSpy ended(&updater, &Updater::downloadEnded);
    updater.update();
    QVERIFY(ended.wait(downloadWaitMs));
    QCOMPARE(ended.first().first().toBool(), false);
    // The sentence is spelled out here, so the wording that writeFailed() produces is checked and
    // not merely compared with itself.
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("Não foi possível gravar a atualização na pasta %1 (não "
                                        "há espaço livre no disco). O programa atual foi mantido.")
                             .arg(mountPoint)});
    QCOMPARE(readAll(smallTarget), m_oldProgram);
    // folderEntries() would list the outer folder, so the small disk is listed directly.
    QCOMPARE(QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Balcora")});
}

void TestUpdater::folderThatCannotTakeTheDownload() {
    // Just a path: the folder is not created, neither here nor, as the last check shows, by the
    // updater.
    const QString missing = m_folder->filePath(QStringLiteral("apagada"));
    FolderLauncher launcher(missing);
    Updater updater(*m_settings, *m_messages, *m_connection, *m_closer, launcher, *m_urls);
    publish(m_newProgram, sign(m_newProgram, m_keys.secretKey));
    updater.start();
    QSignalSpy ended(&updater, &Updater::downloadEnded);
    m_messages->expect(UpdateDownload::writeFailed(missing, QStringLiteral("a pasta não existe")),
                       QStringLiteral("Atualizar"), Messages::Icon::Warning);
    updater.update();
    // Unlike a bad key or address, this failure is told through downloadEnded once the event loop
    // runs, so the test waits for it.
    QVERIFY(ended.wait(downloadWaitMs));
    QCOMPARE(ended.first().first().toBool(), false);
    // Nothing was asked of the server when there was nowhere to put it.
    QVERIFY(m_server->requested().isEmpty());
    QVERIFY(!QFileInfo::exists(missing));
}

void TestUpdater::signatureChecks() {
    const QString path = m_folder->filePath(QStringLiteral("release"));
    QVERIFY(writeFile(path, m_newProgram));
    const QByteArray signature = ReleaseSignature::signFile(path, m_keys.secretKey);
    using Check = ReleaseSignature::Check;
    QCOMPARE(ReleaseSignature::verifyFile(path, signature, m_keys.publicKey), Check::Valid);
    QCOMPARE(ReleaseSignature::publicKeyOf(m_keys.secretKey), m_keys.publicKey);
    // A signature or key one byte short must give Invalid, and not be read beyond its end.
    QCOMPARE(ReleaseSignature::verifyFile(path, signature.left(63), m_keys.publicKey),
             Check::Invalid);
    QCOMPARE(ReleaseSignature::verifyFile(path, signature, m_keys.publicKey.left(31)),
             Check::Invalid);
    // A file that cannot be opened has a result of its own, so the caller can tell a disk problem
    // from a release that was changed.
    QCOMPARE(ReleaseSignature::verifyFile(m_folder->filePath(QStringLiteral("ausente")), signature,
                                          m_keys.publicKey),
             Check::Unreadable);
    // One more byte at the end is another file.
    QVERIFY(writeFile(path, m_newProgram + '\0'));
    QCOMPARE(ReleaseSignature::verifyFile(path, signature, m_keys.publicKey), Check::Invalid);
    // An empty file is signed and checked like any other.
    QVERIFY(writeFile(path, {}));
    // Without any content the signature still has its full size, so an empty signature cannot
    // stand for an empty file.
    const QByteArray empty = ReleaseSignature::signFile(path, m_keys.secretKey);
    QCOMPARE(empty.size(), ReleaseSignature::SignatureBytes);
    QCOMPARE(ReleaseSignature::verifyFile(path, empty, m_keys.publicKey), Check::Valid);

    // Keys as text: exactly the key's bytes in Base64, blanks around them allowed.
    const QByteArray text = ReleaseSignature::keyText(m_keys.publicKey);
    QCOMPARE(ReleaseSignature::keyFromText(" " + text + "\n", ReleaseSignature::PublicKeyBytes),
             m_keys.publicKey);
    // The text is sound, but its length does not fit the kind of key asked for. Failure is told by
    // an empty result, here and below.
    QVERIFY(ReleaseSignature::keyFromText(text, ReleaseSignature::SecretKeyBytes).isEmpty());
    // One character in the middle becomes an asterisk, which Base64 does not use, and the text
    // keeps its length. A decoder that skips unknown characters would let it pass as a slightly
    // shorter text, so decoding has to be strict.
    QVERIFY(ReleaseSignature::keyFromText(text.left(20) + '*' + text.mid(21),
                                          ReleaseSignature::PublicKeyBytes)
                .isEmpty());
}

// No widget is involved, so a core application with its event loop is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
