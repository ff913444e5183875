/*
 * Checks QR codes on three levels: the geometry of the encoded symbol in millimetres, the picture
 * in pixels, and the symbols a rendered report places for fixed texts and for fields. Two tests
 * scan the result back, one from the picture and one from a PDF page, and are skipped when the
 * scanner reports something missing. The others need only the encoder and the renderer.
 */
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "reporting/pdfexporter.h"
#include "reporting/qrencoder.h"
#include "reporting/recordlist.h"
#include "reporting/renderedreport.h"
#include "reporting/reportdefinition.h"
#include "reporting/reportrenderer.h"
#include "support/fixedclock.h"
#include "support/symbolscanner.h"

namespace {

// A payment request as long as the ones the shop prints, with a dot, an at sign and stars.
const QString Long = QStringLiteral(
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865406"
    "1234.565802BR5913FULANO DE TAL6008BRASILIA62150511VENDA0001236304ABCD");

} // namespace

class TestQrEncoder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot once for each row added by the slot of the same name ending in _data.
    void symbolIsASquareWithItsQuietZone_data();
    void symbolIsASquareWithItsQuietZone();
    void nothingToEncode_data();
    void nothingToEncode();
    void pictureScans_data();
    void pictureScans();
    void reportItemScansFromThePdf();
    void reportItemIsCentredInItsBox();
    void fieldItemDrawsEachRowsSymbol();
};

void TestQrEncoder::symbolIsASquareWithItsQuietZone_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("side");
    QTest::newRow("a short text in 20 mm") << QStringLiteral("PIX") << 20.0;
    QTest::newRow("a payment request in 32 mm") << Long << 32.0;
}

void TestQrEncoder::symbolIsASquareWithItsQuietZone() {
    QFETCH(QString, text);
    QFETCH(double, side);
    const std::optional<BarcodeSymbol> symbol = QrEncoder::encode(text, side);
    QVERIFY(symbol);
    QCOMPARE(symbol->symbology, BarcodeSymbol::Symbology::QrCode);
    QCOMPARE(symbol->code, text);
    QCOMPARE(symbol->size, QSizeF(side, side));
    QVERIFY(symbol->digits.empty());
    // Versions have 21 + 4k modules a side; the quiet zone adds four on each side.
    const double modules = side / symbol->moduleWidth;
    // The side must be a whole number of modules; the tolerance absorbs the rounding of the
    // division.
    QVERIFY2(std::abs(modules - std::round(modules)) < 1e-6, qPrintable(QString::number(modules)));
    // A side of 29 modules leaves 21 without the two quiet zones, which is the smallest version;
    // 33 leaves 25, the next one.
    const int whole = static_cast<int>(std::lround(modules)) - 2 * QrEncoder::QuietModules;
    QVERIFY2(whole >= 21 && (whole - 21) % 4 == 0, qPrintable(QString::number(whole)));
    const double quiet = QrEncoder::QuietModules * symbol->moduleWidth;
    const QRectF inner(quiet, quiet, side - 2 * quiet, side - 2 * quiet);
    QVERIFY(!symbol->bars.empty());
    // Starts as a null rectangle, which a union ignores, so it grows from the first bar to the
    // bounding box of all bars.
    QRectF covered;
    for (const QRectF& bar : symbol->bars) {
        // No bar may reach into the quiet zone; the tolerance only forgives rounding.
        QVERIFY2(inner.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(bar),
                 qPrintable(QStringLiteral("%1,%2").arg(bar.x()).arg(bar.y())));
        covered |= bar;
    }
    // The finder patterns reach the corners of the inner square.
    QVERIFY(std::abs(covered.left() - inner.left()) < 1e-6);
    QVERIFY(std::abs(covered.top() - inner.top()) < 1e-6);
    QVERIFY(std::abs(covered.right() - inner.right()) < 1e-6);
    QVERIFY(std::abs(covered.bottom() - inner.bottom()) < 1e-6);
}

void TestQrEncoder::nothingToEncode_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // Even in its densest mode, digits only, the largest version stops at 7089 characters.
    QTest::newRow("longer than the largest version holds") << QString(8000, QLatin1Char('x'));
}

// A text that cannot be encoded gives no symbol, a null picture and an item that draws nothing,
// rather than an error.
void TestQrEncoder::nothingToEncode() {
    QFETCH(QString, text);
    QVERIFY(!QrEncoder::encode(text, 30));
    QVERIFY(QrEncoder::image(text, 4).isNull());

    ReportDefinition report;
    // A report without a source prints its detail band once, so the item is reached and it is the
    // item that leaves the page empty.
    report.detail(40).qrCode(text, {0, 0, 30, 30});
    FixedClock clock;
    const RenderedReport rendered = ReportRenderer::render(report, clock);
    QVERIFY(rendered.barcodes.empty());
    QVERIFY(rendered.pages.at(0).primitives.empty());
}

void TestQrEncoder::pictureScans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::newRow("a payment request, 3 pixels a module") << Long << 3;
    QTest::newRow("a payment request, 6 pixels a module") << Long << 6;
    QTest::newRow("a short text") << QStringLiteral("VENDA000123") << 4;
}

void TestQrEncoder::pictureScans() {
    const QString missing = SymbolScanner::missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" not installed")));
    QFETCH(QString, text);
    QFETCH(int, pixels);
    const QImage picture = QrEncoder::image(text, pixels);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.width(), picture.height());
    // Each module must be a full square of pixels; a width that is no multiple of it would mean
    // scaled or cut modules.
    QCOMPARE(picture.width() % pixels, 0);
    // The quiet zone is white.
    for (int i = 0; i < QrEncoder::QuietModules * pixels; ++i) {
        // Walks in from the left edge along the middle row and from the top edge down the middle
        // column. At 3 pixels a module and four quiet modules that is 12 pixels each way.
        QCOMPARE(picture.pixelColor(i, picture.height() / 2), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(picture.width() / 2, i), QColor(Qt::white));
    }
    // Compares the whole list, so a second symbol found in the picture fails as well.
    QCOMPARE(SymbolScanner::read(picture), QStringList{text});
}

void TestQrEncoder::reportItemScansFromThePdf() {
    const QString missing = SymbolScanner::missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" not installed")));
    ReportDefinition report;
    report.setPage(PageSetup::custom(77.5, 118.8));
    auto& band = report.titleBand(60);
    // An ordinary text next to the symbol, which the scan must not be disturbed by.
    band.text(QStringLiteral("Pague com PIX"), {2, 2, 60, 5});
    band.qrCode(Long, {20, 10, 32, 32});
    FixedClock clock;
    const RenderedReport rendered = ReportRenderer::render(report, clock);
    QCOMPARE(rendered.barcodes.size(), size_t(1));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("qr.pdf"));
    // Goes through the exporter, so the scan reads what the PDF page shows and not the symbol held
    // in memory.
    PdfExporter::write(rendered, pdf);
    const QList<QImage> pages = SymbolScanner::rasterise(pdf, 200);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(SymbolScanner::read(pages.at(0)), QStringList{Long});
}

void TestQrEncoder::reportItemIsCentredInItsBox() {
    ReportDefinition report;
    report.setPage(PageSetup::custom(100, 100));
    // The box is wider than high, so its height of 30 mm limits the square. The 30 mm left over in
    // the width are halved: the symbol starts at 10 + 15 = 25 mm across and stays at 5 mm down.
    report.titleBand(50).qrCode(Long, {10, 5, 60, 30});
    FixedClock clock;
    const RenderedReport rendered = ReportRenderer::render(report, clock);
    QCOMPARE(rendered.barcodes.size(), size_t(1));
    const auto& primitives = rendered.pages.at(0).primitives;
    QCOMPARE(primitives.size(), size_t(1));
    const auto* placed = std::get_if<RenderedPage::Barcode>(&primitives.front());
    QVERIFY(placed);
    const BarcodeSymbol& symbol = rendered.barcodes.front();
    QCOMPARE(symbol.size, QSizeF(30, 30));
    // Placed primitives are in page coordinates; taking off the corner of the printable area gives
    // those of the band, as the title starts there.
    const QPointF origin = placed->origin() - rendered.page.printableRect().topLeft();
    QCOMPARE(origin.x(), 25.0);
    QCOMPARE(origin.y(), 5.0);
}

void TestQrEncoder::fieldItemDrawsEachRowsSymbol() {
    RecordList rows({QStringLiteral("Codigo")});
    // The middle row is empty on purpose: it must draw no symbol but still take up its band.
    rows.append({QStringLiteral("PARCELA 1")}).append({QString()}).append({Long});
    ReportDefinition report;
    // Three bands of 40 mm need 120 mm, so all rows fit on one page and the positions can be
    // compared directly.
    report.setPage(PageSetup::custom(100, 200));
    report.setSource(&rows);
    report.detail(40).qrCodeField(QStringLiteral("Codigo"), {0, 5, 30, 30});
    FixedClock clock;
    const RenderedReport rendered = ReportRenderer::render(report, clock);
    QCOMPARE(rendered.pageCount(), 1);
    // Each row draws what its field holds, 40 mm below the one before; an empty one draws none.
    QStringList drawn;
    QList<double> tops;
    for (const RenderedPage::Primitive& primitive : rendered.pages.at(0).primitives) {
        const auto* placed = std::get_if<RenderedPage::Barcode>(&primitive);
        QVERIFY(placed);
        // A placed barcode holds only an index into the report's list of symbols, where its text
        // is found.
        drawn << rendered.barcodes.at(size_t(placed->symbol)).code;
        tops << placed->y - rendered.page.printableRect().top();
    }
    QCOMPARE(drawn, (QStringList{QStringLiteral("PARCELA 1"), Long}));
    // The first row gives 0 + 5 and the third 80 + 5. A 45 in second place would mean that the
    // empty row had been left out.
    QCOMPARE(tops, (QList<double>{5, 85}));
}

// Supplies main() with the application object, which the renderer needs to measure fonts. The moc
// output is included below because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestQrEncoder)
#include "tst_qrencoder.moc"
