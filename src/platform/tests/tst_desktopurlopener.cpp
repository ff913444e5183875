/*
 * Runs DesktopUrlOpener against a handler inside the test: initTestCase registers the receive slot
 * for each scheme, the opener hands its URL to QDesktopServices, and the slot records it for
 * comparison. init empties the record before every row, so each row sees only its own calls.
 */
#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include "platform/desktopurlopener.h"

// Registers itself as the desktop's handler for web and mail links, so that the real opener runs
// its whole path without starting a browser.
class TestDesktopUrlOpener : public QObject {
    Q_OBJECT

public Q_SLOTS:
    // QDesktopServices calls this by the name given at registration, so it has to remain a slot
    // called "receive" that takes one QUrl.
    void receive(const QUrl& url) { m_opened.append(url); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void opens_data();
    void opens();
    void emptyAddressOpensNothing_data();
    void emptyAddressOpensNothing();

private:
    QList<QUrl> m_opened;
};

namespace {

// Must cover every scheme the rows produce; a URL with another scheme would go to the real
// desktop.
const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                             QStringLiteral("mailto")};

bool openAs(bool mail, const QString& address) {
    DesktopUrlOpener opener;
    return mail ? opener.openMail(address) : opener.openWebPage(address);
}

} // namespace

void TestDesktopUrlOpener::initTestCase() {
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "receive");
}

// The registration refers to this object, so it is withdrawn before the object goes away.
void TestDesktopUrlOpener::cleanupTestCase() {
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestDesktopUrlOpener::init() {
    m_opened.clear();
}

void TestDesktopUrlOpener::opens_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QUrl>("expected");

    QTest::newRow("web address without scheme")
        << false << QStringLiteral("www.exemplo.com.br")
        << QUrl(QStringLiteral("http://www.exemplo.com.br"));
    QTest::newRow("web address with scheme and path")
        << false << QStringLiteral("https://exemplo.com.br/contato")
        << QUrl(QStringLiteral("https://exemplo.com.br/contato"));
    QTest::newRow("web address with blanks around")
        << false << QStringLiteral("  http://exemplo.com.br  ")
        << QUrl(QStringLiteral("http://exemplo.com.br"));
    QTest::newRow("mail address") << true << QStringLiteral("contato@exemplo.com.br")
                                  << QUrl(QStringLiteral("mailto:contato@exemplo.com.br"));
    // QUrl lowers the scheme's case, so "MAILTO:" compares equal to "mailto:". The row fails if a
    // second prefix is put in front.
    QTest::newRow("mail link kept") << true << QStringLiteral("MAILTO:contato@exemplo.com.br")
                                    << QUrl(QStringLiteral("mailto:contato@exemplo.com.br"));
}

void TestDesktopUrlOpener::opens() {
    QFETCH(bool, mail);
    QFETCH(QString, address);
    QFETCH(QUrl, expected);

    QVERIFY(openAs(mail, address));
    // Comparing the whole list also catches an address opened twice.
    QCOMPARE(m_opened, QList<QUrl>{expected});
}

void TestDesktopUrlOpener::emptyAddressOpensNothing_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("address");

    QTest::newRow("web, empty") << false << QString();
    QTest::newRow("web, blanks") << false << QStringLiteral("   ");
    QTest::newRow("mail, empty") << true << QString();
    QTest::newRow("mail, blanks") << true << QStringLiteral("   ");
}

void TestDesktopUrlOpener::emptyAddressOpensNothing() {
    QFETCH(bool, mail);
    QFETCH(QString, address);

    // Blanks alone count as empty: the opener must answer false and must not reach the handler.
    QVERIFY(!openAs(mail, address));
    QVERIFY(m_opened.isEmpty());
}

// QDesktopServices belongs to Qt GUI, so this test needs the GUI application object.
QTEST_MAIN(TestDesktopUrlOpener)
#include "tst_desktopurlopener.moc"
