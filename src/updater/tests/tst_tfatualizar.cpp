/*
 * Drives the TFatualizar window by its buttons and labels, with a real Updater behind it and a
 * test server that hands out the release. Messages, connection, close requests, program start and
 * web pages go to doubles that the tests question afterwards. Each test first sets up what the
 * server serves, then calls makeWindow with or without a connection, then start, and follows the
 * download by the Updater's signals. The same folder serves as the place of installation, so the
 * program's bytes show whether an update took place.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/settings.h"
#include "releaseserver.h"
#include "support/childwidget.h"
#include "support/recordingmessages.h"
#include "support/recordingurlopener.h"
#include "updater/core/releasesignature.h"
#include "updater/core/updater.h"
#include "updater/ui/tfatualizar.h"
#include "updatertestdoubles.h"

#include <memory>

namespace {

// Just an upper limit: the waits return as soon as downloadEnded arrives.
constexpr int downloadWaitMs = 60000;
// The name on the server differs from the installed one: Balcora.exe is downloaded and ends up as
// Balcora, see target().
const QByteArray ProgramPath = "/softatualizar/novo_id_email/Balcora/Balcora.exe";

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ilegível>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestTFatualizar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensReadyToUpdate();
    void opensWithoutConnection();
    void updateThenOpenNow();
    void failedUpdateSaysSoAndOffersToTryAgain();

private:
    void makeWindow(bool online);
    QLabel* label(const char* name) const { return childWidget<QLabel>(*m_window, name); }
    QPushButton* button(const char* name) const {
        return childWidget<QPushButton>(*m_window, name);
    }
    QString target() const { return m_folder->filePath(QStringLiteral("Balcora")); }

    // The order follows dependence: the updater is built on the settings and doubles above it, the
    // window on the updater. Members are destroyed in reverse, so neither outlives what it works
    // with.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ReleaseServer> m_server;
    // One object for all tests of the class, unlike the pointers around it. init() sets the
    // address and the key anew; any other value a test changed would still be there in the next
    // one.
    Settings m_settings;
    ReleaseSignature::KeyPair m_keys;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<FixedConnection> m_connection;
    std::unique_ptr<CountingCloser> m_closer;
    std::unique_ptr<FolderLauncher> m_launcher;
    std::unique_ptr<RecordingUrlOpener> m_urls;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<TFatualizar> m_window;
};

// Keeps a proxy configured on the machine from coming between the updater and the test server.
void TestTFatualizar::initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// Leaves out the updater and the window, because the tests differ in the connection those start
// with. The server has to exist before the settings are filled, as the update address comes from
// it.
void TestTFatualizar::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(writeFile(target(), "programa antigo"));
    m_server = std::make_unique<ReleaseServer>();
    m_keys = ReleaseSignature::generateKeyPair();
    m_settings.setValue(Settings::UpdateUrl, m_server->url(QString::fromLatin1(ProgramPath)));
    m_settings.setValue(Settings::UpdateSigningKey,
                        QString::fromLatin1(ReleaseSignature::keyText(m_keys.publicKey)));
    m_messages = std::make_unique<RecordingMessages>();
    m_closer = std::make_unique<CountingCloser>();
    m_launcher = std::make_unique<FolderLauncher>(m_folder->path());
    m_urls = std::make_unique<RecordingUrlOpener>();
}

// Call it once init() has run, since the updater is given the doubles made there.
void TestTFatualizar::makeWindow(bool online) {
    m_connection = std::make_unique<FixedConnection>(online);
    m_updater = std::make_unique<Updater>(m_settings, *m_messages, *m_connection, *m_closer,
                                          *m_launcher, *m_urls);
    m_window = std::make_unique<TFatualizar>(*m_updater);
}

// Fails the test if a message it announced was not shown. Then the window goes before the updater
// it displays, and the updater before the server it may be talking to.
void TestTFatualizar::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_window.reset();
    m_updater.reset();
    m_server.reset();
    m_folder.reset();
}

void TestTFatualizar::opensReadyToUpdate() {
    makeWindow(true);
    // Before the check: the initial texts, no command.
    QCOMPARE(label("lblProgresso")->text(), QStringLiteral("0 bytes"));
    QCOMPARE(label("lbl_Message")->text(), QString());
    // isHidden() and not !isVisible(): the window has not been shown yet, so no child is visible
    // and the latter would hold for every button, hidden on purpose or not.
    QVERIFY(button("btatualizar")->isHidden());
    QVERIFY(button("SpeedButton2")->isHidden());
    QVERIFY(button("alertasID")->isHidden());

    m_window->start();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Atualizar"));
    QCOMPARE(label("lblProgresso")->text(), QString());
    QPushButton* update = button("btatualizar");
    QVERIFY(update->isVisible());
    QCOMPARE(update->text(), QStringLiteral("Atualizar Agora"));
    QCOMPARE(update->toolTip(), QStringLiteral("Clique para atualizar!"));
    QVERIFY(button("SpeedButton2")->isHidden());
    QVERIFY(button("alertasID")->isHidden());
    // A picture for looking at. The result of save() is not checked, so a folder that cannot be
    // written does not fail the test.
    m_window->grab().save(QStringLiteral("/tmp/tfatualizar-pronto.png"));
}

void TestTFatualizar::opensWithoutConnection() {
    makeWindow(false);
    // Has to be announced before start(), which is where the missing connection is reported.
    m_messages->expect(QStringLiteral("Não há conexão com a Internet Verifique!"));
    m_window->start();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(label("lbl_Message")->text(),
             QStringLiteral("Sem Conexão com a internet corrija e tente novamente!"));
    QCOMPARE(label("lblProgresso")->text(), QStringLiteral("0 bytes"));
    QVERIFY(button("btatualizar")->isHidden());
    QPushButton* contact = button("alertasID");
    QVERIFY(contact->isVisible());
    QCOMPARE(contact->text(), QStringLiteral("Verificar Conexão"));
    m_window->grab().save(QStringLiteral("/tmp/tfatualizar-sem-conexao.png"));

    QTest::mouseClick(contact, Qt::LeftButton);
    // The test leaves the maker's site at its default, so the expected address is worked out from
    // that same default.
    QCOMPARE(m_urls->opened(), QList<QUrl>{UrlOpener::webPageUrl(
                                   Settings::defaultValue(Settings::MakerSite).toString())});
}

void TestTFatualizar::updateThenOpenNow() {
    const QByteArray program(2 * 1024 * 1024, 'P');
    // Signing works on a file, so the release is written out first. It lies beside the installed
    // program under another name and is not what gets installed.
    const QString release = m_folder->filePath(QStringLiteral("novo"));
    QVERIFY(writeFile(release, program));
    m_server->serve(ProgramPath, {200, "OK", program});
    m_server->serve(ProgramPath + ".sig",
                    {200, "OK", ReleaseSignature::signFile(release, m_keys.secretKey)});

    makeWindow(true);
    m_window->start();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QSignalSpy ended(m_updater.get(), &Updater::downloadEnded);
    QStringList progress;
    // Notes the label's text, not the Updater's, so the list holds what the operator would read.
    // The disabled button marks the time in which the download runs.
    connect(m_updater.get(), &Updater::changed, this, [&] {
        if (!button("btatualizar")->isEnabled())
            progress << label("lblProgresso")->text();
    });
    // The click is handled before this call returns, while the download needs the event loop. The
    // button's state and the close request can therefore be checked at once, before anything has
    // arrived.
    QTest::mouseClick(button("btatualizar"), Qt::LeftButton);
    // While it runs the command cannot be given again.
    QVERIFY(!button("btatualizar")->isEnabled());
    QCOMPARE(m_closer->requests(), 1);
    QVERIFY(ended.wait(downloadWaitMs));

    // 2 * 1024 * 1024 = 2097152 bytes, grouped with dots.
    QVERIFY(progress.contains(QStringLiteral("Baixando: 2.097.152 de 2.097.152 total de bytes")));
    QCOMPARE(label("lblProgresso")->text(), QStringLiteral("Atualização concluída"));
    QVERIFY(button("btatualizar")->isHidden());
    QPushButton* open = button("SpeedButton2");
    QVERIFY(open->isVisible());
    QCOMPARE(open->text(), QStringLiteral("Abrir Agora"));
    QCOMPARE(readAll(target()), program);
    m_window->grab().save(QStringLiteral("/tmp/tfatualizar-concluida.png"));

    // Connected before the click, because the window closes while the click is being handled.
    QSignalSpy finished(m_window.get(), &QDialog::finished);
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(m_launcher->started(), QStringList{QStringLiteral("Balcora")});
    QCOMPARE(finished.count(), 1);
    QVERIFY(!m_window->isVisible());
}

void TestTFatualizar::failedUpdateSaysSoAndOffersToTryAgain() {
    // The program is there, its signature is not.
    m_server->serve(ProgramPath, {200, "OK", QByteArray(300 * 1024, 'X')});
    makeWindow(true);
    m_window->start();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QString message =
        QStringLiteral("A atualização não tem assinatura. A atualização não foi instalada; o "
                       "programa atual foi mantido.");
    // Announced before the click that starts the failing update, so that the message is expected
    // when it comes.
    m_messages->expect(message, QStringLiteral("Atualizar"), Messages::Icon::Warning);
    QSignalSpy ended(m_updater.get(), &Updater::downloadEnded);
    QTest::mouseClick(button("btatualizar"), Qt::LeftButton);
    QVERIFY(ended.wait(downloadWaitMs));

    QLabel* status = label("lblProgresso");
    QCOMPARE(status->text(), message);
    // Every line of the message shows: the window grew for them.
    QVERIFY(status->height() >= status->heightForWidth(status->width()));
    QVERIFY(button("btatualizar")->isVisible());
    QVERIFY(button("btatualizar")->isEnabled());
    QVERIFY(button("SpeedButton2")->isHidden());
    // The download itself succeeded, yet the old program has to be intact: nothing is installed
    // before its signature has been checked.
    QCOMPARE(readAll(target()), QByteArray("programa antigo"));
    m_window->grab().save(QStringLiteral("/tmp/tfatualizar-falha.png"));
}

// The window is a widget and needs a QApplication, which the GUILESS variant would not create.
QTEST_MAIN(TestTFatualizar)
#include "tst_tfatualizar.moc"
