/*
 * Checks which service order printouts carry a PIX code and that the code asks for the right sum.
 * For each test, init() adds a shop, a customer and footer texts, setPix() stores the key, and
 * order() writes an order with 160,01 to pay unless its header says otherwise. data() reads that
 * order into the object from which both the coupons (printer bytes) and the page layouts are made,
 * so settings must be stored before it runs. Expected codes come from payload(), spelled out by
 * hand except for the checksum, or are parsed back field by field.
 */
#include <QTemporaryDir>
#include <QTest>

#include "data/query.h"
#include "pix/core/pixpayload.h"
#include "pix/core/pixsettings.h"
#include "platform/receiptprintermodel.h"
#include "reporting/pdfexporter.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "service_orders/core/serviceordercoupon.h"
#include "service_orders/core/serviceorderreport.h"
#include "service_orders/core/serviceorderreportdata.h"
#include "service_orders/ui/serviceorderprintouts.h"
#include "support/symbolscanner.h"
#include "support/testcontext.h"

#include <memory>

using Layout = ServiceOrderReport::Layout;
// Lets addColumn<Layout>() and QFETCH carry the enum through QVariant. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(ServiceOrderReport::Layout)

namespace {

// Eleven digits: payload() writes this key's length as a fixed 0111 and the length of the field
// around it as 33, so a key of another length needs both changed.
const QString Key = QStringLiteral("52998224725");
const QString Latin1 = QStringLiteral("ISO-8859-1");
// The bytes that open each symbol command in the coupons, GS ( k in ESC/POS. The tests look for
// them to tell a drawn symbol from a payload printed as text.
const QByteArray GsK("\x1d\x28\x6b", 3);

// The code's payload for order 000012 (quote: "ORC000012") of 160,01 paid to the shop.
QByteArray payload(const QByteArray& id) {
    // Each field is a two-digit tag, a two-digit length and the value: 5406160.01 is tag 54 with
    // six characters. Field 62 wraps field 05, hence the id's size plus 4: OS000012 gives
    // 62120508OS000012 and ORC000012 gives 62130509ORC000012. The outer length is not padded, so
    // an id needs at least six characters to make a well-formed field.
    const QByteArray start = "00020126330014br.gov.bcb.pix0111" + Key.toLatin1() +
                             "5204000053039865406160.015802BR5913LOJA SAO JOAO6008CAMPINAS62" +
                             QByteArray::number(id.size() + 4) + "05" +
                             QByteArray::number(id.size()).rightJustified(2, '0') + id + "6304";
    // The checksum also covers the 6304 that opens its own field, so that must be in the text
    // before crcText() runs.
    return start + PixPayload::crcText(QString::fromLatin1(start)).toLatin1();
}

// The first argument stays empty, so the wording can differ between calls only through the order
// data.
ServiceOrderCoupon::Labels labels(const ServiceOrderReportData& data) {
    return ServiceOrderCoupon::labels({}, data);
}

// The symbols a layout draws, by what they carry.
QStringList symbols(const RenderedReport& report) {
    // Duplicates are kept, so comparing the list with a single payload also proves that the symbol
    // is there just once.
    QStringList codes;
    for (const BarcodeSymbol& symbol : report.barcodes)
        codes << symbol.code;
    return codes;
}

} // namespace

// The printouts that show what a service order or quote asks to be paid end with the PIX code
// for that amount, while the order asks to be paid; read back, each code is a payload for the
// amount printed beside it.
class TestServiceOrderPix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() and cleanup() around each data row, not just around each test, so no row
    // sees the orders or settings of another.
    void init();
    void cleanup();

    void whichPrintoutsCarryTheCode_data();
    void whichPrintoutsCarryTheCode();
    void orderCouponEndsWithTheSymbolByteForByte_data();
    void orderCouponEndsWithTheSymbolByteForByte();
    void couponOfATextPrinterCarriesTheCopyAndPasteText();
    void printedCouponCarriesTheCode();
    void printedPagesScan_data();
    void printedPagesScan();
    void aLongFooterMovesTheWholeCode();

private:
    // Order 000012 of 150,00 + 0,5 × 30,01 (15,01 to the cent) less 5,00: 160,01.
    qint64 order(const QVariantMap& header = {});
    // Must run before data(): coupons and layouts are given no database, so the PIX settings reach
    // them through the object that data() returns.
    void setPix(const QString& key, bool onPrintouts = true);
    ServiceOrderReportData data(qint64 key) const;
    RenderedReport render(Layout layout, qint64 key) const;

    // Made by init() and dropped by cleanup(); the database, expected messages and print jobs of a
    // test live in it.
    std::unique_ptr<TestContext> m_test;
};

// The accents in the shop name matter: the codes must carry LOJA SAO JOAO, thirteen plain
// characters. No PIX key is stored here, so a test that skips setPix() prints as a shop without
// one.
void TestServiceOrderPix::init() {
    m_test = std::make_unique<TestContext>();
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA SÃO JOÃO")},
                            {QStringLiteral("End"), QStringLiteral("RUA DAS FLORES, 100")},
                            {QStringLiteral("Bairro"), QStringLiteral("CENTRO")},
                            {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
                            {QStringLiteral("Uf"), QStringLiteral("SP")}});
    m_test->build().customer(
        {{QStringLiteral("Codigo"), 7}, {QStringLiteral("Nome"), QStringLiteral("JOSÉ DA SILVA")}});
    m_test->db().insertRow(QStringLiteral("tb_mensagems"),
                           {{QStringLiteral("Mensagem1"), QStringLiteral("Garantia de 90 dias.")},
                            {QStringLiteral("Mensagem2"), QStringLiteral("Entrega.")}});
}

// A message that a test expected and that is still pending fails it here, which is why
// printedCouponCarriesTheCode() registers its messages without checking them itself.
void TestServiceOrderPix::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

qint64 TestServiceOrderPix::order(const QVariantMap& header) {
    QVariantMap row{
        {QStringLiteral("Codigo"), 12},
        {QStringLiteral("CodCliente"), 7},
        {QStringLiteral("NomeCliente"), QStringLiteral("JOSÉ DA SILVA")},
        {QStringLiteral("Equopamento"), QStringLiteral("NOTEBOOK")},
        {QStringLiteral("Obs"), QStringLiteral("CLIENTE AGUARDA")},
        {QStringLiteral("Tecnico"), QStringLiteral("CARLOS")},
        {QStringLiteral("Atendente"), QStringLiteral("MARIA")},
        {QStringLiteral("DataEntrega"), QDate(2026, 12, 20)},
        {QStringLiteral("Desconto"), 5.0},
        {QStringLiteral("VrTotal"), 160.01},
    };
    // insert() replaces the values of equal keys, so the caller's header wins over these defaults.
    // The row with nothing to pay uses this to set Desconto to 165.01 and VrTotal to 0.
    row.insert(header);
    const qint64 key = m_test->build().serviceOrder(row);
    // Quantity and unit price of each line. VrTotal above is not worked out from them: a change
    // here must be carried over to it, to payload() and to the expected captions.
    const QList<std::pair<QString, std::pair<double, double>>> lines{
        {QStringLiteral("TROCA DE TELA"), {1, 150}},
        {QStringLiteral("PASTA TÉRMICA"), {0.5, 30.01}},
    };
    for (const auto& [description, amounts] : lines)
        m_test->db().insertRow(QStringLiteral("tbitemsordem"),
                               {{QStringLiteral("CodVenda"), key},
                                {QStringLiteral("Descricao"), description},
                                {QStringLiteral("Qtd"), amounts.first},
                                {QStringLiteral("ValorUni"), amounts.second}});
    return key;
}

void TestServiceOrderPix::setPix(const QString& key, bool onPrintouts) {
    // Two settings are left empty; the receiver name and city in the codes still have to match the
    // empresa row from init().
    PixSettings::write(m_test->db(), {key, QString(), QString(), onPrintouts});
}

ServiceOrderReportData TestServiceOrderPix::data(qint64 key) const {
    return ServiceOrderReportData::read(m_test->db(), key);
}

RenderedReport TestServiceOrderPix::render(Layout layout, qint64 key) const {
    // The report stays in a local variable so that it is alive while its definition() is rendered;
    // the result is returned by value and used after the report is gone.
    const auto report = ServiceOrderReport::make(data(key), layout, m_test->folder());
    return ReportRenderer::render(report->definition(), m_test->clock());
}

void TestServiceOrderPix::whichPrintoutsCarryTheCode_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("onPrintouts");
    QTest::addColumn<QVariantMap>("header");
    QTest::addColumn<QString>("id"); // empty: no printout carries a code

    const QString pv = QStringLiteral("PV");
    const QString oc = QStringLiteral("OC");
    const QString open = QStringLiteral("EM ABERTO");
    const QString finalised = QStringLiteral("FINALIZADO");
    const QVariant today = QDate(2026, 12, 18);
    // A service order loses its code only when it is FINALIZADO and also has a date in DtOs. The
    // rows below try each condition alone, which keeps the code, and then both together, which
    // drops it.
    const auto header = [](const QString& type, const QString& status, const QVariant& received) {
        return QVariantMap{{QStringLiteral("OsOc"), type},
                           {QStringLiteral("Andamento"), status},
                           {QStringLiteral("DtOs"), received}};
    };
    // The prefix tells a service order (OS) from a quote (ORC) in front of the six-digit number.
    // An order whose type is still empty counts as a service order.
    const QString os = QStringLiteral("OS000012");
    QTest::newRow("open service order") << Key << true << header(pv, open, QVariant()) << os;
    QTest::newRow("type not chosen yet")
        << Key << true << header(QString(), open, QVariant()) << os;
    QTest::newRow("open quote") << Key << true << header(oc, open, QVariant())
                                << QStringLiteral("ORC000012");
    QTest::newRow("finalised quote: still asks for what it quotes")
        << Key << true << header(oc, finalised, QVariant()) << QStringLiteral("ORC000012");
    QTest::newRow("finalised, not paid: awaits payment")
        << Key << true << header(pv, finalised, QVariant()) << os;
    QTest::newRow("being finalised, receipt date set, not confirmed")
        << Key << true << header(pv, open, today) << os;
    QTest::newRow("another status")
        << Key << true << header(pv, QStringLiteral("AGUARDANDO PEÇAS"), QVariant()) << os;
    QTest::newRow("finalised and paid") << Key << true << header(pv, finalised, today) << QString();
    QTest::newRow("cancelled") << Key << true << header(pv, QStringLiteral("CANCELADO"), QVariant())
                               << QString();
    QTest::newRow("printouts without the code")
        << Key << false << header(pv, open, QVariant()) << QString();
    QTest::newRow("no key set") << QString() << true << header(pv, open, QVariant()) << QString();
    // The discount takes off the whole 150,00 + 15,01 = 165,01, so there is a key and an open
    // order but no amount to ask for.
    QTest::newRow("nothing to pay") << Key << true
                                    << QVariantMap{{QStringLiteral("OsOc"), pv},
                                                   {QStringLiteral("Desconto"), 165.01},
                                                   {QStringLiteral("VrTotal"), 0.0}}
                                    << QString();
}

void TestServiceOrderPix::whichPrintoutsCarryTheCode() {
    QFETCH(QString, key);
    QFETCH(bool, onPrintouts);
    QFETCH(QVariantMap, header);
    QFETCH(QString, id);
    setPix(key, onPrintouts);
    const qint64 orderKey = order(header);
    const ServiceOrderReportData read = data(orderKey);
    const bool carried = !id.isEmpty();
    // An empty list demands that a layout draws no symbol whatsoever, not merely none with this
    // payload.
    const QStringList expected =
        carried ? QStringList{QString::fromLatin1(payload(id.toLatin1()))} : QStringList();

    const QByteArray coupon = ServiceOrderCoupon::order(read, labels(read), m_test->clock().now(),
                                                        QStringLiteral("E"), Latin1)
                                  .bytes();
    QCOMPARE(coupon.contains(GsK), carried);
    // With an empty id payload() still returns a long text. An empty search text would be found in
    // any coupon and would break the rows that expect no code.
    QCOMPARE(coupon.contains(payload(id.toLatin1())), carried);
    QCOMPARE(coupon.contains("Pague com PIX"), carried);
    // The delivery receipt states no amount and asks for none.
    const QByteArray delivery =
        ServiceOrderCoupon::delivery(read, labels(read), m_test->clock().now(), QStringLiteral("E"),
                                     Latin1)
            .bytes();
    QVERIFY(!delivery.contains(GsK) && !delivery.contains("PIX"));

    for (const Layout layout : {Layout::Order, Layout::Quote, Layout::Narrow}) {
        const RenderedReport rendered = render(layout, orderKey);
        QCOMPARE(symbols(rendered), expected);
        // The caption may stand on any page, so the result is gathered over the whole report
        // before it is compared.
        bool heading = false;
        for (const RenderedPage& page : rendered.pages)
            heading = heading || page.findText(QStringLiteral("Pague com PIX"));
        QCOMPARE(heading, carried);
    }
    // Neither the quote without values nor the delivery receipt shows an amount to pay.
    for (const Layout layout : {Layout::QuoteWithoutValues, Layout::DeliveryReceipt})
        QVERIFY(render(layout, orderKey).barcodes.empty());
}

void TestServiceOrderPix::orderCouponEndsWithTheSymbolByteForByte_data() {
    QTest::addColumn<QString>("model");
    QTest::newRow("Epson") << QStringLiteral("E");
    QTest::newRow("Outras") << QStringLiteral("N");
}

// Builds the expected bytes from the coupon without a code: cut off the printer's ending, add the
// PIX block, put the ending back. The block is spelled out once, so both models must produce it
// alike.
void TestServiceOrderPix::orderCouponEndsWithTheSymbolByteForByte() {
    QFETCH(QString, model);
    const qint64 key = order();
    // The coupon without a code, as a shop without a key prints it.
    ServiceOrderReportData read = data(key);
    const QByteArray plain =
        ServiceOrderCoupon::order(read, labels(read), m_test->clock().now(), model, Latin1).bytes();
    setPix(Key);
    // Read again, because the first object dates from before the key was stored and would print no
    // code.
    read = data(key);
    const QByteArray bytes =
        ServiceOrderCoupon::order(read, labels(read), m_test->clock().now(), model, Latin1).bytes();

    const QByteArray ending = ReceiptPrinterModel::ending(model);
    // Proves that the coupon closes with exactly these bytes, so that chopped() below removes the
    // ending and nothing else.
    QVERIFY(plain.endsWith(QByteArray("         AGRADECEMOS A PREFERENCIA !    \r\n" + ending)));
    QVERIFY(plain.contains("TOTAL A PAGAR....:         R$ 160,01\r\n"));
    const QByteArray code = payload("OS000012");
    QByteArray expected = plain.chopped(ending.size());
    expected += QByteArray(40, '-') + "\r\n";
    // The explicit lengths on these literals keep the zero bytes inside them; without a length
    // QByteArray would stop at the first zero. ESC a 1 centres the block, and ESC a 0 further down
    // returns to the left before the ending.
    expected += QByteArray("\x1b\x61\x01", 3);
    // After GS ( k come two bytes that count the bytes still to follow, low byte first: 04 00
    // before 31 41 32 00, and 03 00 before 31 43 06.
    expected += QByteArray("\x1d\x28\x6b\x04\x00\x31\x41\x32\x00", 9);
    expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x43\x06", 8);
    expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x45\x31", 8);
    // This count covers 31 50 30 and the payload, here 3 + 127 = 130, or 0x82. The high byte is a
    // fixed zero, so the line holds for payloads of up to 252 bytes.
    expected += GsK + char(code.size() + 3) + QByteArray("\x00\x31\x50\x30", 4) + code;
    expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x51\x30", 8);
    expected += "\r\nPague com PIX\r\nR$ 160,01\r\nChave: 52998224725\r\n";
    expected += QByteArray("\x1b\x61\x00", 3);
    expected += ending;
    QCOMPARE(bytes, expected);

    const PixPayload::Reading reading = PixPayload::parse(QString::fromLatin1(code));
    // Checked before the fields, so that a code that cannot be read reports its own error instead
    // of a wrong value.
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    QCOMPARE(reading.charge.key, Key);
    QCOMPARE(reading.charge.receiverName, QStringLiteral("LOJA SAO JOAO"));
    QCOMPARE(reading.charge.receiverCity, QStringLiteral("CAMPINAS"));
    QCOMPARE(reading.charge.transactionId, QStringLiteral("OS000012"));
    QCOMPARE(*reading.charge.amount, 160.01);
}

void TestServiceOrderPix::couponOfATextPrinterCarriesTheCopyAndPasteText() {
    setPix(Key);
    const ServiceOrderReportData read = data(order());
    const QByteArray bytes = ServiceOrderCoupon::order(read, labels(read), m_test->clock().now(),
                                                       QStringLiteral("D"), Latin1)
                                 .bytes();
    // For model D the payload goes out as text, so no symbol command may appear anywhere in the
    // coupon.
    QVERIFY(!bytes.contains(GsK));
    const QByteArray code = payload("OS000012");
    QByteArray text =
        "         AGRADECEMOS A PREFERENCIA !    \r\n" + QByteArray(40, '-') +
        "\r\nPague com PIX\r\nR$ 160,01\r\nChave: 52998224725\r\nPIX Copia e Cola:\r\n";
    // Lines of 40 characters, as wide as the dashes above: a payload of 127 gives three full lines
    // and one of 7, which mid() cuts short by itself.
    for (qsizetype at = 0; at < code.size(); at += 40)
        text += code.mid(at, 40) + "\r\n";
    QVERIFY(bytes.endsWith(QByteArray(text + ReceiptPrinterModel::ending(QStringLiteral("D")))));
}

void TestServiceOrderPix::printedCouponCarriesTheCode() {
    setPix(Key);
    // Sets up the printer with the same letter E that the other tests pass as the model, so the
    // job must hold a symbol and not the text form.
    Query::run(m_test->db(),
               QStringLiteral(R"(INSERT INTO "tbPortaImpressora" ("Porta", "Daruma") VALUES )"
                              R"(('S', 'E'))"));
    // Both expectations must be in place before orderCoupon() runs, since it meets them during the
    // call.
    m_test->messages().expectPrinter(QStringLiteral("Balcao"));
    m_test->messages().expect(QStringLiteral("Impressão Enviada com Sucesso!"));
    ServiceOrderPrintouts(m_test->context(), nullptr).orderCoupon(data(order()));
    // Also guards constFirst(), which needs a list that is not empty.
    QCOMPARE(m_test->printer().jobs().size(), 1);
    const QByteArray job = m_test->printer().jobs().constFirst().bytes();
    QVERIFY(job.contains(GsK));
    QVERIFY(job.contains(payload("OS000012")));
}

void TestServiceOrderPix::printedPagesScan_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::newRow("the A4 order") << Layout::Order << QStringLiteral("PV")
                                  << QStringLiteral("OS000012");
    QTest::newRow("the quote with values")
        << Layout::Quote << QStringLiteral("OC") << QStringLiteral("ORC000012");
    QTest::newRow("the narrow page")
        << Layout::Narrow << QStringLiteral("PV") << QStringLiteral("OS000012");
}

void TestServiceOrderPix::printedPagesScan() {
    const QString missing = SymbolScanner::missing();
    // Without the scanning tools the rows are skipped, not failed; missing() is empty when nothing
    // is lacking.
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" not installed")));
    QFETCH(Layout, layout);
    QFETCH(QString, type);
    QFETCH(QString, id);
    // The longest kind of key makes the densest symbol.
    const QString key = QStringLiteral("atendimento.assistencia@lojasaojoaocampinas.com.br");
    // payload() is tied to the short key, so this test parses the scanned text and compares its
    // fields instead.
    setPix(key);
    const RenderedReport rendered = render(layout, order({{QStringLiteral("OsOc"), type}}));

    // The folder and the PDF in it are deleted when this object goes out of scope, so it must
    // outlive the reading of the file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ordem.pdf"));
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
    // One code in the whole document. This also ensures that pageWithCode is no longer -1 when
    // at() uses it below.
    QCOMPARE(codes.size(), 1);
    const PixPayload::Reading reading = PixPayload::parse(codes.first());
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    QCOMPARE(reading.charge.key, key);
    QCOMPARE(reading.charge.receiverName, QStringLiteral("LOJA SAO JOAO"));
    QCOMPARE(reading.charge.receiverCity, QStringLiteral("CAMPINAS"));
    QCOMPARE(reading.charge.transactionId, id);
    QCOMPARE(*reading.charge.amount, 160.01);
    // The amount to pay printed on the page, and the caption under the code, ask for as much.
    int amounts = 0;
    // Adds 1 for each text with this ending, whether or not R$ stands in front. The sum of the
    // lines, 165,01, is not counted.
    for (const RenderedPage::Text* text : rendered.pages.at(pageWithCode).texts())
        amounts += text->text.endsWith(QLatin1String("160,01"));
    QCOMPARE(amounts, 2);
}

void TestServiceOrderPix::aLongFooterMovesTheWholeCode() {
    setPix(Key);
    const QString footer = QStringLiteral("Garantia de 90 dias para peças e serviços, contados da "
                                          "entrega; equipamentos não retirados em 90 dias serão "
                                          "considerados abandonados. ")
                               .repeated(4);
    // No WHERE clause is needed, as init() added a single row. The update has to come before
    // render(), which reads the texts.
    Query::run(m_test->db(), QStringLiteral(R"(UPDATE "tb_mensagems" SET "Mensagem1" = :texto)"),
               {{QStringLiteral(":texto"), footer}});
    const RenderedReport rendered = render(Layout::Order, order());
    QCOMPARE(rendered.pageCount(), 1);
    const RenderedPage& page = rendered.pages.front();
    QCOMPARE(rendered.barcodes.size(), size_t(1));
    // The page knows where the symbol stands and rendered.barcodes how large it is; the lower edge
    // needs both.
    const RenderedPage::Barcode* symbol = nullptr;
    for (const RenderedPage::Primitive& primitive : page.primitives)
        if (const auto* placed = std::get_if<RenderedPage::Barcode>(&primitive))
            symbol = placed;
    QVERIFY(symbol);
    const double bottom = symbol->y + rendered.barcodes.front().size.height();
    // Becomes the lower edge of the lowest text with the footer's closing word. It stays 0 if
    // there is none, which the check below refuses.
    float footerEnd = 0;
    for (const RenderedPage::Text* text : page.texts())
        if (text->text.contains(QStringLiteral("abandonados")))
            footerEnd = std::max(footerEnd, text->y + text->height);
    // The footer wraps over the whole width above the code, whose caption follows the symbol.
    QVERIFY2(footerEnd > 0 && footerEnd <= symbol->y,
             qPrintable(QStringLiteral("%1 %2").arg(footerEnd).arg(symbol->y)));
    const RenderedPage::Text* heading = page.findText(QStringLiteral("Pague com PIX"));
    QVERIFY(heading);
    // The caption must start where the symbol ends. The small tolerance allows for the rounding of
    // float positions.
    QVERIFY2(qAbs(heading->y - bottom) < 0.01, qPrintable(QString::number(heading->y - bottom)));
    const RenderedPage::Text* key = page.findText(QStringLiteral("Chave: ") + Key);
    const RenderedPage::Text* signature = page.findText(QStringLiteral("Assinatura do Cliente"));
    QVERIFY(key && signature);
    // The signature has to move down with the block: it starts below the key, the caption checked
    // last.
    QVERIFY(signature->y > key->y + key->height);
}

// The class is declared in a .cpp file, so the code that moc generates for it has to be included
// here, after the declaration.
QTEST_MAIN(TestServiceOrderPix)
#include "tst_serviceorderpix.moc"
