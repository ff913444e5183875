/*
 * Checks how a PIX charge reaches paper, on receipt printers and on report pages. For receipts
 * PixReceipt::append adds to a ReceiptDocument either printer commands that draw the symbol or
 * plain text to copy, depending on the model letter, and the bytes are compared exactly. For pages
 * PixReportBlock puts symbol and caption into a report band; the report is rendered, exported to
 * PDF, turned into an image and scanned, and the scanned text goes through the payload parser. The
 * three tests share one sample charge, of which only the key varies.
 */
#include <QTemporaryDir>
#include <QTest>

#include "pix/core/pixcharge.h"
#include "pix/core/pixpayload.h"
#include "pix/core/pixreceipt.h"
#include "pix/core/pixreportblock.h"
#include "platform/receiptdocument.h"
#include "reporting/pdfexporter.h"
#include "reporting/renderedreport.h"
#include "reporting/reportdefinition.h"
#include "reporting/reportrenderer.h"
#include "support/fixedclock.h"
#include "support/symbolscanner.h"

namespace {

// The result of make is dereferenced unchecked, so the key passed in must be one that make
// accepts.
PixCharge charge(const QString& key = QStringLiteral("52998224725")) {
    return *PixCharge::make(key, QStringLiteral("Loja do João"), QStringLiteral("Campinas"),
                            QStringLiteral("VENDA000123"), 12.34);
}

QByteArray crlf(const QByteArray& line) {
    return line + "\r\n";
}

} // namespace

class TestPixPrintouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escPosPrinterDrawsTheSymbol_data();
    void escPosPrinterDrawsTheSymbol();
    void otherPrintersGetTheText_data();
    void otherPrintersGetTheText();
    void pageBlockScansAndReadsItsCaption_data();
    void pageBlockScansAndReadsItsCaption();
};

// These two model letters get the symbol commands; D and B, further down, get text.
void TestPixPrintouts::escPosPrinterDrawsTheSymbol_data() {
    QTest::addColumn<QString>("model");
    QTest::newRow("Epson") << QStringLiteral("E");
    QTest::newRow("Outras") << QStringLiteral("N");
}

void TestPixPrintouts::escPosPrinterDrawsTheSymbol() {
    QFETCH(QString, model);
    ReceiptDocument coupon;
    coupon.line(QStringLiteral("         AGRADECEMOS A PREFERENCIA !    "));
    PixReceipt::append(coupon, charge(), model);

    const QByteArray payload =
        "00020126330014br.gov.bcb.pix011152998224725520400005303986540512.345802BR5912LOJA DO "
        "JOAO6008CAMPINAS62150511VENDA0001236304AC92";
    // The length byte 0x83 in the store command below holds only for a payload of this size. A
    // change to the sample charge has to be carried into the payload, this count and that byte.
    QCOMPARE(payload.size(), 128);
    QByteArray expected = crlf("         AGRADECEMOS A PREFERENCIA !    ");
    expected += crlf(QByteArray(40, '-'));
    // The explicit lengths matter: several of these commands contain a zero byte, at which a plain
    // C string would end. This one centres what follows, and the last command of the block returns
    // to the left margin.
    expected += QByteArray("\x1b\x61\x01", 3);
    // In the commands beginning 1d 28 6b the two bytes after the prefix count what follows, low
    // byte first: 04 00 here for four bytes, 03 00 in the next two for three.
    expected += QByteArray("\x1d\x28\x6b\x04\x00\x31\x41\x32\x00", 9);
    expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x43\x06", 8);
    expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x45\x31", 8);
    // 128 bytes of data and three of cn fn m.
    expected += QByteArray("\x1d\x28\x6b\x83\x00\x31\x50\x30", 8) + payload;
    // Printing comes last because it draws the data stored by the command before it, with the
    // settings made ahead of that.
    expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x51\x30", 8);
    expected += crlf("");
    expected += crlf("Pague com PIX");
    expected += crlf("R$ 12,34");
    expected += crlf("Chave: 52998224725");
    expected += QByteArray("\x1b\x61\x00", 3);
    QCOMPARE(coupon.bytes(), expected);
    // Each command is a write of its own, each under the channel's 256 bytes.
    for (const QByteArray& chunk : coupon.chunks())
        QVERIFY(chunk.size() <= 256);
}

void TestPixPrintouts::otherPrintersGetTheText_data() {
    QTest::addColumn<QString>("model");
    QTest::newRow("Daruma") << QStringLiteral("D");
    QTest::newRow("Bematech") << QStringLiteral("B");
}

void TestPixPrintouts::otherPrintersGetTheText() {
    QFETCH(QString, model);
    ReceiptDocument coupon;
    PixReceipt::append(coupon, charge(), model);
    // The payload is broken every 40 characters wherever that falls, even inside LOJA, and its
    // spaces are kept: the pieces joined must give the payload again. 128 characters make three
    // full lines and one of eight.
    const QByteArray expected = crlf(QByteArray(40, '-')) + crlf("Pague com PIX") +
                                crlf("R$ 12,34") + crlf("Chave: 52998224725") +
                                crlf("PIX Copia e Cola:") +
                                crlf("00020126330014br.gov.bcb.pix011152998224") +
                                crlf("725520400005303986540512.345802BR5912LOJ") +
                                crlf("A DO JOAO6008CAMPINAS62150511VENDA000123") + crlf("6304AC92");
    QCOMPARE(coupon.bytes(), expected);
    // Neither of the bytes that begin a printer command, ESC and GS, may reach these models.
    for (const QByteArray& byte : {QByteArray("\x1b"), QByteArray("\x1d")})
        QVERIFY(!coupon.bytes().contains(byte));
}

void TestPixPrintouts::pageBlockScansAndReadsItsCaption_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("side");
    QTest::newRow("a CPF key in 30 mm") << QStringLiteral("52998224725") << 30.0;
    // A key of 77 characters brings the account field to 18 + 4 + 77 = 99, the most that a
    // two-digit length can state. The denser symbol is tested on a larger side.
    QTest::newRow("the longest e-mail key in 32 mm")
        << QString(QString(65, QLatin1Char('a')) + QStringLiteral("@example.com")) << 32.0;
}

void TestPixPrintouts::pageBlockScansAndReadsItsCaption() {
    // The scan relies on tools outside the program. Where one is absent the row is skipped, not
    // failed.
    const QString missing = SymbolScanner::missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" not installed")));
    QFETCH(QString, key);
    QFETCH(double, side);
    const PixCharge asked = charge(key);

    ReportDefinition report;
    report.setPage(PageSetup::custom(77.5, 118.8));
    auto& band = report.titleBand(80);
    const double height = PixReportBlock::add(band, {2, 5}, 73.5, side, asked);
    // The height returned by add must be the one known from the side alone, so a layout can
    // reserve the room beforehand.
    QCOMPARE(height, PixReportBlock::height(side));
    FixedClock clock;
    const RenderedReport rendered = ReportRenderer::render(report, clock);
    QCOMPARE(rendered.pageCount(), 1);

    // The caption stands under the symbol, inside the block.
    const RenderedPage& page = rendered.pages.at(0);
    const RenderedPage::Text* heading = page.findText(QStringLiteral("Pague com PIX"));
    const RenderedPage::Text* amount = page.findText(QStringLiteral("R$ 12,34"));
    QVERIFY(heading && amount);
    // The block starts at 5 and the symbol is side high, so the heading begins right where the
    // symbol ends.
    QCOMPARE(heading->y, float(5 + side));
    QVERIFY(amount->y > heading->y);
    QString keyText;
    double lowest = 0;
    for (const RenderedPage::Text* text : page.texts()) {
        // A long key is wrapped over several texts, so all that stands below the amount is joined
        // in page order. The lowest edge is kept to prove that the last line is still inside the
        // block.
        if (text->y > amount->y) {
            keyText += text->text;
            lowest = std::max(lowest, double(text->y + text->height));
        }
    }
    // Spaces are removed because the caption has one after the colon and wrapping may leave
    // others.
    QCOMPARE(keyText.remove(u' '), QStringLiteral("Chave:") + key);
    // The small allowance absorbs the rounding of float coordinates.
    QVERIFY(lowest <= 5 + height + 1e-3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pix.pdf"));
    PdfExporter::write(rendered, pdf);
    const QList<QImage> pages = SymbolScanner::rasterise(pdf, 300);
    QCOMPARE(pages.size(), 1);
    const QStringList codes = SymbolScanner::read(pages.at(0));
    // Comparing with a list of one also proves that the page carries no second code.
    QCOMPARE(codes, QStringList{asked.payload()});
    const PixPayload::Reading reading = PixPayload::parse(codes.at(0));
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    QCOMPARE(reading.charge.key, key);
    QCOMPARE(*reading.charge.amount, 12.34);
}

// Rendering and PDF export run here, so the test gets a GUI application, where the other PIX tests
// make do with the guiless main.
QTEST_MAIN(TestPixPrintouts)
#include "tst_pixprintouts.moc"
