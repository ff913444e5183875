/*
 * Sets a PIX key, records or opens a sale and follows its payment code to the places that show it:
 * the coupon bytes, the A4 order, the graphic coupon and the till. Each test starts from a fresh
 * database that holds only the company row, so the key is written before any sale is read or any
 * till is opened. The printing tests build a finished sale directly, while the till tests add an
 * item and choose the payment as an operator would. Payloads are compared with literal text or
 * parsed back, and one test reads them from rasterised PDF pages.
 */
#include <QTemporaryDir>
#include <QTest>

#include "common/numberformat.h"
#include "common/settings.h"
#include "data/query.h"
#include "pix/core/pixpayload.h"
#include "pix/core/pixsettings.h"
#include "platform/receiptprintermodel.h"
#include "reporting/pdfexporter.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "sales/core/graphiccouponreport.h"
#include "sales/core/salecoupon.h"
#include "sales/core/saleorderreport.h"
#include "sales/core/till.h"
#include "shell/core/useraccounts.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/symbolscanner.h"
#include "support/testdatabase.h"

#include <memory>

// A sale paid by PIX asks for its exact total on the screen and on every printout; the codes
// read back by a scanner are payloads for the amount printed beside them.
class TestSalePix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void whichSalesCarryTheCode_data();
    void whichSalesCarryTheCode();
    void couponEndsWithTheSymbolByteForByte();
    void couponOfATextPrinterCarriesTheCopyAndPasteText();
    void printedPagesScan_data();
    void printedPagesScan();
    void tillShowsTheCodeForTheTotal();
    void tillSaysWhyThereIsNoCode_data();
    void tillSaysWhyThereIsNoCode();

private:
    void setPix(const QString& key, bool onPrintouts = true);
    // Sale 0003 of 2 × 50,00 and 1 × 0,495 less 0,50: 99,99 (the line of 0,495 is 0,50).
    qint64 sale(const QString& payment);
    SaleCoupon::Input couponInput(qint64 key, const QString& model);

    std::unique_ptr<TestDatabase> m_test;
    FixedClock m_clock;
};

void TestSalePix::init() {
    m_test = std::make_unique<TestDatabase>();
    // The accents are deliberate input: the payload must carry this name and city as PAPELARIA SAO
    // JOSE and JUNDIAI.
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("Papelaria São José")},
                            {QStringLiteral("Cidade"), QStringLiteral("Jundiaí")}});
}

void TestSalePix::cleanup() {
    m_test.reset();
}

void TestSalePix::setPix(const QString& key, bool onPrintouts) {
    // The two empty fields leave the receiver to the company row, which is why the expected
    // payloads name PAPELARIA SAO JOSE, and why deleting that row leaves the till without a
    // receiver.
    PixSettings::write(m_test->db(), {key, QString(), QString(), onPrintouts});
}

qint64 TestSalePix::sale(const QString& payment) {
    Builders builders(m_test->db());
    // Two sales beforehand make the next one number 3, which the payload shows as VENDA000003.
    builders.sale({}, {{1, 1, 1.0}});
    builders.sale({}, {{1, 1, 1.0}});
    return builders.sale({{QStringLiteral("CodCliente"), 7},
                          {QStringLiteral("NomeCliente"), QStringLiteral("ANA")},
                          {QStringLiteral("ForPagamento"), payment},
                          {QStringLiteral("VLDesconto"), 0.5},
                          {QStringLiteral("VrVenda"), 99.99}},
                         {{7891000100103, 2, 50.0}, {42, 1, 0.495}});
}

SaleCoupon::Input TestSalePix::couponInput(qint64 key, const QString& model) {
    // The key must belong to a stored sale, since the result is dereferenced unchecked. The fields
    // set below are those the caller supplies; the clock is fixed, so the bytes don't depend on
    // the day of the run.
    SaleCoupon::Input input = *SaleCoupon::read(m_test->db(), key);
    input.operatorName = QStringLiteral("ANA");
    input.now = m_clock.now();
    input.model = model;
    input.codePage = QStringLiteral("windows-1252");
    return input;
}

void TestSalePix::whichSalesCarryTheCode_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("onPrintouts");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<bool>("carried");
    const QString key = QStringLiteral("52998224725");
    // Only this row expects a code. The others each change one input of it: the printout switch,
    // the payment or the key.
    QTest::newRow("paid by PIX") << key << true << QStringLiteral("PIX") << true;
    QTest::newRow("printouts without the code") << key << false << QStringLiteral("PIX") << false;
    QTest::newRow("paid in cash already") << key << true << QStringLiteral("DINHEIRO") << false;
    QTest::newRow("paid by card already")
        << key << true << QStringLiteral("CARTAO CREDITO") << false;
    QTest::newRow("no key set") << QString() << true << QStringLiteral("PIX") << false;
}

void TestSalePix::whichSalesCarryTheCode() {
    QFETCH(QString, key);
    QFETCH(bool, onPrintouts);
    QFETCH(QString, payment);
    QFETCH(bool, carried);
    setPix(key, onPrintouts);
    const qint64 saleKey = sale(payment);
    const SaleCoupon::Sale read = *SaleCoupon::readSale(m_test->db(), saleKey);
    QCOMPARE(bool(SaleCoupon::pixCharge(m_test->db(), read)), carried);

    const QByteArray coupon =
        SaleCoupon::document(couponInput(saleKey, QStringLiteral("E"))).bytes();
    // These three bytes, GS ( k, open every ESC/POS command for a two-dimensional symbol, so their
    // absence means no part of one was sent.
    QCOMPARE(coupon.contains(QByteArray("\x1d\x28\x6b")), carried);
    QCOMPARE(coupon.contains("Pague com PIX"), carried);

    // Both reports stay in variables for the whole loop because the list below only points at the
    // definitions they own.
    const auto order =
        SaleOrderReport::make(m_test->db(), read, QStringLiteral("ANA"), m_test->folder());
    const auto graphic = GraphicCouponReport::make(m_test->db(), read);
    for (const ReportDefinition* definition : {&order->definition(), &graphic->definition()}) {
        const RenderedReport rendered = ReportRenderer::render(*definition, m_clock);
        bool heading = false;
        for (const RenderedPage& page : rendered.pages)
            heading = heading || page.findText(QStringLiteral("Pague com PIX"));
        QCOMPARE(heading, carried);
        QCOMPARE(rendered.barcodes.size(), size_t(carried ? 1 : 0));
    }
}

void TestSalePix::couponEndsWithTheSymbolByteForByte() {
    setPix(QStringLiteral("52998224725"));
    const SaleCoupon::Input input = couponInput(sale(QStringLiteral("PIX")), QStringLiteral("E"));
    QVERIFY(input.pix);
    // A chain of fields, each a two-digit id, a two-digit length and a value. The string breaks
    // fall inside fields: 54 05 99.99 is the amount, 59 18 the 18-character name, and 62 15 wraps
    // 05 11 VENDA000003. The closing 6304 announces a four-character checksum.
    const QByteArray payload = "00020126330014br.gov.bcb.pix01115299822472552040000530398654059"
                               "9.995802BR5918PAPELARIA SAO JOSE6007JUNDIAI62150511VENDA00000363"
                               "04";
    // The checksum is taken over everything before it, its own id and length 6304 included.
    const QByteArray full = payload + PixPayload::crcText(QString::fromLatin1(payload)).toLatin1();
    QCOMPARE(input.pix->payload().toLatin1(), full);

    const QByteArray bytes = SaleCoupon::document(input).bytes();
    QByteArray tail = "         AGRADECEMOS A PREFERENCIA !    \r\n";
    tail += QByteArray(40, '-') + "\r\n";
    // The byte counts are given explicitly because several of these commands contain zeros, at
    // which an array built from a plain literal would end. This one centres what follows.
    tail += QByteArray("\x1b\x61\x01", 3);
    // The two bytes after GS ( k are the low and high byte of the number of bytes still to come:
    // 04 00 here for four, 03 00 in the next two commands for three.
    tail += QByteArray("\x1d\x28\x6b\x04\x00\x31\x41\x32\x00", 9);
    tail += QByteArray("\x1d\x28\x6b\x03\x00\x31\x43\x06", 8);
    tail += QByteArray("\x1d\x28\x6b\x03\x00\x31\x45\x31", 8);
    // The length counts the three bytes 31 50 30 as well as the payload: 129 characters plus 4 of
    // checksum plus 3 make 136, sent as 0x88. The high byte is a fixed zero, so this form holds
    // only for payloads of up to 252 characters.
    tail += QByteArray("\x1d\x28\x6b", 3) + char(full.size() + 3) +
            QByteArray("\x00\x31\x50\x30", 4) + full;
    // Printing comes last, once model, size, correction level and data have been stored in the
    // printer.
    tail += QByteArray("\x1d\x28\x6b\x03\x00\x31\x51\x30", 8);
    tail += "\r\nPague com PIX\r\nR$ 99,99\r\nChave: 52998224725\r\n";
    // Alignment goes back to the left before the ending, so that the centring does not carry over
    // into the next job.
    tail += QByteArray("\x1b\x61\x00", 3);
    tail += ReceiptPrinterModel::ending(QStringLiteral("E"));
    QVERIFY2(bytes.endsWith(tail), bytes.right(tail.size()).toHex(' ').constData());
    // The total printed above the code is the amount the code asks for.
    QVERIFY(bytes.contains("TOTAL A PAGAR....:         R$ 99,99\r\n"));
    QVERIFY(bytes.contains("Forma Pagamento: PIX\r\n"));
}

void TestSalePix::couponOfATextPrinterCarriesTheCopyAndPasteText() {
    setPix(QStringLiteral("52998224725"));
    const SaleCoupon::Input input = couponInput(sale(QStringLiteral("PIX")), QStringLiteral("D"));
    const QByteArray bytes = SaleCoupon::document(input).bytes();
    QVERIFY(!bytes.contains(QByteArray("\x1d\x28\x6b")));
    const QString payload = input.pix->payload();
    QByteArray text;
    // The payload is cut into pieces of 40 characters, the width of the coupon's ruled lines;
    // mid() returns what is left for the last one. The 133 characters of this sale give three full
    // lines and one of 13.
    for (qsizetype at = 0; at < payload.size(); at += 40)
        text += payload.mid(at, 40).toLatin1() + "\r\n";
    QVERIFY(bytes.contains(QByteArray(QByteArray("PIX Copia e Cola:\r\n") + text)));
    // Nothing may stand between the text and the printer's ending, not even the caption that
    // follows the symbol on the other model.
    QVERIFY(bytes.endsWith(QByteArray(text + ReceiptPrinterModel::ending(QStringLiteral("D")))));
}

void TestSalePix::printedPagesScan_data() {
    QTest::addColumn<bool>("order");
    QTest::newRow("the A4 order") << true;
    QTest::newRow("the graphic coupon") << false;
}

void TestSalePix::printedPagesScan() {
    const QString missing = SymbolScanner::missing();
    // Reading the pages back depends on external tools, so a machine without them skips the test
    // instead of failing it.
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" not installed")));
    QFETCH(bool, order);
    setPix(QStringLiteral("loja@papelariasaojose.com.br"));
    const SaleCoupon::Sale read = *SaleCoupon::readSale(m_test->db(), sale(QStringLiteral("PIX")));
    // Only one of the two is filled, but both are declared out here so that the chosen report is
    // still alive while its definition is rendered.
    std::unique_ptr<SaleOrderReport> a4;
    std::unique_ptr<GraphicCouponReport> coupon;
    if (order)
        a4 = SaleOrderReport::make(m_test->db(), read, QStringLiteral("ANA"), m_test->folder());
    else
        coupon = GraphicCouponReport::make(m_test->db(), read);
    const RenderedReport rendered =
        ReportRenderer::render(order ? a4->definition() : coupon->definition(), m_clock);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("venda.pdf"));
    PdfExporter::write(rendered, pdf);
    const QList<QImage> pages = SymbolScanner::rasterise(pdf, 300);
    QCOMPARE(pages.size(), rendered.pageCount());
    QStringList codes;
    int pageWithCode = -1;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList found = SymbolScanner::read(pages.at(p));
        if (!found.isEmpty())
            pageWithCode = p;
        codes << found;
    }
    // Exactly one code on all pages together. This also guards the lines below, which take the
    // first code and use pageWithCode as an index.
    QCOMPARE(codes.size(), 1);
    const PixPayload::Reading reading = PixPayload::parse(codes.first());
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    QCOMPARE(reading.charge.key, QStringLiteral("loja@papelariasaojose.com.br"));
    QCOMPARE(reading.charge.receiverName, QStringLiteral("PAPELARIA SAO JOSE"));
    QCOMPARE(reading.charge.receiverCity, QStringLiteral("JUNDIAI"));
    QCOMPARE(reading.charge.transactionId, QStringLiteral("VENDA000003"));
    QCOMPARE(*reading.charge.amount, 99.99);
    // The amount printed under the code, and the sale's total, are what it asks for.
    const RenderedPage& page = rendered.pages.at(pageWithCode);
    QVERIFY(page.findText(QStringLiteral("R$ 99,99")));
    QVERIFY(rendered.pages.back().findText(QStringLiteral("99,99")));
}

void TestSalePix::tillShowsTheCodeForTheTotal() {
    setPix(QStringLiteral("+5511987654321"));
    Settings settings;
    UserAccounts accounts(m_test->db(), settings, Password::Cost::Minimal);
    Builders(m_test->db())
        .product(20, {{QStringLiteral("Valor"), 0.495},
                      {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    Till till(m_test->db(), m_clock, accounts);
    till.open();
    QVERIFY(till.addItem(QStringLiteral("20"), QStringLiteral("3")).added());
    // An item alone is not enough; the display stays off until PIX is chosen as the payment.
    QVERIFY(!till.pixDisplay().chosen);
    QVERIFY(!till.choosePayment(QStringLiteral("PIX")).refused());

    const Till::PixDisplay display = till.pixDisplay();
    QVERIFY(display.chosen);
    QVERIFY(display.charge);
    QVERIFY(display.note.isEmpty());
    // Three lines of 0,495 are three of 0,50.
    QCOMPARE(till.header().total, 1.5);
    // The unit price is rounded before it is multiplied: 3 × 0,50 is 1,50, where 3 × 0,495 would
    // be 1,485. The payload must ask for the same rounded total as the header.
    const PixPayload::Reading reading = PixPayload::parse(display.charge->payload());
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    QCOMPARE(*reading.charge.amount, 1.5);
    // The amount travels as text with a dot and two decimals, whatever the notation on the screen.
    QCOMPARE(reading.field(QStringLiteral("54")), QStringLiteral("1.50"));
    QCOMPARE(reading.charge.transactionId,
             QStringLiteral("VENDA") +
                 NumberFormat::format(till.header().number, QStringLiteral("000000")));
    QCOMPARE(display.charge->caption().at(1), Till::moneyText(1.5).prepend(QStringLiteral("R$ ")));

    // A discount changes the code with the total.
    QVERIFY(!till.applyDiscount(QStringLiteral("0")).refused());
    // Paying the exact total closes the sale without a message, and the code must still be there
    // for the header it leaves on display.
    QVERIFY(!till.closeSale(QStringLiteral("1,50")).message.size());
    QCOMPARE(till.header().payment, QStringLiteral("PIX"));
    QCOMPARE(*till.pixDisplay().charge->amount, 1.5);
}

void TestSalePix::tillSaysWhyThereIsNoCode_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<bool>("company");
    QTest::addColumn<QString>("note");
    // Each row takes away one thing a code needs: the key, an amount above zero or the receiver.
    QTest::newRow("no key") << QString() << true << true << Till::PixNoKeyNote;
    QTest::newRow("nothing to pay")
        << QStringLiteral("52998224725") << false << true << Till::PixNoAmountNote;
    QTest::newRow("no receiver") << QStringLiteral("52998224725") << true << false
                                 << Till::PixNoReceiverNote;
}

void TestSalePix::tillSaysWhyThereIsNoCode() {
    QFETCH(QString, key);
    QFETCH(bool, withItem);
    QFETCH(bool, company);
    QFETCH(QString, note);
    // Removes the row written by init(). As setPix() stores no receiver either, none is left to
    // fall back on.
    if (!company)
        Query::run(m_test->db(), QStringLiteral("DELETE FROM \"empresa\""));
    setPix(key);
    Settings settings;
    UserAccounts accounts(m_test->db(), settings, Password::Cost::Minimal);
    Builders(m_test->db())
        .product(20, {{QStringLiteral("Valor"), 10.0},
                      {QStringLiteral("MonitorarEstq"), QStringLiteral("N")}});
    Till till(m_test->db(), m_clock, accounts);
    till.open();
    if (withItem)
        QVERIFY(till.addItem(QStringLiteral("20"), QStringLiteral("1")).added());
    // Choosing PIX is accepted even when no code can be made; the display then says it is chosen,
    // has no charge and gives the reason.
    QVERIFY(!till.choosePayment(QStringLiteral("PIX")).refused());
    const Till::PixDisplay display = till.pixDisplay();
    QVERIFY(display.chosen);
    QVERIFY(!display.charge);
    QCOMPARE(display.note, note);
}

QTEST_MAIN(TestSalePix)
#include "tst_salepix.moc"
