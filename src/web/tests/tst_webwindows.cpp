/*
 * Drives the parcel-tracking and map windows as a user would, by typing, clicking and pressing
 * keys, with a local HTTP server in place of the two services. init() builds a fresh context and
 * server for each test and points the service settings at that server; cleanup() checks the
 * expected messages before it drops them. After a search, shown() decides from the build whether
 * the server must have seen the request or the URL opener must have been handed the address, so
 * the same tests serve builds with and without Qt WebEngine. main() prepares the process for web
 * views before it makes the application object.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/localhttpserver.h"
#include "support/testcontext.h"
#include "support/typing.h"
#include "web/ui/browserview.h"
#include "web/ui/tf_gomaps.h"
#include "web/ui/tformrastrear.h"
#include "web/ui/webwindows.h"

#ifdef BALCORA_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

#include <memory>
#include <optional>

namespace {

// Generous: the embedded browser starts its own processes on a possibly busy machine.
constexpr int pageWaitMs = 60000;

// Path and query in encoded form, as they stand in the request; the order of the parameters
// counts, because the whole target is compared.
const QByteArray TrackingTarget =
    "/sro_bin/txect01$.QueryList?P_LINGUA=001&P_TIPO=001&P_COD_UNI=RA123456789BR";
// City, state and street arrive joined as "GOIANIA - GO RUA 10", with a space written as %20.
const QByteArray GoianiaTarget =
    "/maps?f=q&source=s_q&hl=pt-BR&geocode=&q=GOIANIA%20-%20GO%20RUA%2010";
const QByteArray PageText = "Pagina do servico de teste";

QString serviceOf(const LocalHttpServer& server) {
    return server.url().toString();
}

// Labels without a buddy are left out, such as the note that BrowserView shows in a build without
// WebEngine. The texts come in the order in which the window created its captions, so reordering
// those in a constructor changes the result.
QStringList labelTexts(const QWidget& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy())
            texts << label->text();
    return texts;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function. Windows live on the stack or
// in local pointers of a test, so they are gone before cleanup() destroys the context whose
// settings, messages and URL opener they refer to.
class TestWebWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void commandsOpenTheWindows();
    void trackingWindowTexts();
    void mapWindowTexts();
    void boxesTakeUpperCase_data();
    void boxesTakeUpperCase();
    void clickSelectsTheCode();
    void trackingShowsTheServicePage();
    void mapSearchAndRefusal();
    void postalCodeSearch();
    void windowsFitTheScreen();
    void escapeLeavesFromInsideThePage();

private:
    // Waits until the view has shown address (the embedded page) or handed it to the browser.
    bool shown(const BrowserView& view, int loadsBefore, const QByteArray& target);
    QString pageText(const BrowserView& view);

    // Made anew for each test, so that opened addresses and request counts start at zero; the
    // tests rely on it when they pass 0 as loadsBefore.
    std::unique_ptr<TestContext> m_test;
    std::unique_ptr<LocalHttpServer> m_server;
};

void TestWebWindows::initTestCase() {
    // A proxy configured on the machine must not catch the requests meant for the local server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

void TestWebWindows::init() {
    m_test = std::make_unique<TestContext>();
    m_server = std::make_unique<LocalHttpServer>();
    // A failure here keeps the test function from running, since without a listening server its
    // page waits would run to the full time-out.
    QVERIFY(m_server->isListening());
    m_server->setReply({200, "OK", PageText, false});
    // The two services share one server, and the path of a request tells them apart.
    m_test->settings().setValue(Settings::TrackingServiceUrl, serviceOf(*m_server));
    m_test->settings().setValue(Settings::MapServiceUrl, serviceOf(*m_server));
}

void TestWebWindows::cleanup() {
    // Checked before the resets, because the verdict and the text of the failure come from the
    // context.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_server.reset();
    m_test.reset();
}

// loadsBefore says how many loads came earlier in the same test. With 1, an embedded build waits
// for the second request for target, and a build without WebEngine expects the second opened
// address; a repeated search that did nothing therefore fails.
bool TestWebWindows::shown(const BrowserView& view, int loadsBefore, const QByteArray& target) {
    // The target starts with a slash, so resolving it keeps the scheme, host and port of the
    // server and replaces the path and query.
    const QUrl expected(m_server->url().resolved(QUrl::fromEncoded(target)));
    // load() stores the address before it returns, so this needs no wait. The warning gives the
    // actual address, which a failed QVERIFY on a bool would not show.
    if (view.address() != expected) {
        qWarning("address %s", view.address().toEncoded().constData());
        return false;
    }
    // The opener is called inside load(), so its record is complete by now and can be compared at
    // once.
    if (!BrowserView::embedded()) {
        const QList<QUrl>& opened = m_test->urls().opened();
        return opened.size() == loadsBefore + 1 && opened.last() == expected;
    }
    // The page itself came from the service: the server saw the request.
    return QTest::qWaitFor([&] { return m_server->targets().count(target) == loadsBefore + 1; },
                           pageWaitMs);
}

// Waits for the load to end and then for the text, which WebEngine delivers later through a
// callback. A time-out returns a marker text, so that the comparison in the caller fails with a
// readable reason. Some tests ignore the result and call this just to wait for the page.
QString TestWebWindows::pageText(const BrowserView& view) {
#ifdef BALCORA_HAVE_WEBENGINE
    QWebEnginePage* page = view.page()->page();
    if (!QTest::qWaitFor([page] { return !page->isLoading(); }, pageWaitMs))
        return QStringLiteral("<a página não terminou de carregar>");
    // Shared with the callback, which may come after a wait that gave up.
    const auto text = std::make_shared<std::optional<QString>>();
    // The optional tells "no answer yet" from the empty string that a page without text would
    // give.
    page->toPlainText([text](const QString& t) { *text = t; });
    if (!QTest::qWaitFor([text] { return text->has_value(); }, pageWaitMs))
        return QStringLiteral("<sem texto>");
    return **text;
#else
    Q_UNUSED(view);
    return {};
#endif
}

// qobject_cast gives null for a null pointer as well as for another type, so one check covers both
// a window that was not made and a wrong one.
void TestWebWindows::commandsOpenTheWindows() {
    CommandWindows windows;
    registerWebWindows(windows);
    const LoggedUser user{1, QStringLiteral("SUP"), QStringLiteral("SUPERVISOR"),
                          QStringLiteral("S")};
    const std::unique_ptr<QDialog> tracking =
        windows.create(MainCommand::CorreiosLocalizador, m_test->context(), user);
    QVERIFY(qobject_cast<TFormRastrear*>(tracking.get()));
    const std::unique_ptr<QDialog> map =
        windows.create(MainCommand::MapsGoogle, m_test->context(), user);
    QVERIFY(qobject_cast<TF_GoMaps*>(map.get()));
}

void TestWebWindows::trackingWindowTexts() {
    TFormRastrear window(m_test->settings(), m_test->urls());
    QCOMPARE(window.windowTitle(), QStringLiteral("Rastreamento de Sedex, Encomenda PAC, AR etc."));
    QCOMPARE(childWidget<QGroupBox>(window, "GroupBox1")->title(),
             QStringLiteral("Rastreamento de Encomendas"));
    // Comparing the whole list also shows that no other label in the window has a buddy.
    QCOMPARE(labelTexts(window), QStringList{QStringLiteral("Digite o Codigo :")});
    const auto* button = childWidget<QPushButton>(window, "BtRastrear");
    QCOMPARE(button->text(), QStringLiteral("Rastrear Agora!"));
    QCOMPARE(button->toolTip(), QStringLiteral("Clique aqui para rastrear sua encomenda!"));
    QVERIFY(childWidget<BrowserView>(window, "WebBrowser1"));
}

void TestWebWindows::mapWindowTexts() {
    TF_GoMaps window(m_test->settings(), m_test->messages(), m_test->urls());
    QCOMPARE(window.windowTitle(), QStringLiteral("Localizar Endereço"));
    // The captions are listed in the order of creation, which here is also their order from left
    // to right.
    QCOMPARE(labelTexts(window),
             (QStringList{QStringLiteral("Cidade"), QStringLiteral("Estado"),
                          QStringLiteral("Rua  (Quadra, Av, Setor... )"), QStringLiteral("CEP")}));
    const auto* state = childWidget<QComboBox>(window, "CbEstado");
    QVERIFY(state->isEditable());
    QCOMPARE(state->currentText(), QStringLiteral("UF"));
    // "UF" is put in as edit text and is no entry of the list, so the 27 entries run from index 0
    // to 26.
    QCOMPARE(state->count(), 27);
    QCOMPARE(state->itemText(0), QStringLiteral("AC"));
    QCOMPARE(state->itemText(26), QStringLiteral("TO"));
    // Five digits that must be typed, "-", three that may: Qt writes them the other way round.
    QCOMPARE(childWidget<QLineEdit>(window, "MkCep")->inputMask(), QStringLiteral("99999-000;_"));
    QCOMPARE(childWidget<QPushButton>(window, "BtBuscar")->text(),
             QStringLiteral("Buscar (Ver Mapa)"));
    QCOMPARE(childWidget<QPushButton>(window, "BtBuscarCep")->text(),
             QStringLiteral("Buscar por CEP"));
}

// The map column picks the window, true for TF_GoMaps and false for TFormRastrear, and box is the
// object name to look up in it.
void TestWebWindows::boxesTakeUpperCase_data() {
    QTest::addColumn<bool>("map");
    QTest::addColumn<QString>("box");
    QTest::newRow("tracking code") << false << QStringLiteral("EdCodigo");
    QTest::newRow("city") << true << QStringLiteral("EdCidade");
    QTest::newRow("street") << true << QStringLiteral("EdRua");
    QTest::newRow("state") << true << QStringLiteral("CbEstado");
}

void TestWebWindows::boxesTakeUpperCase() {
    QFETCH(bool, map);
    QFETCH(QString, box);
    std::unique_ptr<QDialog> window;
    if (map)
        window =
            std::make_unique<TF_GoMaps>(m_test->settings(), m_test->messages(), m_test->urls());
    else
        window = std::make_unique<TFormRastrear>(m_test->settings(), m_test->urls());
    window->show();
    QWidget* widget = childWidget<QWidget>(*window, box.toLatin1().constData());
    QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
    // The state box is a combo, so the typing goes to its inner line edit. That starts out with
    // "UF", which must be cleared or the typed text would be joined to it.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        edit = combo->lineEdit();
        edit->clear();
    }
    // Still null if the named widget is neither a line edit nor an editable combo.
    QVERIFY(edit);
    // The accented letter shows that the conversion covers more than ASCII: "â" must come out as
    // "Â".
    typeText(edit, QStringLiteral("goiânia"));
    QCOMPARE(edit->text(), QStringLiteral("GOIÂNIA"));
}

void TestWebWindows::clickSelectsTheCode() {
    TFormRastrear window(m_test->settings(), m_test->urls());
    window.show();
    // The click goes to a position in the box, so the window has to be laid out and on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* code = childWidget<QLineEdit>(window, "EdCodigo");
    code->setText(QStringLiteral("RA123456789BR"));
    // Starts without a selection, so that the one found below can only come from the click.
    code->deselect();
    QTest::mouseClick(code, Qt::LeftButton, {}, code->rect().center());
    // The window selects the text from a zero timer after the mouse release, so the selection
    // appears once the event loop has run; a plain QCOMPARE would look too early.
    QTRY_COMPARE(code->selectedText(), QStringLiteral("RA123456789BR"));
}

void TestWebWindows::trackingShowsTheServicePage() {
    TFormRastrear window(m_test->settings(), m_test->urls());
    window.show();
    // Typed in lower case while TrackingTarget has capitals, so the check also covers the
    // upper-case validator on the way to the request.
    typeText(childWidget<QLineEdit>(window, "EdCodigo"), QStringLiteral("ra123456789br"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtRastrear"), Qt::LeftButton);
    const auto& view = *childWidget<BrowserView>(window, "WebBrowser1");
    QVERIFY(shown(view, 0, TrackingTarget));
    if (BrowserView::embedded()) {
        // An embedded build must not open the default browser as well.
        QVERIFY(m_test->urls().opened().isEmpty());
        QCOMPARE(pageText(view), QString::fromLatin1(PageText));
    }

    // Enter in the code box tracks as well.
    QTest::keyClick(childWidget<QLineEdit>(window, "EdCodigo"), Qt::Key_Return);
    // The click was the first load, so the same target must now reach a count of two although the
    // address has not changed.
    QVERIFY(shown(view, 1, TrackingTarget));
}

void TestWebWindows::mapSearchAndRefusal() {
    TF_GoMaps window(m_test->settings(), m_test->messages(), m_test->urls());
    window.show();
    const auto& view = *childWidget<BrowserView>(window, "WebBrowser1");
    auto* state = childWidget<QComboBox>(window, "CbEstado");
    auto* search = childWidget<QPushButton>(window, "BtBuscar");
    const QString refusal =
        QStringLiteral("Preencha os campos acima para pesquisar! Cidade, UF e Rua");

    // Before any map: the message and nothing to show.
    typeText(childWidget<QLineEdit>(window, "EdCidade"), QStringLiteral("GOIANIA"));
    typeText(childWidget<QLineEdit>(window, "EdRua"), QStringLiteral("RUA 10"));
    // Announced before the click, because the window shows its message while the click is still
    // being handled. The state box still reads "UF", which is what makes this search refused.
    m_test->messages().expect(refusal);
    QTest::mouseClick(search, Qt::LeftButton);
    // An empty address means that load() was never called.
    QVERIFY(view.address().isEmpty());

    state->setCurrentText(QStringLiteral("GO"));
    QTest::mouseClick(search, Qt::LeftButton);
    QVERIFY(shown(view, 0, GoianiaTarget));

    // Back to "UF": the message, and the last map is shown again.
    state->setEditText(QStringLiteral("UF"));
    m_test->messages().expect(refusal);
    QTest::mouseClick(search, Qt::LeftButton);
    // The refused search still returns the address of the last map, so the view loads it a second
    // time: one earlier load, two in all.
    QVERIFY(shown(view, 1, GoianiaTarget));
}

void TestWebWindows::postalCodeSearch() {
    TF_GoMaps window(m_test->settings(), m_test->messages(), m_test->urls());
    window.show();
    auto* postalCode = childWidget<QLineEdit>(window, "MkCep");
    postalCode->setFocus();
    // A masked box types at the cursor, so it must stand on the first digit for "74000" to fill
    // the five places before the hyphen.
    postalCode->setCursorPosition(0);
    typeText(postalCode, QStringLiteral("74000"));
    // The hyphen belongs to the mask, and the three optional digits show as blanks.
    QCOMPARE(postalCode->displayText(), QStringLiteral("74000-___"));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtBuscarCep"), Qt::LeftButton);
    // The three unfilled places are sent as spaces, so "74000-___" becomes "74000-" and three
    // times %20.
    QVERIFY(shown(*childWidget<BrowserView>(window, "WebBrowser1"), 0,
                  "/maps?f=q&source=s_q&hl=pt-BR&geocode=&q=74000-%20%20%20"));
}

void TestWebWindows::windowsFitTheScreen() {
    TFormRastrear tracking(m_test->settings(), m_test->urls());
    TF_GoMaps map(m_test->settings(), m_test->messages(), m_test->urls());
    // The casts give the list one element type; two different window pointers would not let it be
    // deduced.
    for (QDialog* window : {static_cast<QDialog*>(&tracking), static_cast<QDialog*>(&map)}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The windows ask for 980 by 680, but a layout that needs more room makes them larger,
        // which this would catch.
        QVERIFY2(window->width() <= 1024 && window->height() <= 768,
                 qPrintable(window->objectName()));
        // The size hint bounds how narrow a user can make the window, whatever its present size.
        QVERIFY(window->minimumSizeHint().width() <= 1024);
    }
    // A look at both, with the map of a search.
    typeText(childWidget<QLineEdit>(map, "EdCidade"), QStringLiteral("GOIANIA"));
    childWidget<QComboBox>(map, "CbEstado")->setCurrentText(QStringLiteral("GO"));
    typeText(childWidget<QLineEdit>(map, "EdRua"), QStringLiteral("RUA 10"));
    QTest::mouseClick(childWidget<QPushButton>(map, "BtBuscar"), Qt::LeftButton);
    QVERIFY(shown(*childWidget<BrowserView>(map, "WebBrowser1"), 0, GoianiaTarget));
    // Waits for the page to finish, so that the picture below is not taken of a half-loaded view.
    if (BrowserView::embedded())
        pageText(*childWidget<BrowserView>(map, "WebBrowser1"));
    // The pictures are for looking at; no check reads them.
    tracking.grab().save(QStringLiteral("/tmp/tformrastrear.png"));
    map.grab().save(QStringLiteral("/tmp/tf_gomaps.png"));
}

void TestWebWindows::escapeLeavesFromInsideThePage() {
    TFormRastrear window(m_test->settings(), m_test->urls());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(childWidget<QPushButton>(window, "BtRastrear"), Qt::LeftButton);
    const auto& view = *childWidget<BrowserView>(window, "WebBrowser1");
    // Nothing was typed, and the window loads the page all the same, so the query ends right after
    // the equals sign.
    QVERIFY(shown(view, 0, "/sro_bin/txect01$.QueryList?P_LINGUA=001&P_TIPO=001&P_COD_UNI="));
    if (!BrowserView::embedded())
        QSKIP("without WebEngine the page is in the default browser");
#ifdef BALCORA_HAVE_WEBENGINE
    // Lets the page load first, so that the view has had time to make the child that draws it.
    pageText(view);
    // The page takes the focus through the child the view draws it with.
    QWidget* page = view.page()->focusProxy() ? view.page()->focusProxy() : view.page();
    page->setFocus();
    QTRY_VERIFY(page->hasFocus());
    QSignalSpy finished(&window, &QDialog::finished);
    QTest::keyClick(page, Qt::Key_Escape);
    // One and not two: the filter in BrowserView accepts the shortcut override without closing and
    // rejects the dialog at the key press.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(!window.isVisible());
#endif
}

int main(int argc, char* argv[]) {
    // Must come before the QApplication, because shared OpenGL contexts can only be asked for
    // ahead of it. QTEST_MAIN would make the application object itself and leave no place for this
    // call.
    prepareWebViews();
    QApplication app(argc, argv);
    TestWebWindows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webwindows.moc"
