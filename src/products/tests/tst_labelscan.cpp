/*
 * Proves that printed barcodes can be read by rendering a report to PDF, turning the pages into
 * images and running a decoder on each symbol. The external programs pdftoppm and zbarimg do the
 * last two steps, and without them the whole test is skipped. All tests go through decode, which
 * takes a report definition and returns one string per printed symbol; the tests only prepare the
 * report and compare the codes.
 */
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "products/core/barcodesheet.h"
#include "products/core/labels.h"
#include "reporting/pdfexporter.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

// Printed barcodes must scan: the pages are written to PDF, rasterised at a printer's
// resolution and read back by an ordinary barcode decoder.
class TestLabelScan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sheetScans();
    void labelsScan_data();
    void labelsScan();

private:
    QStringList decode(const ReportDefinition& report);

    FixedClock m_clock;
};

// A skip in initTestCase skips all the tests of the class, so machines without the tools report a
// skip and not a failure.
void TestLabelScan::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("zbarimg (zbar-tools) or pdftoppm (poppler-utils) is not installed");
}

// Every symbol printed on the pages, each read on its own: a decoder reports identical
// symbols of one image only once.
QStringList TestLabelScan::decode(const ReportDefinition& report) {
    // Removed with its contents when the function returns, so the PDF and all images last for one
    // call only.
    QTemporaryDir dir;
    const RenderedReport rendered = ReportRenderer::render(report, m_clock);
    const QString pdf = dir.filePath(QStringLiteral("etiquetas.pdf"));
    PdfExporter::write(rendered, pdf);
    constexpr int Dpi = 300;
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), pdf,
                  dir.filePath(QStringLiteral("pagina"))});
    // Trouble comes back as a one-element list with a text in place of codes, so the comparison in
    // the calling test fails and shows the reason.
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return {QStringLiteral("pdftoppm failed")};
    // The page number is part of each file name, so sorting by name puts the images in page order,
    // and the loop below can pair image p with rendered page p.
    const QStringList pages =
        QDir(dir.path()).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name);
    if (pages.size() != rendered.pageCount())
        return {QStringLiteral("page count differs")};

    // At 300 dots per inch, one millimetre is 300 / 25.4, or about 11.8 pixels.
    const double pixelsPerMm = Dpi / 25.4;
    QStringList cells;
    for (int p = 0; p < rendered.pageCount(); ++p) {
        const QImage page(dir.filePath(pages.at(p)));
        for (const RenderedPage::Primitive& primitive : rendered.pages[p].primitives) {
            const auto* barcode = std::get_if<RenderedPage::Barcode>(&primitive);
            if (!barcode)
                continue;
            const QSizeF size = rendered.barcodes[barcode->symbol].size;
            // One extra millimetre on each side, about 12 pixels, keeps rounding to whole pixels
            // from clipping the symbol or its quiet zones.
            const QRectF mm = QRectF(barcode->origin(), size).adjusted(-1, -1, 1, 1);
            const QRect pixels(QPointF(mm.topLeft() * pixelsPerMm).toPoint(),
                               QPointF(mm.bottomRight() * pixelsPerMm).toPoint());
            // The number of cells so far serves as the file number; it runs on across pages, so no
            // image overwrites another.
            const QString cell = dir.filePath(QStringLiteral("simbolo%1.png").arg(cells.size()));
            page.copy(pixels).save(cell);
            cells << cell;
        }
    }
    QStringList codes;
    for (const QString& cell : cells) {
        QProcess scan;
        // Raw output holds the bare data without the name of the symbology, so the result shows
        // what was read but not which kind of barcode it was.
        scan.start(QStringLiteral("zbarimg"),
                   {QStringLiteral("--quiet"), QStringLiteral("--raw"), cell});
        scan.waitForFinished(60000);
        // A symbol that cannot be read adds an empty string, so the list keeps one entry per
        // symbol and the comparison shows the gap.
        codes << QString::fromLatin1(scan.readAllStandardOutput()).trimmed();
    }
    return codes;
}

void TestLabelScan::sheetScans() {
    const BarcodeSheet sheet(QStringLiteral("7891234567895"));
    const QStringList codes = decode(sheet.definition());
    // Both counts together require that each copy was read and gave the right code; the second
    // alone would let extra, wrong readings pass.
    QCOMPARE(codes.size(), BarcodeSheet::Copies);
    QCOMPARE(codes.count(QStringLiteral("7891234567895")), BarcodeSheet::Copies);
}

void TestLabelScan::labelsScan_data() {
    QTest::addColumn<LabelReport::Layout>("layout");
    QTest::newRow("Padrão") << LabelReport::Layout::Padrao;
    QTest::newRow("Gôndola") << LabelReport::Layout::Gondola;
}

void TestLabelScan::labelsScan() {
    QFETCH(LabelReport::Layout, layout);
    // Declared before the labels and the report, so the database is destroyed last, after the
    // objects built on it.
    TestDatabase test;
    Builders builders(test.db());
    builders.product(7891234567895.0, {{QStringLiteral("Descricao"), QStringLiteral("CANETA AZUL")},
                                       {QStringLiteral("Unidade"), QStringLiteral("CX")},
                                       {QStringLiteral("Valor"), 2.75}});
    // Not an EAN-13: printed in the fallback symbology, and it must still scan.
    builders.product(123.0, {{QStringLiteral("Descricao"), QStringLiteral("SERVIÇO DE TROCA")},
                             {QStringLiteral("Valor"), 1234.5}});
    Labels labels(test.db());
    const std::unique_ptr<LabelReport> report = labels.report(layout);
    QStringList codes = decode(report->definition());
    // Sorted so that the order of labels on the page does not matter here; only the set of codes
    // that scan does.
    codes.sort();
    QCOMPARE(codes,
             (QStringList{QStringLiteral("0000000000123"), QStringLiteral("7891234567895")}));
}

QTEST_MAIN(TestLabelScan)
#include "tst_labelscan.moc"
