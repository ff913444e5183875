/*
 * Sends a sale to the receipt printer as a coupon, or opens it as an A4 order or a graphic coupon,
 * and compares the result with the expected bytes or texts. Printer and message boxes are doubles
 * held by the test context, so a test announces the dialogs it expects before it runs the command.
 * Windows that block the command are inspected and closed by a timer started beforehand. Layout
 * tests skip the windows and render the report definitions directly. Most tests share one sale,
 * whose fields single tests override.
 */
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "common/settings.h"
#include "data/query.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "reporting/ui/reportpreview.h"
#include "sales/core/graphiccouponreport.h"
#include "sales/core/salecoupon.h"
#include "sales/core/saleorderreport.h"
#include "sales/ui/saleprintouts.h"
#include "shell/core/receiptprintersettings.h"
#include "support/testcontext.h"

#include <functional>
#include <memory>

namespace {

// The texts of the list that appear on no page of the report.
QStringList missing(const RenderedReport& report, const QStringList& texts) {
    QStringList absent;
    for (const QString& text : texts) {
        bool found = false;
        for (const RenderedPage& page : report.pages)
            found = found || page.findText(text);
        if (!found)
            absent << text;
    }
    return absent;
}

// Counts only text elements that equal the given text as a whole; a longer text containing it
// doesn't count.
int countOf(const RenderedReport& report, const QString& text) {
    int count = 0;
    for (const RenderedPage& page : report.pages)
        for (const RenderedPage::Text* shown : page.texts())
            count += shown->text == text ? 1 : 0;
    return count;
}

// Ends every line with CR LF, the last one too, so a printer's ending can be appended directly.
QByteArray lines(const QList<QByteArray>& texts) {
    QByteArray out;
    for (const QByteArray& text : texts)
        out += text + "\r\n";
    return out;
}

enum class Printout { OrderA4, GraphicCoupon };

// What a preview showed before the test closed it.
struct Shown {
    // Stays false if no preview came up. It has to be checked before the other fields, whose
    // defaults could otherwise pass for real values: PageWidth is also what the A4 order expects.
    bool opened = false;
    QString title;
    ReportPreview::Zoom zoom = ReportPreview::Zoom::PageWidth;
    int percent = 0;
    QSizeF paper;
    // Filled while the preview is still open, because its report is read through the window.
    QStringList missing;
};

} // namespace

// Test columns travel as QVariant, which needs both enums known as metatypes. The macro has to
// stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Printout)
Q_DECLARE_METATYPE(ReportPreview::Zoom)

class TestSalePrintouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void couponGoesOutAsOneJob_data();
    void couponGoesOutAsOneJob();
    void couponWaitsForThePrinterSettings();
    void cancelledPrintDialogPrintsNothing();
    void previewsOpenOnTheirPaper_data();
    void previewsOpenOnTheirPaper();
    void orderNeedsACustomerCode_data();
    void orderNeedsACustomerCode();
    void orderShowsTheSaleAndTheCustomersRecord_data();
    void orderShowsTheSaleAndTheCustomersRecord();
    void orderShowsTheLogo_data();
    void orderShowsTheLogo();
    void missingLogoStopsTheOrderBeforeThePreview();
    void graphicCouponOnNarrowPaper();
    void separatorsOnlyBetweenTwoParts_data();
    void separatorsOnlyBetweenTwoParts();

private:
    // Here porta takes "S" or "N" and not the name of a port. A test that leaves this call out has
    // a printer that was never configured.
    void setPrinter(const QString& porta, const QString& model);
    void addCompany();
    qint64 saleOfJose(const QVariantMap& header = {});
    // Runs the command and names the modal window it opened (closing it), if any.
    QString modalOpenedBy(const std::function<void()>& command);

    std::unique_ptr<TestContext> m_test;
    // Declared after the context it was built on, so it is destroyed first; cleanup() keeps the
    // same order by hand.
    std::unique_ptr<SalePrintouts> m_printouts;
};

void TestSalePrintouts::init() {
    m_test = std::make_unique<TestContext>();
    m_printouts = std::make_unique<SalePrintouts>(m_test->context(), nullptr);
    // This name comes back on the coupon as "Operador(a).: ANA" and on the order opened through
    // m_printouts.
    m_printouts->setOperatorName(QStringLiteral("ANA"));
}

void TestSalePrintouts::cleanup() {
    // A message announced but never shown fails the test here. The check has to come before the
    // context that holds the messages is destroyed.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_printouts.reset();
    m_test.reset();
}

void TestSalePrintouts::setPrinter(const QString& porta, const QString& model) {
    m_test->db().insertRow(QStringLiteral("tbPortaImpressora"),
                           {{QStringLiteral("Porta"), porta},
                            {QStringLiteral("Imprimir"), QStringLiteral("N")},
                            {QStringLiteral("Daruma"), model}});
}

void TestSalePrintouts::addCompany() {
    // Every field is filled, so the reports print all their separators and labels;
    // separatorsOnlyBetweenTwoParts() covers the gaps.
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("MERCADINHO BOA VISTA")},
                            {QStringLiteral("End"), QStringLiteral("RUA DAS FLORES, 100")},
                            {QStringLiteral("Bairro"), QStringLiteral("CENTRO")},
                            {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
                            {QStringLiteral("Uf"), QStringLiteral("SP")},
                            {QStringLiteral("Cep"), QStringLiteral("13010-100")},
                            {QStringLiteral("Cnpj"), QStringLiteral("12.345.678/0001-90")},
                            {QStringLiteral("IE"), QStringLiteral("123.456.789.110")},
                            {QStringLiteral("Telefone"), QStringLiteral("(19)3232-1000")},
                            {QStringLiteral("Telefone2"), QStringLiteral("(19)99876-5432")},
                            {QStringLiteral("Site"), QStringLiteral("www.boavista.com.br")}});
}

// Sale 0001 of customer 7, seller 2, on 05/01/2026: 2 × 612,25 and 0,5 × 20,00 (1.234,50)
// with 4,50 off; the header's total is 1.230,00.
qint64 TestSalePrintouts::saleOfJose(const QVariantMap& header) {
    QVariantMap fields{{QStringLiteral("CodCliente"), 7},
                       {QStringLiteral("NomeCliente"), QStringLiteral("JOSÉ DA SILVA")},
                       {QStringLiteral("CodVendedor"), 2},
                       {QStringLiteral("ForPagamento"), QStringLiteral("CARTAO")},
                       {QStringLiteral("VLDesconto"), 4.5},
                       {QStringLiteral("VrVenda"), 1230.0},
                       {QStringLiteral("Obs"), QStringLiteral("ENTREGAR NA PORTA")}};
    // insert() replaces the value of a key already in the map, so a test can change a field or,
    // with a null QVariant, clear it.
    for (auto it = header.cbegin(); it != header.cend(); ++it)
        fields.insert(it.key(), it.value());
    // Each line is product code, quantity and unit price. The half unit makes the reports show a
    // fractional quantity.
    return m_test->build().sale(fields, {{7891000100103, 2, 612.25}, {42, 0.5, 20.0}});
}

QString TestSalePrintouts::modalOpenedBy(const std::function<void()>& command) {
    QString opened;
    // Queued before the command runs, because a modal window blocks the command in an event loop
    // of its own; the timer fires inside that loop.
    QTimer::singleShot(0, this, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The class name tells which window came up; the result stays empty when there was
            // none.
            opened = QString::fromLatin1(modal->metaObject()->className());
            // Closing the window ends its event loop and lets the command return; without this the
            // test would hang.
            modal->close();
        }
    });
    command();
    // If the command opened no window, the timer may still be pending. It must fire now, while the
    // local variable it captured by reference exists, and not during a later test.
    QCoreApplication::processEvents();
    return opened;
}

void TestSalePrintouts::couponGoesOutAsOneJob_data() {
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QByteArray>("customerLine");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QString>("message");

    // Both endings begin with these five blank lines.
    const QByteArray five("\r\n\r\n\r\n\r\n\r\n");
    // É is one byte in either code page: C9 in ISO-8859-1 here and 90 in IBM850 in the next row.
    // This model's ending adds a four-byte cut command, whose length is given because its last
    // byte is zero; the other model gets three more blank lines instead.
    QTest::newRow("Epson, Latin-1")
        << QStringLiteral("S") << QStringLiteral("E") << QStringLiteral("ISO-8859-1")
        << QByteArray("Cliente.....: JOS\xc9 DA SILVA") << five + QByteArray("\x1d\x56\x42\x00", 4)
        << QStringLiteral("Impressão Enviada com Sucesso!");
    // Only a printer never configured stops the coupon; "Não" does not.
    QTest::newRow("printer switched off, other model, IBM850")
        << QStringLiteral("N") << QStringLiteral("N") << QStringLiteral("IBM850")
        << QByteArray("Cliente.....: JOS\x90 DA SILVA") << five + "\r\n\r\n\r\n"
        << QStringLiteral("Impressão Padrão Enviada com Sucesso!");
}

void TestSalePrintouts::couponGoesOutAsOneJob() {
    QFETCH(QString, porta);
    QFETCH(QString, model);
    QFETCH(QString, codePage);
    QFETCH(QByteArray, customerLine);
    QFETCH(QByteArray, ending);
    QFETCH(QString, message);
    addCompany();
    setPrinter(porta, model);
    // Stored before the command runs, as the coupon is encoded with the code page found in the
    // settings.
    m_test->settings().setValue(Settings::PrinterCodePage, codePage);
    // The header's total was left behind by a later discount: the coupon adds the lines up
    // again for its subtotal and leaves the header as it is.
    const qint64 key = saleOfJose();
    // The dialogs are announced in the order they appear: first the printer choice, answered with
    // "balcao", then the message about the finished job.
    m_test->messages().expectPrinter(QStringLiteral("balcao")).expect(message);

    m_printouts->coupon(key);

    // The whole coupon must reach the queue as a single job; sent in parts, it could be
    // interleaved with someone else's printout.
    QCOMPARE(m_test->printer().jobs().size(), 1);
    const CapturePrinter::Job& job = m_test->printer().jobs().constFirst();
    QCOMPARE(job.title, QStringLiteral("CUPOM DE VENDA"));
    QCOMPARE(job.printer, QStringLiteral("balcao"));
    // 2 × 612,25 = 1.224,50 and 0,5 × 20,00 = 10,00 give the subtotal 1.234,50; less 4,50 that is
    // 1.230,00. Date and hour are those of the test's clock, not the sale's own 05/01/2026. The
    // line with city and phones is longer than the 40 characters of the rules and is sent
    // unbroken.
    QCOMPARE(job.bytes(), lines({"========================================",
                                 "MERCADINHO BOA VISTA",
                                 "RUA DAS FLORES, 100 - CENTRO",
                                 "CAMPINAS-SP - Fone: (19)3232-1000 / (19)99876-5432",
                                 "CNPJ:12.345.678/0001-90 - IE:123.456.789.110",
                                 "========================================",
                                 "Venda No....: 0001",
                                 "Data........: 18/12/2026 Hora: 10:30:00",
                                 customerLine,
                                 "----------------------------------------",
                                 "QTDE.   PRODUTO    VALOR UN  VALOR TOTAL",
                                 "----------------------------------------",
                                 " 2  X  PRODUTO 7891000100103",
                                 "                    R$ 612,25  R$ 1.224,50",
                                 " 0,5  X  PRODUTO 42",
                                 "                    R$ 20,00  R$ 10,00",
                                 "----------------------------------------",
                                 "SUB-TOTAL R$.....:         R$ 1.234,50",
                                 "DESCONTO.........:         R$ 4,50",
                                 "TOTAL A PAGAR....:         R$ 1.230,00",
                                 "----------------------------------------",
                                 "Forma Pagamento: CARTAO",
                                 "----------------------------------------",
                                 "VENDEDOR: 2     Operador(a).: ANA",
                                 "----------------------------------------",
                                 "         AGRADECEMOS A PREFERENCIA !    "}) +
                              ending);
    // The printer picked in the dialog also has to remain the selected one.
    QCOMPARE(m_test->printer().selectedPrinter(), QStringLiteral("balcao"));
    // Reads the header back from the database, since printing a coupon must not rewrite the sale's
    // total.
    QCOMPARE(Query::scalar(m_test->db(),
                           QStringLiteral("SELECT \"VrVenda\" FROM \"tbVendas\" WHERE "
                                          "\"Chave\" = :k"),
                           {{QStringLiteral("k"), key}})
                 .toDouble(),
             1230.0);
}

void TestSalePrintouts::couponWaitsForThePrinterSettings() {
    addCompany();
    // There is no call to setPrinter() here, so tbPortaImpressora has no row to print with.
    const qint64 key = saleOfJose();
    m_test->messages().expect(QString::fromUtf8(ReceiptPrinterSettings::NotConfiguredMessage));
    // After the message the command opens the printer settings as a modal window, which the helper
    // names and closes. Closing it without saving must not let the coupon through.
    const QString opened = modalOpenedBy([&] { m_printouts->coupon(key); });
    QCOMPARE(opened, QStringLiteral("TFPortaImpressora"));
    QVERIFY(m_test->printer().jobs().isEmpty());
}

void TestSalePrintouts::cancelledPrintDialogPrintsNothing() {
    setPrinter(QStringLiteral("S"), QStringLiteral("D"));
    const qint64 key = saleOfJose();
    // An empty optional answers the printer dialog as if it had been cancelled.
    m_test->messages().expectPrinter(std::nullopt);
    m_printouts->coupon(key);
    QVERIFY(m_test->printer().jobs().isEmpty());
    // The one entry is the printer dialog itself, so neither a success nor an error message
    // followed it.
    QCOMPARE(m_test->messages().shown().size(), 1);
}

void TestSalePrintouts::previewsOpenOnTheirPaper_data() {
    QTest::addColumn<Printout>("printout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<ReportPreview::Zoom>("zoom");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QStringList>("texts");

    // Paper sizes are in millimetres, 210 × 297 being A4. The wide page is fitted to the window.
    QTest::newRow("A4 order") << Printout::OrderA4 << QStringLiteral("Impressão c\\ Logo")
                              << ReportPreview::Zoom::PageWidth << QSizeF(210, 297)
                              << QStringList{QStringLiteral("Documento sem valor Fiscal"),
                                             QStringLiteral("Nº 0001"), QStringLiteral("ANA")};
    // Narrow paper opens at a fixed percentage, which the test requires to be 100.
    QTest::newRow("graphic coupon")
        << Printout::GraphicCoupon << QStringLiteral("Impressão para Impressoras Não Fiscal!")
        << ReportPreview::Zoom::Percent << QSizeF(77.5, 118.8)
        << QStringList{QStringLiteral("Cupom Não Fiscal"), QStringLiteral("JOSÉ DA SILVA")};
}

void TestSalePrintouts::previewsOpenOnTheirPaper() {
    QFETCH(Printout, printout);
    QFETCH(QString, title);
    QFETCH(ReportPreview::Zoom, zoom);
    QFETCH(QSizeF, paper);
    QFETCH(QStringList, texts);
    addCompany();
    const qint64 key = saleOfJose();

    Shown shown;
    // The timer only collects values and leaves the checks for later: a failing check inside the
    // lambda would return from the lambda alone, leaving the preview open and the command blocked.
    QTimer::singleShot(0, this, [&] {
        // The cast gives null both for no window and for a window of another kind. Such a window
        // is left alone, so the test would then wait in it.
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        shown.opened = true;
        shown.title = preview->windowTitle();
        shown.zoom = preview->zoomMode();
        shown.percent = preview->zoomPercent();
        shown.paper = preview->report().page.size();
        shown.missing = missing(preview->report(), texts);
        // Ends the preview's event loop, so that the command below returns and the checks can run.
        preview->reject();
    });
    if (printout == Printout::OrderA4)
        m_printouts->orderA4(key);
    else
        m_printouts->graphicCoupon(key);

    // Comes first, as the remaining fields mean nothing unless a preview was seen.
    QVERIFY(shown.opened);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.zoom, zoom);
    // The percentage is compared only in Percent mode; fitted to the width, it depends on the size
    // of the window.
    if (zoom == ReportPreview::Zoom::Percent)
        QCOMPARE(shown.percent, 100);
    QCOMPARE(shown.paper, paper);
    QCOMPARE(shown.missing, QStringList());
}

void TestSalePrintouts::orderNeedsACustomerCode_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("customer panel never confirmed") << true;
    QTest::newRow("no such sale") << false;
}

void TestSalePrintouts::orderNeedsACustomerCode() {
    QFETCH(bool, existing);
    // The null variant clears the customer code. That differs from code 0, which marks a sale
    // without a customer and can be printed.
    const qint64 key = saleOfJose({{QStringLiteral("CodCliente"), QVariant()}});
    m_test->messages().expect(SaleOrderReport::NoCustomerMessage);
    // This is the only sale in the database, so key + 1 belongs to none. Both cases must end in
    // the same message.
    const QString opened = modalOpenedBy([&] { m_printouts->orderA4(existing ? key : key + 1); });
    // An empty name means that the message was all: no preview was opened.
    QCOMPARE(opened, QString());
}

void TestSalePrintouts::orderShowsTheSaleAndTheCustomersRecord_data() {
    QTest::addColumn<int>("customerCode");
    QTest::addColumn<QString>("customerName");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Belongs to customer 8, who has nothing to do with the sale; none of it may appear in either
    // row.
    const QStringList other{QStringLiteral("987.654.321-00"), QStringLiteral("AV. BRASIL, 5"),
                            QStringLiteral("VILA NOVA"), QStringLiteral("MG-4.444.444")};
    // City and state differ from the company's CAMPINAS and SP, so finding them shows that they
    // were read from the customer's record.
    const QStringList jose{QStringLiteral("123.456.789-09"),
                           QStringLiteral("RUA A, 10"),
                           QStringLiteral("JARDIM"),
                           QStringLiteral("13000-000"),
                           QStringLiteral("VALINHOS"),
                           QStringLiteral("(19)3333-4444"),
                           QStringLiteral("RJ"),
                           QStringLiteral("12.345.678-9")};
    // Codes are printed with at least three digits: 7 becomes 007 here, and 0 becomes 000 in the
    // next row.
    QTest::newRow("registered customer")
        << 7 << QStringLiteral("JOSÉ DA SILVA")
        << jose + QStringList{QStringLiteral("007"), QStringLiteral("JOSÉ DA SILVA")} << other;
    // No customer has the code 0 of a sale without customer: the record's boxes stay empty.
    QTest::newRow("anonymous customer")
        << 0 << QStringLiteral("CONSUMIDOR")
        << QStringList{QStringLiteral("000"), QStringLiteral("CONSUMIDOR")} << other + jose;
}

void TestSalePrintouts::orderShowsTheSaleAndTheCustomersRecord() {
    QFETCH(int, customerCode);
    QFETCH(QString, customerName);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    addCompany();
    // The unrelated customer is stored first, so a lookup that ignored the code and took the first
    // record would print the wrong data and fail.
    m_test->build().customer({{QStringLiteral("Codigo"), 8},
                              {QStringLiteral("CIC"), QStringLiteral("987.654.321-00")},
                              {QStringLiteral("Endereco"), QStringLiteral("AV. BRASIL, 5")},
                              {QStringLiteral("CARRO"), QStringLiteral("VILA NOVA")},
                              {QStringLiteral("RG"), QStringLiteral("MG-4.444.444")}});
    m_test->build().customer({{QStringLiteral("Codigo"), 7},
                              {QStringLiteral("Nome"), QStringLiteral("JOSÉ DA SILVA")},
                              {QStringLiteral("CIC"), QStringLiteral("123.456.789-09")},
                              {QStringLiteral("Endereco"), QStringLiteral("RUA A, 10")},
                              {QStringLiteral("CARRO"), QStringLiteral("JARDIM")},
                              {QStringLiteral("CEP"), QStringLiteral("13000-000")},
                              {QStringLiteral("Cidade"), QStringLiteral("VALINHOS")},
                              {QStringLiteral("UF"), QStringLiteral("RJ")},
                              {QStringLiteral("Fone"), QStringLiteral("(19)3333-4444")},
                              {QStringLiteral("RG"), QStringLiteral("12.345.678-9")}});
    // Overrides only code and name, so everything else the order shows is the same for both rows.
    const qint64 key = saleOfJose({{QStringLiteral("CodCliente"), customerCode},
                                   {QStringLiteral("NomeCliente"), customerName}});
    const std::optional<SaleCoupon::Sale> sale = SaleCoupon::readSale(m_test->db(), key);
    QVERIFY(sale);
    // True for the anonymous sale as well: code 0 counts as a customer code, and only a missing
    // one stops the order.
    QVERIFY(SaleOrderReport::printable(*sale));
    // The report is kept in a variable because rendering reads the definition it owns.
    const auto report =
        SaleOrderReport::make(m_test->db(), *sale, QStringLiteral("ANA"), m_test->folder());
    const RenderedReport rendered = ReportRenderer::render(report->definition(), m_test->clock());

    QCOMPARE(rendered.pageCount(), 1);
    QCOMPARE(rendered.page.size(), QSizeF(210, 297));
    QCOMPARE(missing(rendered, present), QStringList());
    // Getting the complete list back means that not one of these texts was printed.
    QCOMPARE(missing(rendered, absent), absent);
    // Number formats differ by place: quantities have two decimals, line totals and the final
    // total no thousands separator (1224,50 and 1230,00), the subtotal has one (R$ 1.234,50).
    // Product code 42 is padded to 13 digits, and the item total adds the quantities, 2 + 0,5 =
    // 2,50. The issue date is the sale's; receipt date and hour come from the clock.
    QCOMPARE(
        missing(rendered,
                {// company
                 QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA DAS FLORES, 100"),
                 QStringLiteral("(19)3232-1000 / (19)99876-5432"),
                 QStringLiteral("www.boavista.com.br"), QStringLiteral("CNPJ:"),
                 QStringLiteral("12.345.678/0001-90"), QStringLiteral("IE."),
                 QStringLiteral("123.456.789.110"), QStringLiteral("CAMPINAS, SP -"),
                 QStringLiteral("CEP:"), QStringLiteral("13010-100"),
                 // document
                 QStringLiteral("Documento sem valor Fiscal"), QStringLiteral("Data de Emissão"),
                 QStringLiteral("05/01/2026"), QStringLiteral("Data de Recebimento"),
                 QStringLiteral("18/12/2026"), QStringLiteral("Hora de Saída"),
                 QStringLiteral("10:30:00"), QStringLiteral("Natureza da Operação"),
                 QStringLiteral("Venda no Estado"), QStringLiteral("Condições de Pagamento"),
                 QStringLiteral("CARTAO"),
                 // customer block
                 QStringLiteral("Codigo"), QStringLiteral("Nome Cliente"),
                 QStringLiteral("CPF / CNPJ"), QStringLiteral("Endereço"), QStringLiteral("Bairro"),
                 QStringLiteral("Municipio"), QStringLiteral("Telefone:"), QStringLiteral("UF"),
                 QStringLiteral("Insc. Estadual / RG"), QStringLiteral("Vendedor"),
                 QStringLiteral("002"), QStringLiteral("Usuário Sistema"), QStringLiteral("ANA"),
                 // items
                 QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtd."),
                 QStringLiteral("Valor Unit."), QStringLiteral("Valor Total"),
                 QStringLiteral("7891000100103"), QStringLiteral("PRODUTO 7891000100103"),
                 QStringLiteral("2,00"), QStringLiteral("612,25"), QStringLiteral("1224,50"),
                 QStringLiteral("0000000000042"), QStringLiteral("PRODUTO 42"),
                 QStringLiteral("0,50"), QStringLiteral("20,00"), QStringLiteral("10,00"),
                 // totals and remarks
                 QStringLiteral("Total de Itens:"), QStringLiteral("2,50"),
                 QStringLiteral("SubTotal"), QStringLiteral("R$ 1.234,50"),
                 QStringLiteral("Descontos:"), QStringLiteral("4,50"),
                 QStringLiteral("Valor Total:"), QStringLiteral("1230,00"),
                 QStringLiteral("DADOS ADICIONAIS / OBS:"), QStringLiteral("ENTREGAR NA PORTA"),
                 // receipt strip and footer
                 QStringLiteral("Recebi(emos) de"),
                 QStringLiteral("Identificação Assinatura de Recebedor"),
                 QStringLiteral("18/12/2026 10:30:00"), QStringLiteral("1")}),
        QStringList());
    // Once in the document block and once on the strip the customer signs.
    QCOMPARE(countOf(rendered, QStringLiteral("Nº 0001")), 2);
    // The company's name is repeated on the strip too, where the customer confirms from whom the
    // goods came.
    QCOMPARE(countOf(rendered, QStringLiteral("MERCADINHO BOA VISTA")), 2);
}

void TestSalePrintouts::orderShowsTheLogo_data() {
    // The stored path is a bare file name; the second column says whether the test puts the folder
    // in front of it.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<int>("pictures");
    QTest::newRow("relative to the program folder") << QStringLiteral("logo.png") << false << 1;
    QTest::newRow("absolute") << QStringLiteral("logo.png") << true << 1;
    // The row in the table still exists, with an empty path. That counts as having no logo, not as
    // a file that can't be found.
    QTest::newRow("none") << QString() << false << 0;
}

void TestSalePrintouts::orderShowsTheLogo() {
    QFETCH(QString, stored);
    QFETCH(bool, absolute);
    QFETCH(int, pictures);
    // The sides differ, so the size check at the end would notice a picture that was turned or
    // scaled.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(m_test->folder() + QStringLiteral("/logo.png")));
    m_test->db().insertRow(QStringLiteral("logo"),
                           {{QStringLiteral("LogoCaminho"),
                             absolute ? m_test->folder() + QLatin1Char('/') + stored : stored}});
    const qint64 key = saleOfJose();
    // The folder passed last is the base for a relative logo path, which is why the file was saved
    // there.
    const auto report = SaleOrderReport::make(
        m_test->db(), *SaleCoupon::readSale(m_test->db(), key), QString(), m_test->folder());
    const RenderedReport rendered = ReportRenderer::render(report->definition(), m_test->clock());
    // The container's size is unsigned and the column an int; QCOMPARE wants both sides of the
    // same type.
    QCOMPARE(static_cast<int>(rendered.images.size()), pictures);
    // Without a logo the list is empty, and front() would then be undefined.
    if (pictures)
        QCOMPARE(rendered.images.front().size(), QSize(40, 20));
}

void TestSalePrintouts::missingLogoStopsTheOrderBeforeThePreview() {
    // No such file is created in the folder, so loading it has to fail.
    m_test->db().insertRow(QStringLiteral("logo"),
                           {{QStringLiteral("LogoCaminho"), QStringLiteral("sumiu.png")}});
    const qint64 key = saleOfJose();
    // The message names the full path, with the folder put before the stored name, so the user can
    // see where the file was looked for.
    m_test->messages().expect(QStringLiteral("Não foi possível carregar a imagem \"%1/sumiu.png\".")
                                  .arg(m_test->folder()),
                              QStringLiteral("Erro"), Messages::Icon::Error);
    // The empty result shows that the order stopped at the error and no preview followed.
    QCOMPARE(modalOpenedBy([&] { m_printouts->orderA4(key); }), QString());
}

void TestSalePrintouts::graphicCouponOnNarrowPaper() {
    addCompany();
    const qint64 key = saleOfJose();
    const auto report =
        GraphicCouponReport::make(m_test->db(), *SaleCoupon::readSale(m_test->db(), key));
    const RenderedReport rendered = ReportRenderer::render(report->definition(), m_test->clock());

    QCOMPARE(rendered.page.size(), QSizeF(77.5, 118.8));
    // The printable area equals the whole page: the layout has no margins and may use the full
    // width of the roll.
    QCOMPARE(rendered.page.printableRect(), QRectF(0, 0, 77.5, 118.8));
    QCOMPARE(rendered.pageCount(), 1);
    // The address is joined into one line here, unlike on the order. The formats differ between
    // totals as well: 1.234,50 has a thousands separator, while the amount paid is printed as
    // 1230,00.
    QCOMPARE(missing(rendered, {QStringLiteral("Cupom Não Fiscal"),
                                QStringLiteral("MERCADINHO BOA VISTA"),
                                QStringLiteral("RUA DAS FLORES, 100, CENTRO, CAMPINAS-SP"),
                                QStringLiteral("CNPJ:"),
                                QStringLiteral("12.345.678/0001-90"),
                                QStringLiteral("IE:"),
                                QStringLiteral("123.456.789.110"),
                                QStringLiteral("Fones:"),
                                QStringLiteral("(19)3232-1000 / (19)99876-5432"),
                                QStringLiteral("CLIENTE:"),
                                QStringLiteral("JOSÉ DA SILVA"),
                                QStringLiteral("P.V Nº :"),
                                QStringLiteral("0001"),
                                QStringLiteral("Data Venda:"),
                                QStringLiteral("05/01/2026"),
                                QStringLiteral("Data / Hora "),
                                QStringLiteral("18/12/2026 10:30:00"),
                                QStringLiteral("Qtd"),
                                QStringLiteral("Descricao"),
                                QStringLiteral("P Uni."),
                                QStringLiteral("Vr Item"),
                                QStringLiteral("2,00"),
                                QStringLiteral("x"),
                                QStringLiteral("PRODUTO 7891000100103"),
                                QStringLiteral("612,25"),
                                QStringLiteral("1224,50"),
                                QStringLiteral("0,50"),
                                QStringLiteral("PRODUTO 42"),
                                QStringLiteral("20,00"),
                                QStringLiteral("10,00"),
                                QStringLiteral("TOTAL         R$ :"),
                                QStringLiteral("1.234,50"),
                                QStringLiteral("TOTAL DESCONTO R$ :"),
                                QStringLiteral("4,50"),
                                QStringLiteral("TOTAL PAGO R$ :"),
                                QStringLiteral("1230,00")}),
             QStringList());
    // One "x" between quantity and product for each of the two items; more or fewer would mean a
    // line repeated or lost.
    QCOMPARE(countOf(rendered, QStringLiteral("x")), 2);
    // Everything stays on the roll.
    for (const RenderedPage::Text* text : rendered.pages.front().texts())
        QVERIFY2(text->x >= 0 && text->x + text->width <= 77.5 + 1e-3, qPrintable(text->text));
}

void TestSalePrintouts::separatorsOnlyBetweenTwoParts_data() {
    QTest::addColumn<Printout>("printout");
    QTest::addColumn<QVariantMap>("company");
    QTest::addColumn<QStringList>("texts");

    // This map and the next split the seven address and phone fields between them without overlap,
    // so in each pair that gets joined either one side or the other is missing.
    const QVariantMap secondsEmpty{{QStringLiteral("End"), QStringLiteral("RUA A")},
                                   {QStringLiteral("Uf"), QStringLiteral("SP")},
                                   {QStringLiteral("Telefone"), QStringLiteral("1010")}};
    const QVariantMap firstsEmpty{{QStringLiteral("Bairro"), QStringLiteral("CENTRO")},
                                  {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
                                  {QStringLiteral("Cep"), QStringLiteral("13010-100")},
                                  {QStringLiteral("Telefone2"), QStringLiteral("2020")}};
    // Compare "CAMPINAS, SP -" of a complete record: with neither city nor postal code only "SP"
    // remains, without the comma in front or the dash behind.
    QTest::newRow("order, no city, postal code or second phone")
        << Printout::OrderA4 << secondsEmpty
        << QStringList{QStringLiteral("1010"), QStringLiteral("SP")};
    // The dash stays because a postal code follows it; only the comma before the missing state
    // goes.
    QTest::newRow("order, no state or first phone")
        << Printout::OrderA4 << firstsEmpty
        << QStringList{QStringLiteral("2020"), QStringLiteral("CAMPINAS -")};
    // A complete record gives "street, district, city-state". Without district and city, the state
    // follows the street after a single comma and the hyphen is dropped.
    QTest::newRow("graphic coupon, no district, city or second phone")
        << Printout::GraphicCoupon << secondsEmpty
        << QStringList{QStringLiteral("1010"), QStringLiteral("RUA A, SP")};
    // Nothing may precede the district when the street is missing, and no hyphen may trail the
    // city when the state is.
    QTest::newRow("graphic coupon, no address, state or first phone")
        << Printout::GraphicCoupon << firstsEmpty
        << QStringList{QStringLiteral("2020"), QStringLiteral("CENTRO, CAMPINAS")};
}

void TestSalePrintouts::separatorsOnlyBetweenTwoParts() {
    QFETCH(Printout, printout);
    QFETCH(QVariantMap, company);
    QFETCH(QStringList, texts);
    // The row is inserted with just the fields of the map, so the others are absent from the
    // record and not set to empty text.
    m_test->db().insertRow(QStringLiteral("empresa"), company);
    const std::optional<SaleCoupon::Sale> sale = SaleCoupon::readSale(m_test->db(), saleOfJose());
    QVERIFY(sale);
    // Each report here is a temporary that lives until the end of the full expression, long enough
    // for render() to read the definition it owns. Keeping only the definition for later would
    // leave it dangling.
    const RenderedReport rendered =
        printout == Printout::OrderA4
            ? ReportRenderer::render(
                  SaleOrderReport::make(m_test->db(), *sale, QString(), m_test->folder())
                      ->definition(),
                  m_test->clock())
            : ReportRenderer::render(GraphicCouponReport::make(m_test->db(), *sale)->definition(),
                                     m_test->clock());
    QCOMPARE(missing(rendered, texts), QStringList());
}

// Previews and the settings window are widgets, so the tests need a full application object; the
// guiless main would not do.
QTEST_MAIN(TestSalePrintouts)
#include "tst_saleprintouts.moc"
