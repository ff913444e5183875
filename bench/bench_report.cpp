// Renders the receivables list of a large shop (100,000 rows, about 2,000 A4 pages) and writes
// it to PDF, reading the rows through a real cursor. Usage: bench_report [folder] [pdf]
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include "common/systemclock.h"
#include "data/cursor.h"
#include "data/database.h"
#include "reporting/pdfexporter.h"
#include "reporting/renderedreport.h"
#include "reporting/reportdefinition.h"
#include "reporting/reportrenderer.h"
#include "support/benchclock.h"
#include "support/benchdatabase.h"

// Builds the report definition once and renders it again for each measurement. The first pass is
// timed in two parts and gives the peak memory; the later passes give the median for both parts
// together.
int main(int argc, char* argv[]) {
    // Fonts need a GUI application; without a display, draw off screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable has to be set
    // before it.
    QGuiApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv);
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("balcora-bench.pdf"));
    const auto db = openBenchDatabase(folder);
    SystemClock clock;

    Cursor receivables(*db);
    // Set before the open, so the rows reach the report in order of due date.
    receivables.setIndexName(QStringLiteral("BydataVenc"));
    receivables.open(QStringLiteral("tbreceber"));

    ReportDefinition report;
    report.setTitle(QStringLiteral("Contas a Receber"));
    // A4 is 210 mm wide, so margins of 10 leave 190. The last column fills that exactly: 164 + 26
    // = 190.
    report.setPage(PageSetup::a4(QPageLayout::Portrait).withMargins(10));
    // The report is given the cursor's address and reads from it at each render, so the cursor
    // must stay open until the last pass.
    report.setSource(&receivables);
    report.titleBand(12).text(QStringLiteral("Contas a Receber"), {0, 0, 0, 8}).setFontSize(14);
    auto& header = report.columnHeader(6);
    // These positions and widths are repeated in the detail fields below; change both together or
    // the titles no longer stand over their columns.
    header.text(QStringLiteral("Código"), {0, 0, 18, 5}).setBold();
    header.text(QStringLiteral("Nome"), {20, 0, 70, 5}).setBold();
    header.text(QStringLiteral("Emissão"), {92, 0, 22, 5}).setBold();
    header.text(QStringLiteral("Vencimento"), {116, 0, 22, 5}).setBold();
    header.text(QStringLiteral("Pagamento"), {140, 0, 22, 5}).setBold();
    header.text(QStringLiteral("Valor"), {164, 0, 26, 5}).setBold().setAlignment(Qt::AlignRight);
    // The height of a row sets the page count. A4 is 297 high; less 20 of margins, 6 of header and
    // 6 of footer, 265 remain, which is 50 rows of 5.3. So 100,000 rows take about 2,000 pages.
    auto& line = report.detail(5.3);
    line.field(QStringLiteral("Codigo"), {0, 0, 18, 5});
    line.field(QStringLiteral("Nome"), {20, 0, 70, 5});
    line.field(QStringLiteral("DataEmissao"), {92, 0, 22, 5});
    line.field(QStringLiteral("DataVencimento"), {116, 0, 22, 5});
    line.field(QStringLiteral("DataPagamento"), {140, 0, 22, 5});
    line.field(QStringLiteral("Valordocumento"), {164, 0, 26, 5}).setAlignment(Qt::AlignRight);
    // The total starts at 130 and is 60 wide, so it ends at 190, in line with the right edge of
    // the values above it.
    report.summary(8)
        .sum(QStringLiteral("Valordocumento"), {130, 1, 60, 5})
        .setMask(QStringLiteral("R$ #,##0.00"))
        .setAlignment(Qt::AlignRight);
    report.pageFooter(6).system(SystemData::PageNumber, {0, 0, 0, 5});

    // One pass first, so that the peak memory is that of one report.
    QElapsedTimer timer;
    timer.start();
    RenderedReport rendered = ReportRenderer::render(report, clock);
    const double firstRenderMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    PdfExporter::write(rendered, pdf);
    const double firstPdfMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Read before the repeated passes, because a peak never goes down and would include theirs.
    const double peak = BenchClock::peakMemoryMiB();
    // Kept now, since the next line empties the report.
    const int pages = rendered.pageCount();
    // Frees the pages of the first pass, so they are not held in memory beside those of each
    // repeat.
    rendered = {};

    const double renderMs = BenchClock::medianMs(3, [&] {
        // Lives only inside the timed block, so each pass frees its pages before the next one
        // begins.
        const RenderedReport again = ReportRenderer::render(report, clock);
        PdfExporter::write(again, pdf);
    });
    BenchClock::report(QStringLiteral("páginas"), pages, QString());
    BenchClock::report(QStringLiteral("primeira vez: montar as páginas (cursor, 100.000 linhas)"),
                       firstRenderMs, QStringLiteral("ms"));
    BenchClock::report(QStringLiteral("primeira vez: gravar o PDF"), firstPdfMs,
                       QStringLiteral("ms"));
    BenchClock::report(QStringLiteral("montar e gravar o PDF (mediana de 3)"), renderMs,
                       QStringLiteral("ms"), QStringLiteral("< 10 s"));
    BenchClock::report(QStringLiteral("pico de memória (uma passada)"), peak, QStringLiteral("MiB"),
                       QStringLiteral("< 200 MB"));
    return 0;
}
