/*
 * Drives the ReportPreview dialog, largely by key presses, and checks its widgets and the files it
 * produces. Most previews get a report from threePages(), built on the rows that init() refills,
 * and a RecordingMessages object that is told beforehand which prompts to expect.
 * PdfPrinterChooser takes the place of the print dialog and sends the job to a PDF. Tests that
 * send keys must call shown() first, because the keys go to the widget that has focus. The last
 * two tests call ReportPreview::run() and use a timer to look for its window.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"
#include "reporting/reporterror.h"
#include "reporting/reportrenderer.h"
#include "reporting/ui/previewpageview.h"
#include "reporting/ui/printerchooser.h"
#include "reporting/ui/reportpreview.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"

namespace {

// Answers the print dialog by printing to a PDF file, with an optional page range.
class PdfPrinterChooser final : public PrinterChooser {
public:
    PdfPrinterChooser(QString path, int from = 0, int to = 0, bool accept = true)
        : m_path(std::move(path))
        , m_from(from)
        , m_to(to)
        , m_accept(accept) {}
    // The job name is read before anything is changed, so it is the one the caller had set. The
    // printer is set up even when m_accept is false, so a caller that printed in spite of the
    // refusal would leave a file for the test to find.
    bool choose(QPrinter& printer, int pageCount, QWidget*) override {
        ++calls;
        offeredPages = pageCount;
        jobName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        // Printer pages count from 1, so a from of 0 means no range and leaves the printer's
        // setting alone.
        if (m_from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(m_from, m_to);
        }
        return m_accept;
    }
    int calls = 0;
    int offeredPages = 0;
    QString jobName;

private:
    QString m_path;
    int m_from;
    int m_to;
    bool m_accept;
};

// Empty when pdfinfo is missing or prints nothing; callers then leave out the checks on its
// output.
QString pdfInfo(const QString& path) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        return {};
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Four bytes cover "%PDF", and a zip archive, hence an xlsx file, starts with "PK". Latin-1 turns
// each byte into one character. A file that cannot be opened gives an empty string, which fails
// the comparisons.
QString startOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.read(4)) : QString();
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void opensMaximisedWithTheRunTitle();
    void keysMoveBetweenPages_data();
    void keysMoveBetweenPages();
    void escapeCloses();
    void zoom();
    void savesPdfByDefault();
    void savesSpreadsheetWhenAsked();
    void saveErrorIsShown();
    void printsThroughThePrintDialog_data();
    void printsThroughThePrintDialog();
    void cancelledPrintDialogPrintsNothing();
    void runShowsTheReportModally();
    void runStopsBeforeAnyWindowWhenAPictureIsMissing();

private:
    RenderedReport threePages(const PageSetup& page = PageSetup::a4());
    ReportPreview* shown(ReportPreview& preview);

    FixedClock m_clock;
    // threePages() binds its fields to these two column names.
    RecordList m_rows{{QStringLiteral("Nome"), QStringLiteral("Valor")}};
    QTemporaryDir m_folder;
};

// Qt Test calls this before each test function and each data row, so every run starts with the
// same 120 rows.
void TestReportPreview::init() {
    m_rows.clear();
    for (int i = 1; i <= 120; ++i)
        m_rows.append({QStringLiteral("Cliente %1").arg(i), i * 2.5});
}

RenderedReport TestReportPreview::threePages(const PageSetup& page) {
    ReportDefinition report;
    report.setTitle(QStringLiteral("ORDEM 0042"));
    report.setPage(page);
    report.setSource(&m_rows);
    // Forty-five bands fill the bare paper height whatever the format, so 120 rows take three
    // pages as long as the margins leave room for at least 40. A band is 297 / 45 = 6.6 mm high on
    // A4 portrait and 2.64 mm on paper of 118.8 mm.
    auto& detail = report.detail(page.size().height() / 45);
    detail.field(QStringLiteral("Nome"), {0, 0, 40, 3}).setFontSize(6);
    detail.field(QStringLiteral("Valor"), {45, 0, 20, 3}).setFontSize(6);
    return ReportRenderer::render(report, m_clock);
}

// QVERIFY returns without a value and so cannot be used here; a null pointer passes the failure on
// to the caller's own QVERIFY. Without an active window focusWidget() would be null and key
// presses would have no target.
ReportPreview* TestReportPreview::shown(ReportPreview& preview) {
    preview.show();
    preview.activateWindow();
    if (!QTest::qWaitForWindowActive(&preview))
        return nullptr;
    return &preview;
}

void TestReportPreview::opensMaximisedWithTheRunTitle() {
    RecordingMessages messages;
    ReportPreview preview(threePages(), messages);

    // Checked without show(), so the constructor alone has to set the window state, title, label
    // and actions.
    QVERIFY(preview.windowState() & Qt::WindowMaximized);
    QVERIFY(preview.isModal());
    QCOMPARE(preview.windowTitle(), QStringLiteral("ORDEM 0042"));
    QCOMPARE(preview.zoomMode(), ReportPreview::Zoom::PageWidth);
    QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("labelPage"))->text(),
             QStringLiteral("Página 1 de 3"));
    QVERIFY(!preview.findChild<QAction*>(QStringLiteral("actionPriorPage"))->isEnabled());
    QVERIFY(preview.findChild<QAction*>(QStringLiteral("actionNextPage"))->isEnabled());
}

// Expected pages count from 0, so 2 is the last of the three. Down, down, up goes through 0, 1, 2
// and back to 1.
void TestReportPreview::keysMoveBetweenPages_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("page");

    QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 1;
    QTest::newRow("page down twice, then up")
        << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << 1;
    QTest::newRow("not past the last page")
        << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown} << 2;
    QTest::newRow("not before the first page") << QList<int>{Qt::Key_PageUp} << 0;
    QTest::newRow("end, then home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 2;
}

void TestReportPreview::keysMoveBetweenPages() {
    QFETCH(QList<int>, keys);
    QFETCH(int, page);

    RecordingMessages messages;
    ReportPreview preview(threePages(), messages);
    QVERIFY(shown(preview));
    // The focus widget is looked up again for each key, in case turning a page moves the focus.
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(preview.findChild<PreviewPageView*>()->page(), page);
    // The label counts from 1: page index 2 reads "Página 3 de 3".
    QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("labelPage"))->text(),
             QStringLiteral("Página %1 de 3").arg(page + 1));
    QCOMPARE(preview.findChild<QAction*>(QStringLiteral("actionNextPage"))->isEnabled(), page < 2);
    QVERIFY(preview.isVisible());
}

void TestReportPreview::escapeCloses() {
    RecordingMessages messages;
    ReportPreview preview(threePages(), messages);
    QVERIFY(shown(preview));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!preview.isVisible());
    QCOMPARE(preview.result(), int(QDialog::Rejected));
}

void TestReportPreview::zoom() {
    RecordingMessages messages;
    ReportPreview preview(threePages(), messages);
    // Leaves the maximised state the preview starts in. At this landscape size a portrait page
    // fitted to the width is taller than the view, which the checks below rely on.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1024, 768);
    QVERIFY(shown(preview));
    auto* view = preview.findChild<PreviewPageView*>();
    const QSize viewport = preview.findChild<QScrollArea*>()->viewport()->size();
    auto* zoomLabel = preview.findChild<QLabel*>(QStringLiteral("labelZoom"));

    // The page's width fills the view; a portrait page then runs below it.
    QVERIFY(qAbs(view->width() - viewport.width()) <= 2);
    QVERIFY(view->height() > viewport.height());
    QCOMPARE(zoomLabel->text(), QStringLiteral("%1%").arg(preview.zoomPercent()));

    preview.setZoomMode(ReportPreview::Zoom::WholePage);
    QVERIFY(view->height() <= viewport.height() + 1);
    // A page whose height does not fill the view must at least fit its width.
    QVERIFY(qAbs(view->height() - viewport.height()) <= 2 || view->width() <= viewport.width());

    preview.setZoomPercent(100);
    // Plus goes from 100 to 125; two presses of minus lead back to 100 and then to 80. The steps
    // differ in size, 25 above 100 and 20 below it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    QCOMPARE(preview.zoomPercent(), 125);
    QCOMPARE(zoomLabel->text(), QStringLiteral("125%"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
    QCOMPARE(preview.zoomPercent(), 80);
    // Pixel width of the paper alone, without the margin on either side. At 80 percent the 210 mm
    // of A4 take the room of 168 mm, with one pixel allowed for rounding.
    const double millimetres = view->width() - 2 * PreviewPageView::Margin;
    QVERIFY(qAbs(millimetres - 210 * view->pixelsPerMm() * 0.8) <= 1);
}

void TestReportPreview::savesPdfByDefault() {
    const QString path = m_folder.filePath(QStringLiteral("ordem"));
    RecordingMessages messages;
    // The answer has to be in place before Ctrl+S, because the file name is asked for during the
    // key press and the save is over when keyClick() returns.
    messages.expectFile(path);
    ReportPreview preview(threePages(), messages);
    QVERIFY(shown(preview));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    QVERIFY(messages.done());
    const QString dialog = messages.shown().constFirst().prompt.text;
    // The suggested name comes from the report title, and the PDF filter is listed first. The
    // answer itself has no extension, so the preview must add .pdf.
    QVERIFY2(dialog.contains(QStringLiteral("ORDEM 0042.pdf Documento PDF (*.pdf);;Planilha")),
             qPrintable(dialog));
    QCOMPARE(startOf(path + QStringLiteral(".pdf")), QStringLiteral("%PDF"));
    const QString info = pdfInfo(path + QStringLiteral(".pdf"));
    if (!info.isEmpty()) {
        QVERIFY(info.contains(QStringLiteral("Pages:           3")));
        QVERIFY(info.contains(QStringLiteral("ORDEM 0042")));
    }
}

void TestReportPreview::savesSpreadsheetWhenAsked() {
    const QString path = m_folder.filePath(QStringLiteral("clientes.xlsx"));
    RecordingMessages messages;
    messages.expectFile(path);
    ReportPreview preview(threePages(), messages);
    // Called directly, so the window needs neither showing nor focus. A name that already ends in
    // .xlsx must give a spreadsheet and gain no .pdf.
    preview.save();
    QVERIFY(messages.done());
    QCOMPARE(startOf(path).left(2), QStringLiteral("PK"));
    QVERIFY(!QFile::exists(path + QStringLiteral(".pdf")));
}

void TestReportPreview::saveErrorIsShown() {
    const QString path = m_folder.filePath(QStringLiteral("nao-existe/ordem.pdf"));
    RecordingMessages messages;
    // Two prompts are expected in this order: the file name, then the error with the full path in
    // the platform's separators. The folder "nao-existe" is never created, so the write cannot
    // succeed.
    messages.expectFile(path).expect(QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                                         .arg(QDir::toNativeSeparators(path)));
    ReportPreview preview(threePages(), messages);
    preview.save();
    QVERIFY2(messages.done(), qPrintable(messages.pending()));
}

void TestReportPreview::printsThroughThePrintDialog_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    QTest::newRow("all pages") << 0 << 0 << 3;
    QTest::newRow("pages 2 to 3") << 2 << 3 << 2;
}

void TestReportPreview::printsThroughThePrintDialog() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);

    const QString path = m_folder.filePath(QStringLiteral("impresso.pdf"));
    // Both data rows use this path; a PDF left by the first would let the second pass its file
    // check without printing.
    QFile::remove(path);
    // The preview gets only the address of the chooser, so the chooser is declared first and
    // destroyed last.
    PdfPrinterChooser chooser(path, from, to);
    RecordingMessages messages;
    ReportPreview preview(threePages(PageSetup::custom(77.5, 118.8)), messages, nullptr, &chooser);
    QVERIFY(shown(preview));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);

    QCOMPARE(chooser.calls, 1);
    // The dialog is offered all three pages even when only two of them are then chosen.
    QCOMPARE(chooser.offeredPages, 3);
    QCOMPARE(chooser.jobName, QStringLiteral("ORDEM 0042"));
    QCOMPARE(startOf(path), QStringLiteral("%PDF"));
    const QString info = pdfInfo(path);
    if (info.isEmpty())
        QSKIP("pdfinfo is not installed");
    QVERIFY2(info.contains(QStringLiteral("Pages:           %1").arg(pages)), qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("ORDEM 0042")));
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto match = size.match(info);
    QVERIFY(match.hasMatch());
    // Half a point is about 0.18 mm, so a limit of 0.2 mm allows for a page size rounded to whole
    // points.
    QVERIFY(qAbs(match.captured(1).toDouble() * 25.4 / 72 - 77.5) < 0.2);
    QVERIFY(qAbs(match.captured(2).toDouble() * 25.4 / 72 - 118.8) < 0.2);
}

void TestReportPreview::cancelledPrintDialogPrintsNothing() {
    const QString path = m_folder.filePath(QStringLiteral("cancelado.pdf"));
    PdfPrinterChooser chooser(path, 0, 0, false);
    RecordingMessages messages;
    ReportPreview preview(threePages(), messages, nullptr, &chooser);
    preview.print();
    QCOMPARE(chooser.calls, 1);
    // The chooser has already named this file as the output, so any printing after the refusal
    // would create it.
    QVERIFY(!QFile::exists(path));
}

void TestReportPreview::runShowsTheReportModally() {
    ReportDefinition report;
    report.setTitle(QStringLiteral("Cupom Não Fiscal"));
    report.setPage(PageSetup::custom(77.5, 118.8));
    report.detail(10).text(QStringLiteral("Linha"), {0, 0, 0, 5});
    RecordingMessages messages;

    bool wasModal = false;
    bool wasMaximised = false;
    QString title;
    int zoom = 0;
    // run() returns only after the window closes. The timer is started beforehand and fires inside
    // that event loop, copies what is to be checked while the window exists, and then rejects the
    // dialog so that run() can return.
    QTimer::singleShot(0, this, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        QVERIFY(preview);
        wasModal = preview->isModal() && preview->isVisible();
        wasMaximised = preview->windowState() & Qt::WindowMaximized;
        title = preview->windowTitle();
        zoom = preview->zoomPercent();
        preview->reject();
    });
    ReportPreview::run(report, m_clock, messages, nullptr, ReportPreview::Zoom::Percent, 100);

    QVERIFY(wasModal);
    QVERIFY(wasMaximised);
    QCOMPARE(title, QStringLiteral("Cupom Não Fiscal"));
    QCOMPARE(zoom, 100);
}

void TestReportPreview::runStopsBeforeAnyWindowWhenAPictureIsMissing() {
    ReportDefinition report;
    // No test creates logo.jpg, so the picture cannot be loaded.
    report.titleBand(30).picture(m_folder.filePath(QStringLiteral("logo.jpg")), {0, 0, 30, 30});
    RecordingMessages messages;
    bool windowShown = false;
    // If a window did open, this would fire in its event loop, note it and close it, so that the
    // test fails instead of hanging.
    QTimer::singleShot(0, this, [&] {
        if (auto* modal = QApplication::activeModalWidget()) {
            windowShown = true;
            modal->close();
        }
    });
    QVERIFY_THROWS_EXCEPTION(ReportError, ReportPreview::run(report, m_clock, messages));
    // When run() throws before any event loop starts, the timer is still waiting. It has to fire
    // here, while windowShown is in scope, both to look for a window left open and to keep it from
    // writing to a dead variable later.
    QCoreApplication::processEvents();
    QVERIFY(!windowShown);
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
