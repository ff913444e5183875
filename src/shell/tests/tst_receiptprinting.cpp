/*
 * Drives receipt printing through its windows and entry points, with a TestContext supplying the
 * printer, the messages and the clock. A test queues the messages and print dialog answers it
 * expects, then acts, then inspects the jobs captured by printer(). ReceiptPrinting asks for the
 * printer in a dialog, ReceiptListing prints on the one selected last, and TFPortaImpressora edits
 * the settings. The queue has to be filled before the action, and cleanup() fails a test that
 * leaves part of it unused.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/settings.h"
#include "data/query.h"
#include "platform/receiptdocument.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/core/receipttestprint.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/printerwindows.h"
#include "shell/ui/receiptlisting.h"
#include "shell/ui/receiptprinting.h"
#include "shell/ui/tfportaimpressora.h"
#include "support/childwidget.h"
#include "support/testcontext.h"

#include <functional>
#include <memory>

class TestReceiptPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void testarAgoraPrintsTheTestCouponOnThePrinterChosen();
    void cancellingThePrintDialogPrintsAndShowsNothing();
    void thePrinterChosenStaysTheTargetOfLaterJobs();
    void aPrinterThatCannotBeOpenedStillReportsSuccess();
    void settingsMustBeFilledInBeforePrinting_data();
    void settingsMustBeFilledInBeforePrinting();
    void listingsGoToTheRawChannelWithoutADialog();
    void salvarFollowsTheEditingOfTheRow();
    void theWindowShowsWhenThePrinterCannotBeToldThePage();
    void theMenuCommandOpensTheSettingsWindow();

private:
    void storeRow(const QString& porta, const QString& daruma);
    // Runs the call while watching for the settings window it may open modally (closed at once).
    bool watchingForSettings(const std::function<bool()>& call, bool& settingsShown);

    std::unique_ptr<TestContext> m_test;
};

namespace {

// Sent is expected for documents ending with the models E and B, SentGeneric for one that ends
// without a model.
const QString Sent = QStringLiteral("Impressão Enviada com Sucesso!");
const QString SentGeneric = QStringLiteral("Impressão Padrão Enviada com Sucesso!");
const QString CouponTitle = QStringLiteral("CUPOM DE VENDA");

} // namespace

void TestReceiptPrinting::init() {
    // A fixed time, so the coupon printed by the window and the one built for comparison carry the
    // same date and hour.
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 2, 3), QTime(9, 5, 7)));
}

void TestReceiptPrinting::cleanup() {
    // An expected message that never appeared fails the test here, with the leftover ones in the
    // failure text.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestReceiptPrinting::storeRow(const QString& porta, const QString& daruma) {
    // Empty texts are bound as null: storeRow("S", "") leaves Daruma NULL, as if the model had
    // never been chosen. A row is inserted even when Porta is empty.
    Query::run(
        m_test->db(),
        QStringLiteral(
            R"(INSERT INTO "tbPortaImpressora" ("Porta", "Daruma") VALUES (:porta, :daruma))"),
        {{QStringLiteral("porta"), porta.isEmpty() ? QVariant() : QVariant(porta)},
         {QStringLiteral("daruma"), daruma.isEmpty() ? QVariant() : QVariant(daruma)}});
}

bool TestReceiptPrinting::watchingForSettings(const std::function<bool()>& call,
                                              bool& settingsShown) {
    settingsShown = false;
    // A zero timer fires when events are next processed. If call() opens the window modally, the
    // window's own event loop runs the timer, which closes it and lets call() return.
    // settingsShown is captured by reference, so the timer has to run before this function ends.
    QTimer::singleShot(0, this, [&settingsShown] {
        // Null when no modal window is up or when it is of another class; settingsShown then stays
        // false.
        auto* window = qobject_cast<TFPortaImpressora*>(QApplication::activeModalWidget());
        if (!window)
            return;
        // Has to be read before reject(), which hides the window.
        settingsShown = window->isModal() && window->isVisible() &&
                        window->windowTitle() == QLatin1String("Porta da Impressora");
        window->reject();
    });
    const bool result = call();
    // A timer that found no window has run by now as well.
    QCoreApplication::processEvents();
    return result;
}

namespace {

// A radio button takes clicks on its circle and caption only, not on the rest of its row.
void choose(QWidget& window, const char* name) {
    // Option names are made of the group, an underscore and the stored value: RgDaruma_E is the
    // choice E of the model. A wrong name fails the test but leaves only this helper, because
    // QVERIFY2 returns from the function it stands in.
    auto* option = window.findChild<QRadioButton*>(QString::fromLatin1(name));
    QVERIFY2(option, name);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(4, option->height() / 2));
}

} // namespace

void TestReceiptPrinting::testarAgoraPrintsTheTestCouponOnThePrinterChosen() {
    // Porta is N, the printer is switched off, and the test print must go out all the same.
    storeRow(QStringLiteral("N"), QStringLiteral("E"));
    TFPortaImpressora window(m_test->context());
    // The click below runs through dialog and message before it returns, so both have to be queued
    // beforehand.
    m_test->messages().expectPrinter(QStringLiteral("Termica")).expect(Sent);
    QTest::mouseClick(childWidget<QPushButton>(window, "BtTestar"), Qt::LeftButton);

    QCOMPARE(m_test->printer().jobs().size(), 1);
    const CapturePrinter::Job& job = m_test->printer().jobs().first();
    QCOMPARE(job.title, CouponTitle);
    QCOMPARE(job.printer, QStringLiteral("Termica"));
    // Never set, the code page is windows-1252, which the Epson is told before the first line.
    QCOMPARE(job.bytes(), ReceiptTestPrint::document(m_test->clock().now(), QStringLiteral("E"),
                                                     QStringLiteral("windows-1252"))
                              .bytes());
    // The hex escape ends at the equals sign, which is no hex digit, so this is three command
    // bytes followed by the coupon's first line.
    QVERIFY(job.bytes().startsWith("\x1b\x74\x10====="));
}

void TestReceiptPrinting::cancellingThePrintDialogPrintsAndShowsNothing() {
    storeRow(QStringLiteral("S"), QStringLiteral("D"));
    // An answer without a printer name stands for a cancelled dialog.
    m_test->messages().expectPrinter(std::nullopt);
    ReceiptPrinting printing(m_test->context(), nullptr);
    ReceiptDocument coupon;
    coupon.line(QStringLiteral("CUPOM")).ending(QStringLiteral("D"));

    // False tells the caller that the user backed out. It is no general sign of failure: with a
    // broken printer the same call returns true.
    QVERIFY(!printing.print(coupon, CouponTitle));
    QVERIFY(m_test->printer().jobs().isEmpty());
    QVERIFY(!m_test->printer().isOpen());
    QVERIFY(m_test->messages().texts().isEmpty());
}

void TestReceiptPrinting::thePrinterChosenStaysTheTargetOfLaterJobs() {
    storeRow(QStringLiteral("S"), QString());
    ReceiptPrinting printing(m_test->context(), nullptr);
    ReceiptDocument coupon;
    // The document ends without a model, like the row's empty Daruma, and this is what brings up
    // the generic message.
    coupon.line(QStringLiteral("CUPOM")).ending(QString());

    // Only one dialog answer is queued for two jobs, so the listing has to manage without asking
    // for a printer.
    m_test->messages().expectPrinter(QStringLiteral("Balcao")).expect(SentGeneric);
    QVERIFY(printing.print(coupon, CouponTitle));
    // A listing has no dialog of its own: it follows the last choice.
    QVERIFY(ReceiptListing(m_test->context(), nullptr).print(coupon, QStringLiteral("FLUXO")));

    QCOMPARE(m_test->printer().jobs().size(), 2);
    QCOMPARE(m_test->printer().jobs().at(0).printer, QStringLiteral("Balcao"));
    QCOMPARE(m_test->printer().jobs().at(1).printer, QStringLiteral("Balcao"));
    QCOMPARE(m_test->printer().selectedPrinter(), QStringLiteral("Balcao"));
}

void TestReceiptPrinting::aPrinterThatCannotBeOpenedStillReportsSuccess() {
    // No settings row is stored: print() doesn't insist on one, that is the business of
    // ensureConfigured() and ensureEnabled().
    m_test->printer().setBroken(true);
    ReceiptDocument coupon;
    coupon.line(QStringLiteral("CUPOM")).ending(QStringLiteral("B"));
    m_test->messages().expectPrinter(QStringLiteral("Desligada")).expect(Sent);
    // True here means that the dialog was accepted, not that anything reached the printer: the
    // success message appears although no job exists.
    QVERIFY(ReceiptPrinting(m_test->context(), nullptr).print(coupon, CouponTitle));
    QVERIFY(m_test->printer().jobs().isEmpty());
}

void TestReceiptPrinting::settingsMustBeFilledInBeforePrinting_data() {
    QTest::addColumn<QString>("porta");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("enabled");
    // configured means that Porta holds a value, S or N; enabled means that the value is S. The
    // row with N is the one that separates the two checks.
    QTest::newRow("never configured") << QString() << false << false;
    QTest::newRow("printer in use") << QStringLiteral("S") << true << true;
    QTest::newRow("printer off") << QStringLiteral("N") << true << false;
}

void TestReceiptPrinting::settingsMustBeFilledInBeforePrinting() {
    QFETCH(QString, porta);
    QFETCH(bool, configured);
    QFETCH(bool, enabled);

    // With an empty Porta a row is still inserted, so "never configured" is tested as a row with a
    // null field and not as an empty table.
    storeRow(porta, QStringLiteral("E"));
    ReceiptPrinting printing(m_test->context(), nullptr);
    bool shown = false;

    if (!configured)
        m_test->messages().expect(QStringLiteral("Porta Impressora Não fiscal não foi informada!"));
    // The settings window has to open exactly when the check fails. The watcher closes it without
    // a choice, so the answer stays false.
    QCOMPARE(watchingForSettings([&] { return printing.ensureConfigured(); }, shown), configured);
    QCOMPARE(shown, !configured);

    if (!enabled)
        m_test->messages().expect(QStringLiteral("Impressora Não fiscal não foi configurada!"));
    // With N the check above passed and this one fails with its own message; with an empty Porta
    // both fail and the window opens a second time.
    QCOMPARE(watchingForSettings([&] { return printing.ensureEnabled(); }, shown), enabled);
    QCOMPARE(shown, !enabled);

    // The device text channel makes the same test as the coupons.
    ReceiptDocument listing;
    listing.raw("\x0f").line(QStringLiteral("Relatorio")).line(QString());
    if (!configured)
        m_test->messages().expect(QStringLiteral("Porta Impressora Não fiscal não foi informada!"));
    // A listing makes the configured check but not the enabled one, so with Porta N it still
    // prints and leaves one job.
    QCOMPARE(
        watchingForSettings(
            [&] { return ReceiptListing(m_test->context(), nullptr).print(listing, CouponTitle); },
            shown),
        configured);
    QCOMPARE(shown, !configured);
    QCOMPARE(m_test->printer().jobs().size(), configured ? 1 : 0);
    QVERIFY(m_test->messages().done());
}

void TestReceiptPrinting::listingsGoToTheRawChannelWithoutADialog() {
    storeRow(QStringLiteral("S"), QStringLiteral("E"));
    // A listing shows no dialog, so its target is set directly on the printer.
    m_test->printer().selectPrinter(QStringLiteral("Termica"));
    ReceiptDocument listing(QStringLiteral("IBM850"));
    // text() adds no line end and line() does, so the two entries run together as "luz02/02/2026"
    // and the empty line() merely closes them.
    listing.raw("\x0f")
        .text(QStringLiteral("01/02/2026  Conta de luz"))
        .text(QStringLiteral("02/02/2026  Aluguel"))
        .line(QString())
        .raw("\x0f")
        .line(QStringLiteral("O SEGREDO DE GASTAR MENOS E PESQUISAR! !"));

    QVERIFY(ReceiptListing(m_test->context(), nullptr).print(listing, QStringLiteral("SAIDAS")));
    QCOMPARE(m_test->printer().jobs().size(), 1);
    const CapturePrinter::Job& job = m_test->printer().jobs().first();
    QCOMPARE(job.printer, QStringLiteral("Termica"));
    QCOMPARE(job.title, QStringLiteral("SAIDAS"));
    // The literal is split after the first \x0f because a hex escape takes in the hex digits that
    // follow it: "\x0f01" would be read as a single escape. No page command comes before that
    // byte, although the row names the Epson.
    QCOMPARE(job.bytes(), QByteArray("\x0f"
                                     "01/02/2026  Conta de luz02/02/2026  Aluguel\r\n\x0f"
                                     "O SEGREDO DE GASTAR MENOS E PESQUISAR! !\r\n"));
    QVERIFY(m_test->messages().shown().isEmpty());
}

void TestReceiptPrinting::salvarFollowsTheEditingOfTheRow() {
    // The window opens on an empty table, so at first there is nothing to save.
    TFPortaImpressora window(m_test->context());
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Porta da Impressora"));
    QPushButton* save = childWidget<QPushButton>(window, "BtSalvar");
    QCOMPARE(save->text(), QStringLiteral("Salvar"));
    QCOMPARE(childWidget<QPushButton>(window, "BtTestar")->text(), QStringLiteral("Testar Agora!"));
    QCOMPARE(childWidget<QPushButton>(window, "BtSair")->text(), QStringLiteral("Sair"));
    QCOMPARE(window.findChild<QGroupBox*>(QStringLiteral("RgDaruma"))->title(),
             QStringLiteral("Modelo de Sua Impressora é: "));
    QVERIFY(!save->isEnabled());
    // The keyboard goes through the choices in reading order, then to the buttons.
    QWidget* first = window.findChild<QRadioButton*>(QStringLiteral("RgPorta_S"));
    // The chain is checked at its joints: from the first choice to its neighbour, from the last
    // choice to Salvar and from there to Testar.
    QCOMPARE(first->nextInFocusChain()->objectName(), QStringLiteral("RgPorta_N"));
    QCOMPARE(window.findChild<QRadioButton*>(QStringLiteral("RgPaginaCodigo_windows-1252"))
                 ->nextInFocusChain(),
             save);
    QCOMPARE(save->nextInFocusChain()->objectName(), QStringLiteral("BtTestar"));
    // An empty table: nothing chosen yet, nothing checked (the code page shows its default).
    for (auto* option : window.findChildren<QRadioButton*>())
        QCOMPARE(option->isChecked(),
                 option->objectName() == QLatin1String("RgPaginaCodigo_windows-1252"));

    auto* epson = window.findChild<QRadioButton*>(QStringLiteral("RgDaruma_E"));
    QCOMPARE(epson->text(), QStringLiteral("Epson-TM20"));
    choose(window, "RgDaruma_E");
    QVERIFY(epson->isChecked());
    QVERIFY(save->isEnabled());
    choose(window, "RgPorta_S");
    QVERIFY(save->isEnabled());

    // One click stores both pending choices; with nothing left pending the button goes back to
    // disabled.
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!save->isEnabled());
    const ReceiptPrinterSettings::Row row = ReceiptPrinterSettings(m_test->db()).read();
    QCOMPARE(row.porta, QStringLiteral("S"));
    QCOMPARE(row.daruma, QStringLiteral("E"));
    // Imprimir was never chosen, and saving the other two must not fill in a value for it.
    QCOMPARE(row.imprimir, QString());

    // A page choice alone has to enable Salvar as well, though it is stored in the settings and
    // not in the row.
    choose(window, "RgPaginaCodigo_IBM850");
    QVERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(m_test->settings().text(Settings::PrinterCodePage), QStringLiteral("IBM850"));

    QTest::mouseClick(childWidget<QPushButton>(window, "BtSair"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void TestReceiptPrinting::theWindowShowsWhenThePrinterCannotBeToldThePage() {
    storeRow(QStringLiteral("S"), QStringLiteral("D"));
    TFPortaImpressora window(m_test->context());
    // The checks below need this: isVisible() is false for the children of a window that isn't
    // shown, so the notice could never count as visible.
    window.show();
    auto* notice = window.findChild<QLabel*>(QStringLiteral("LbAvisoPaginaCodigo"));
    QVERIFY(notice);
    QVERIFY(!notice->isVisible());
    choose(window, "RgPaginaCodigo_ISO-8859-1");
    QVERIFY(!notice->isVisible()); // the Daruma keeps the page it is set to
    // The page was picked before the model, so the notice has to react to a change of model as
    // well as to a change of page.
    choose(window, "RgDaruma_E");
    QVERIFY(notice->isVisible());
    QVERIFY(notice->text().startsWith(
        QStringLiteral("A impressora Epson-TM20 não tem a página de código ISO-8859-1")));
    choose(window, "RgPaginaCodigo_IBM850");
    QVERIFY(!notice->isVisible());
}

void TestReceiptPrinting::theMenuCommandOpensTheSettingsWindow() {
    CommandWindows windows;
    registerPrinterWindows(windows);
    // The unique_ptr owns the window, so it is destroyed when the test returns, before cleanup()
    // drops the context it was given.
    const std::unique_ptr<QDialog> window =
        windows.create(MainCommand::ImpressoraNaoFiscal, m_test->context(), LoggedUser{});
    // The cast gives null for a missing window as well as for one of another class, so this one
    // check covers both.
    QVERIFY(qobject_cast<TFPortaImpressora*>(window.get()));
}

// Widgets need a QApplication, which this main creates; the guiless variant would not be enough
// for the windows and mouse clicks used here.
QTEST_MAIN(TestReceiptPrinting)
#include "tst_receiptprinting.moc"
