/*
 * Checks the printed sheets of service orders and quotes: their texts, titles, paper sizes, logo,
 * page breaks, sums and the cases where printing is refused. init() fills a new database with a
 * shop, two customers and two footers, order() adds an order, and render() reads it back, builds
 * the chosen layout and returns the pages with their texts. Most tests then search those texts,
 * which match only as whole entries. The last test goes through ServiceOrderPrintouts instead and
 * has to close the modal preview from a timer.
 */
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/query.h"
#include "reporting/renderedreport.h"
#include "reporting/reporterror.h"
#include "reporting/reportrenderer.h"
#include "reporting/ui/reportpreview.h"
#include "service_orders/core/serviceorderreport.h"
#include "service_orders/core/serviceorderreportdata.h"
#include "service_orders/ui/serviceorderprintouts.h"
#include "support/testcontext.h"

#include <memory>

using Layout = ServiceOrderReport::Layout;
// Without this the Layout columns of the data tables could not be stored in a QVariant on Qt
// versions that need the declaration.
Q_DECLARE_METATYPE(ServiceOrderReport::Layout)

namespace {

// Gives one entry for each text placed on the page, empty ones included. contains() on the list
// compares entire entries, so a search for 160,00 is not satisfied by R$ 160,00.
QStringList texts(const RenderedPage& page) {
    QStringList list;
    for (const RenderedPage::Text* text : page.texts())
        list << text->text;
    return list;
}

// Joins the pages in order and keeps repeats, so a text that is printed on several pages is
// counted once for each.
QStringList texts(const RenderedReport& report) {
    QStringList list;
    for (const RenderedPage& page : report.pages)
        list << texts(page);
    return list;
}

// Shared by init(), which stores the two texts, and by the tables of expected texts. They differ
// so that a layout printing the wrong one is noticed.
const QString OrderFooter = QStringLiteral("Garantia de 90 dias.");
const QString DeliveryFooter = QStringLiteral("Entrega sem garantia.");

} // namespace

// Each slot with a _data twin runs once for each row of that twin's table. The expected values are
// written out by hand and depend on the exact rows that init(), order() and labelRow() insert, so
// a change to those rows has to be followed through the tables.
class TestServiceOrderReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well as before each plain test, so a row may change texts,
    // labels or the logo without affecting the next one.
    void init();
    void cleanup();

    void layoutPrintsItsTexts_data();
    void layoutPrintsItsTexts();
    void withoutLabelRowTheRenamedCaptionsPrintEmpty_data();
    void withoutLabelRowTheRenamedCaptionsPrintEmpty();
    void onlyTheA4LayoutsNeedACustomerCode_data();
    void onlyTheA4LayoutsNeedACustomerCode();
    void emptyOrderFooterLeavesTheRestUnchanged();
    void logoNamesThePictureOrTheTitle_data();
    void logoNamesThePictureOrTheTitle();
    void longOrderSumsOnItsLastPage();
    void linesAndSumsInCents_data();
    void linesAndSumsInCents();
    void printoutsRefuseOrPreview_data();
    void printoutsRefuseOrPreview();

private:
    // Adds order 000012 with the given number of lines and returns its key, which render() and
    // read() take. The default two lines make 150,00 + 15,00 = 165,00, less the discount of 5,00:
    // 160,00.
    qint64 order(int lines = 2, bool customer = true);
    // Kept out of init() because a database without this row is a case of its own: three of the
    // layouts then print those captions empty.
    void labelRow();
    RenderedReport render(Layout layout, qint64 key) const;

    // Renewed by init() for each run; the database, the program folder for logos, the clock and
    // the expected messages come from it.
    std::unique_ptr<TestContext> m_test;
};

void TestServiceOrderReport::init() {
    m_test = std::make_unique<TestContext>();
    Database& db = m_test->db();
    // The three phones are there to show how the layouts differ: the A4 sheets print all of them
    // joined by " / ", the narrow one only the first two joined by "/".
    db.insertRow(QStringLiteral("empresa"),
                 {{QStringLiteral("Empresa"), QStringLiteral("LOJA SÃO JOÃO")},
                  {QStringLiteral("End"), QStringLiteral("RUA DAS FLORES, 100")},
                  {QStringLiteral("Bairro"), QStringLiteral("CENTRO")},
                  {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
                  {QStringLiteral("Uf"), QStringLiteral("SP")},
                  {QStringLiteral("Cep"), QStringLiteral("13010-000")},
                  {QStringLiteral("Cnpj"), QStringLiteral("12.345.678/0001-90")},
                  {QStringLiteral("IE"), QStringLiteral("123.456.789.110")},
                  {QStringLiteral("Telefone"), QStringLiteral("(19)3232-1000")},
                  {QStringLiteral("Telefone2"), QStringLiteral("(19)3232-2000")},
                  {QStringLiteral("Telefone3"), QStringLiteral("(19)3232-3000")},
                  {QStringLiteral("Site"), QStringLiteral("www.loja.com.br")},
                  {QStringLiteral("Email"), QStringLiteral("loja@loja.com.br")}});
    // Code 7 is the one that order() refers to and is printed as 0007. The phones here differ from
    // those in the order, so a test can tell which row a sheet has used.
    m_test->build().customer({{QStringLiteral("Codigo"), 7},
                              {QStringLiteral("Nome"), QStringLiteral("JOSÉ DA SILVA")},
                              {QStringLiteral("CIC"), QStringLiteral("123.456.789-00")},
                              {QStringLiteral("RG"), QStringLiteral("12.345.678-9")},
                              {QStringLiteral("Endereco"), QStringLiteral("RUA B, 20")},
                              {QStringLiteral("CARRO"), QStringLiteral("JARDIM")},
                              {QStringLiteral("Cidade"), QStringLiteral("VALINHOS")},
                              {QStringLiteral("UF"), QStringLiteral("MG")},
                              {QStringLiteral("Fone"), QStringLiteral("(19)3333-4444")},
                              {QStringLiteral("Celular"), QStringLiteral("(19)98888-7777")}});
    // A customer with another code must not be read.
    m_test->build().customer(
        {{QStringLiteral("Codigo"), 8}, {QStringLiteral("RG"), QStringLiteral("99")}});
    // The order sheet prints Mensagem1 and the delivery receipt Mensagem2; the tables also check
    // that neither prints the other's text.
    db.insertRow(QStringLiteral("tb_mensagems"), {{QStringLiteral("Mensagem1"), OrderFooter},
                                                  {QStringLiteral("Mensagem2"), DeliveryFooter}});
}

// Expected messages are not checked here; printoutsRefuseOrPreview(), which registers them, does
// that itself.
void TestServiceOrderReport::cleanup() {
    m_test.reset();
}

qint64 TestServiceOrderReport::order(int lines, bool customer) {
    // Without a customer only the code becomes null and the name stays, so a refusal can be put
    // down to the missing code. VrTotal is written by formula to match the lines added below, from
    // one line up: 80 lines give 150 + 79 x 15 - 5 = 1330.
    const QVariantMap header{
        {QStringLiteral("Codigo"), 12},
        {QStringLiteral("Data"), QDate(2026, 12, 10)},
        {QStringLiteral("CodCliente"), customer ? QVariant(7) : QVariant()},
        {QStringLiteral("NomeCliente"), QStringLiteral("JOSÉ DA SILVA")},
        // The order's own copy of the phones; the sheets print the customer's row.
        {QStringLiteral("Fone"), QStringLiteral("(19)3232-0000")},
        {QStringLiteral("Celular"), QStringLiteral("(19)99876-5432")},
        {QStringLiteral("Equopamento"), QStringLiteral("NOTEBOOK")},
        {QStringLiteral("NumSerie"), QStringLiteral("SN-123")},
        {QStringLiteral("DefeitoReclama"), QStringLiteral("TELA QUEBRADA")},
        {QStringLiteral("Obs"), QStringLiteral("CLIENTE AGUARDA ORÇAMENTO")},
        {QStringLiteral("Tecnico"), QStringLiteral("CARLOS")},
        {QStringLiteral("Atendente"), QStringLiteral("MARIA")},
        {QStringLiteral("CodVendedor"), 3},
        {QStringLiteral("DataEntrega"), QDate(2026, 12, 20)},
        {QStringLiteral("HoraEntrega"), QTime(14, 30)},
        {QStringLiteral("Desconto"), 5.0},
        {QStringLiteral("VrTotal"), 150.0 * (lines > 0) + 15.0 * (lines - 1) - 5.0},
    };
    const qint64 key = m_test->build().serviceOrder(header);
    // The first line is 1 x 150,00 and each further one 0,5 x 30,00 = 15,00. The further ones are
    // numbered from 1, so 80 lines end with PASTA TÉRMICA 79.
    for (int i = 0; i < lines; ++i)
        m_test->db().insertRow(
            QStringLiteral("tbitemsordem"),
            {{QStringLiteral("CodVenda"), key},
             {QStringLiteral("Descricao"),
              i == 0 ? QStringLiteral("TROCA DE TELA") : QStringLiteral("PASTA TÉRMICA %1").arg(i)},
             {QStringLiteral("Qtd"), i == 0 ? 1.0 : 0.5},
             {QStringLiteral("ValorUni"), i == 0 ? 150.0 : 30.0}});
    return key;
}

// Replaces the wording of five captions. The text stored under Previsao is the caption PEÇAS E
// SERVIÇOS; the order sheet still prints its own "Previsão de Entrega:" beside it. The delivery
// receipt ignores the wording given here.
void TestServiceOrderReport::labelRow() {
    m_test->db().insertRow(QStringLiteral("tbCamposRef"),
                           {{QStringLiteral("Equipamento"), QStringLiteral("APARELHO")},
                            {QStringLiteral("NSerie"), QStringLiteral("IMEI")},
                            {QStringLiteral("DadosOS"), QStringLiteral("Problema relatado")},
                            {QStringLiteral("Obs"), QStringLiteral("Notas")},
                            {QStringLiteral("Previsao"), QStringLiteral("PEÇAS E SERVIÇOS")}});
}

// Reads the order again on each call, so a test can change the database between two renderings and
// compare them. A logo file that does not exist surfaces here as a ReportError.
RenderedReport TestServiceOrderReport::render(Layout layout, qint64 key) const {
    const auto data = ServiceOrderReportData::read(m_test->db(), key);
    const auto report = ServiceOrderReport::make(data, layout, m_test->folder());
    return ReportRenderer::render(report->definition(), m_test->clock());
}

void TestServiceOrderReport::layoutPrintsItsTexts_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // What the four A4 layouts have in common: shop, customer and equipment. Values are listed as
    // printed, such as the code 7 as 0007 and city and state joined as CAMPINAS - SP.
    const QStringList sheet{QStringLiteral("LOJA SÃO JOÃO"),
                            QStringLiteral("CNPJ:"),
                            QStringLiteral("12.345.678/0001-90"),
                            QStringLiteral("Insc. Estadual:"),
                            QStringLiteral("123.456.789.110"),
                            QStringLiteral("Cep:"),
                            QStringLiteral("13010-000"),
                            QStringLiteral("RUA DAS FLORES, 100"),
                            QStringLiteral("CENTRO"),
                            QStringLiteral("CAMPINAS - SP"),
                            QStringLiteral("Fone(s):"),
                            QStringLiteral("(19)3232-1000 / (19)3232-2000 / (19)3232-3000"),
                            QStringLiteral("www.loja.com.br / loja@loja.com.br"),
                            QStringLiteral("Código"),
                            QStringLiteral("0007"),
                            QStringLiteral("Cliente"),
                            QStringLiteral("JOSÉ DA SILVA"),
                            QStringLiteral("RG:"),
                            QStringLiteral("12.345.678-9"),
                            QStringLiteral("CPF/CNPJ:"),
                            QStringLiteral("123.456.789-00"),
                            QStringLiteral("Endereço"),
                            QStringLiteral("RUA B, 20"),
                            QStringLiteral("Bairro:"),
                            QStringLiteral("JARDIM"),
                            QStringLiteral("Celular:"),
                            QStringLiteral("(19)98888-7777"),
                            QStringLiteral("Telefone:"),
                            QStringLiteral("(19)3333-4444"),
                            QStringLiteral("Cidade"),
                            QStringLiteral("VALINHOS"),
                            QStringLiteral("UF:"),
                            QStringLiteral("MG"),
                            QStringLiteral("TELA QUEBRADA"),
                            QStringLiteral("CLIENTE AGUARDA ORÇAMENTO"),
                            QStringLiteral("NOTEBOOK"),
                            QStringLiteral("SN-123"),
                            QStringLiteral("Atendente:"),
                            QStringLiteral("MARIA")};
    // Expected on the order and on both quotes: the captions from labelRow(), the entry date, and
    // the moment of printing, which is fixed by the test clock.
    const QStringList renamed{
        QStringLiteral("APARELHO"),          QStringLiteral("IMEI"),
        QStringLiteral("Problema relatado"), QStringLiteral("Notas"),
        QStringLiteral("PEÇAS E SERVIÇOS"),  QStringLiteral("Data Entrada:"),
        QStringLiteral("10/12/2026"),        QStringLiteral("18/12/2026 10:30:00")};
    // The built-in wording of the captions. The order and the quotes must not show it, while the
    // delivery receipt must, so the list serves as absent in three rows and as present in one.
    const QStringList defaults{QStringLiteral("Equipamento:"), QStringLiteral("Nº Serie:"),
                               QStringLiteral("Problema reclamado: "),
                               QStringLiteral("Observações:")};
    // The order's own phones and the RG of the customer with code 8. Finding one of them would
    // mean that a sheet took its data from the wrong row. The short 99 cannot match inside a
    // longer number, as whole texts are compared.
    const QStringList otherPhones{QStringLiteral("(19)3232-0000"), QStringLiteral("(19)99876-5432"),
                                  QStringLiteral("99")};

    QTest::newRow("A order with values")
        << Layout::Order << QStringLiteral("ORDEM 000012")
        << sheet + renamed +
               QStringList{QStringLiteral("ORDEM DE SERVIÇO Nº 000012"),
                           QStringLiteral("Produto"),
                           QStringLiteral("Descrição"),
                           QStringLiteral("Qtd."),
                           QStringLiteral("Preço unitario"),
                           QStringLiteral("SubTotal"),
                           QStringLiteral("TROCA DE TELA"),
                           QStringLiteral("150,00"),
                           QStringLiteral("PASTA TÉRMICA 1"),
                           QStringLiteral("0,5"),
                           QStringLiteral("15,00"),
                           QStringLiteral("Tecnico:"),
                           QStringLiteral("CARLOS"),
                           QStringLiteral("Previsão de Entrega:"),
                           QStringLiteral("20/12/2026"),
                           QStringLiteral("às"),
                           QStringLiteral("14:30:00"),
                           QStringLiteral("165,00"),
                           QStringLiteral("Descontos"),
                           QStringLiteral("5,00"),
                           QStringLiteral("Valor à Pagar:"),
                           QStringLiteral("160,00"),
                           OrderFooter,
                           QStringLiteral("Recebemos: _______/_______/______"),
                           QStringLiteral("Assinatura do Cliente")}
        << defaults + otherPhones +
               QStringList{QStringLiteral("NÃO TEM VALOR FISCAL"),
                           QStringLiteral("Validade Desse Orçamento :"), DeliveryFooter};
    // Same amounts as the order, but the sum and the discount carry R$ while the total does not.
    // The date in DataEntrega now appears as the end of the quote's validity, and neither footer
    // is printed.
    QTest::newRow("B quote with values")
        << Layout::Quote << QStringLiteral("ORCAMENTO 000012")
        << sheet + renamed +
               QStringList{QStringLiteral("ORÇAMENTO Nº 000012"),
                           QStringLiteral("Qtd."),
                           QStringLiteral("Preço unitario"),
                           QStringLiteral("TROCA DE TELA"),
                           QStringLiteral("150,00"),
                           QStringLiteral("Tecnico:"),
                           QStringLiteral("CARLOS"),
                           QStringLiteral("Validade Desse Orçamento :"),
                           QStringLiteral("20/12/2026"),
                           QStringLiteral("R$ 165,00"),
                           QStringLiteral("R$ 5,00"),
                           QStringLiteral("Valor Total:"),
                           QStringLiteral("160,00"),
                           QStringLiteral("NÃO TEM VALOR FISCAL")}
        << defaults + otherPhones +
               QStringList{OrderFooter, DeliveryFooter, QStringLiteral("Valor à Pagar:"),
                           QStringLiteral("Previsão de Entrega:"),
                           QStringLiteral("Recebemos: _______/_______/______")};
    // Quantities and descriptions remain, while prices, sums and the technician must be gone. The
    // quantity column also has a longer heading than on the other sheets.
    QTest::newRow("C quote without values")
        << Layout::QuoteWithoutValues << QStringLiteral("ORCAMENTO 000012")
        << sheet + renamed +
               QStringList{QStringLiteral("ORÇAMENTO Nº 000012"),
                           QStringLiteral("Quantidade"),
                           QStringLiteral("Descrição"),
                           QStringLiteral("TROCA DE TELA"),
                           QStringLiteral("0,5"),
                           QStringLiteral("Validade Desse Orçamento :"),
                           QStringLiteral("NÃO TEM VALOR FISCAL")}
        << defaults + otherPhones +
               QStringList{QStringLiteral("Preço unitario"),
                           QStringLiteral("150,00"),
                           QStringLiteral("SubTotal"),
                           QStringLiteral("R$ 165,00"),
                           QStringLiteral("Tecnico:"),
                           QStringLiteral("CARLOS"),
                           OrderFooter};
    // Keeps the built-in captions even though labelRow() has stored others. It lists no items and
    // no technician, does not show the time of printing, and closes with the delivery footer.
    QTest::newRow("D delivery receipt")
        << Layout::DeliveryReceipt << QStringLiteral("Recibo de Entrega")
        << sheet + defaults +
               QStringList{QStringLiteral("RECIBO DE ENTREGA O.S Nº 000012"),
                           QStringLiteral("Data Entrada:"),
                           QStringLiteral("10/12/2026"),
                           QStringLiteral("Previsão de Entrega:"),
                           QStringLiteral("20/12/2026"),
                           QStringLiteral("14:30:00"),
                           DeliveryFooter}
        << otherPhones + QStringList{QStringLiteral("APARELHO"),
                                     QStringLiteral("PEÇAS E SERVIÇOS"),
                                     QStringLiteral("TROCA DE TELA"),
                                     QStringLiteral("Qtd."),
                                     QStringLiteral("Tecnico:"),
                                     QStringLiteral("CARLOS"),
                                     OrderFooter,
                                     QStringLiteral("18/12/2026 10:30:00")};
    // The roll paper has its own captions and formats: the seller's code 3 becomes 00003, and only
    // the amount paid carries R$. The customer's address and the footer are left out.
    QTest::newRow("E narrow") << Layout::Narrow << ServiceOrderReport::NarrowTitle
                              << QStringList{QStringLiteral("LOJA SÃO JOÃO"),
                                             QStringLiteral("RUA DAS FLORES, 100"),
                                             QStringLiteral("Fones:"),
                                             QStringLiteral("(19)3232-1000/(19)3232-2000"),
                                             QStringLiteral("CNPJ:"),
                                             QStringLiteral("12.345.678/0001-90"),
                                             QStringLiteral("IE:"),
                                             QStringLiteral("123.456.789.110"),
                                             QStringLiteral("Data Venda:"),
                                             QStringLiteral("10/12/2026"),
                                             QStringLiteral("O.S Nº :"),
                                             QStringLiteral("000012"),
                                             QStringLiteral("Data / Hora "),
                                             QStringLiteral("18/12/2026 10:30:00"),
                                             QStringLiteral("CLIENTE:"),
                                             QStringLiteral("JOSÉ DA SILVA"),
                                             QStringLiteral("Cod. Vendedor:"),
                                             QStringLiteral("00003"),
                                             QStringLiteral("Descricao"),
                                             QStringLiteral("Qtd"),
                                             QStringLiteral("P Uni."),
                                             QStringLiteral("Vr Item"),
                                             QStringLiteral("TROCA DE TELA"),
                                             QStringLiteral("x"),
                                             QStringLiteral("150,00"),
                                             QStringLiteral("15,00"),
                                             QStringLiteral("TOTAL                     R$ :"),
                                             QStringLiteral("165,00"),
                                             QStringLiteral("TOTAL DESCONTO R$ :"),
                                             QStringLiteral("5,00"),
                                             QStringLiteral("TOTAL PAGO R$ :"),
                                             QStringLiteral("R$ 160,00"),
                                             QStringLiteral("Obs:"),
                                             QStringLiteral("CLIENTE AGUARDA ORÇAMENTO")}
                              << QStringList{QStringLiteral("JARDIM"), QStringLiteral("Tecnico:"),
                                             OrderFooter, QStringLiteral("Bairro:")};
}

void TestServiceOrderReport::layoutPrintsItsTexts() {
    QFETCH(Layout, layout);
    QFETCH(QString, title);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // Must come before render(), which reads the captions along with the order; without the row
    // the renamed captions would be missing.
    labelRow();
    const RenderedReport report = render(layout, order());
    QCOMPARE(report.title, title);
    QCOMPARE(report.pageCount(), 1);
    // Compared as whole texts, so the entries in the tables must match in spacing and punctuation
    // too, such as the run of blanks in the TOTAL caption of the narrow layout.
    const QStringList printed = texts(report);
    for (const QString& text : present)
        QVERIFY2(printed.contains(text), qPrintable(text));
    for (const QString& text : absent)
        QVERIFY2(!printed.contains(text), qPrintable(text));
    // A4 is 210 x 297 in millimetres; the narrow page is 69.6 wide and, with this order, 231 high.
    const QSizeF paper = report.page.size();
    QCOMPARE(paper, layout == Layout::Narrow ? QSizeF(69.6, 231) : QSizeF(210, 297));
}

void TestServiceOrderReport::withoutLabelRowTheRenamedCaptionsPrintEmpty_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<bool>("captionsPrinted");
    QTest::newRow("A") << Layout::Order << false;
    QTest::newRow("B") << Layout::Quote << false;
    QTest::newRow("C") << Layout::QuoteWithoutValues << false;
    QTest::newRow("D keeps its own wording") << Layout::DeliveryReceipt << true;
}

// Leaves out labelRow() on purpose. The order and the quotes have no fallback wording, so their
// captions vanish although the values still print; the delivery receipt does not depend on that
// row.
void TestServiceOrderReport::withoutLabelRowTheRenamedCaptionsPrintEmpty() {
    QFETCH(Layout, layout);
    QFETCH(bool, captionsPrinted);
    const RenderedReport report = render(layout, order());
    const QStringList printed = texts(report);
    // Shows that the equipment itself is printed, so a missing caption cannot be explained by a
    // missing section.
    QVERIFY(printed.contains(QStringLiteral("NOTEBOOK")));
    for (const char* caption : {"Equipamento:", "Equipamento", "Nº Serie:", "Nº Serie",
                                "Problema reclamado: ", "Defeito Reclamado", "SERVIÇOS / PEÇAS"}) {
        const QString text = QString::fromUtf8(caption);
        // Only these three spellings belong to the delivery receipt. The others in the list, such
        // as Equipamento without its colon, must not appear in any of the four layouts. The
        // caption with º is compared as a QStringLiteral because its UTF-8 bytes would be misread
        // by QLatin1String.
        const bool defaultCaption = text == QLatin1String("Equipamento:") ||
                                    text == QStringLiteral("Nº Serie:") ||
                                    text == QLatin1String("Problema reclamado: ");
        QVERIFY2(printed.contains(text) == (captionsPrinted && defaultCaption), caption);
    }
}

void TestServiceOrderReport::onlyTheA4LayoutsNeedACustomerCode_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("A") << Layout::Order << ServiceOrderReport::NoDataMessage;
    QTest::newRow("B") << Layout::Quote << ServiceOrderReport::NoDataMessage;
    QTest::newRow("C") << Layout::QuoteWithoutValues << ServiceOrderReport::NoDataMessage;
    QTest::newRow("D") << Layout::DeliveryReceipt << ServiceOrderReport::NoDataMessage;
    // An empty text means that printing may go ahead, so the narrow layout accepts an order
    // without a customer code.
    QTest::newRow("E without any check") << Layout::Narrow << QString();
}

void TestServiceOrderReport::onlyTheA4LayoutsNeedACustomerCode() {
    QFETCH(Layout, layout);
    QFETCH(QString, refusal);
    // Both orders have Codigo 12 and the same name; the returned keys tell them apart, and the
    // customer code is the only difference between them.
    const qint64 anonymous = order(2, false);
    const qint64 known = order(2, true);
    QCOMPARE(
        ServiceOrderReport::refusal(ServiceOrderReportData::read(m_test->db(), anonymous), layout),
        refusal);
    QCOMPARE(ServiceOrderReport::refusal(ServiceOrderReportData::read(m_test->db(), known), layout),
             QString());
    // Pins the exact wording, including the blank at the end, since the rows above compare the
    // constant only with itself.
    QCOMPARE(ServiceOrderReport::NoDataMessage, QStringLiteral("Nenhum dado para impresão! "));
}

// Renders the same order with and without its footer and expects the two to differ by that one
// text, with nothing else moved.
void TestServiceOrderReport::emptyOrderFooterLeavesTheRestUnchanged() {
    const qint64 key = order();
    // Writes each text with its position, so a shift shows up as a difference. Empty texts are
    // left out because a footer without content may still be placed as one.
    const auto placed = [](const RenderedReport& report) {
        QStringList list;
        for (const RenderedPage::Text* text : report.pages.front().texts())
            if (!text->text.isEmpty())
                list << QStringLiteral("%1 @%2,%3").arg(text->text).arg(text->x).arg(text->y);
        return list;
    };
    const QStringList withFooter = placed(render(Layout::Order, key));
    // Takes effect in the next render() because that reads the texts afresh. NULL is used here,
    // not an empty string.
    Query::run(m_test->db(), QStringLiteral(R"(UPDATE "tb_mensagems" SET "Mensagem1" = NULL)"));
    const QStringList without = placed(render(Layout::Order, key));
    QStringList expected = withFooter;
    // removeIf() returns how many entries it took out: exactly one proves that the footer was
    // printed, and printed once. The match is by prefix, as the position follows the text in each
    // entry.
    QCOMPARE(expected.removeIf([](const QString& t) { return t.startsWith(OrderFooter); }), 1);
    QCOMPARE(without, expected);
}

void TestServiceOrderReport::logoNamesThePictureOrTheTitle_data() {
    QTest::addColumn<QString>("logo"); // "" none, "absolute", "relative", "missing"
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("images");
    QTest::newRow("no logo: the title names the order")
        << QString() << QStringLiteral("ORDEM 000012") << 0;
    // As soon as the sheet shows a picture the title is the general "Ordem de Serviço"; without
    // one it names the order's number.
    QTest::newRow("absolute path")
        << QStringLiteral("absolute") << QStringLiteral("Ordem de Serviço") << 1;
    QTest::newRow("relative to the program folder")
        << QStringLiteral("relative") << QStringLiteral("Ordem de Serviço") << 1;
    // The -1 stands for a rendering that must throw, in which case neither title nor images are
    // compared.
    QTest::newRow("missing file stops the run") << QStringLiteral("missing") << QString() << -1;
}

void TestServiceOrderReport::logoNamesThePictureOrTheTitle() {
    QFETCH(QString, logo);
    QFETCH(QString, title);
    QFETCH(int, images);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The picture is saved for each row, even those that do not use it, so the outcome depends on
    // the stored path alone.
    QVERIFY(picture.save(QDir(m_test->folder()).filePath(QStringLiteral("logo.png"))));
    QString path;
    if (logo == QLatin1String("absolute"))
        path = QDir(m_test->folder()).filePath(QStringLiteral("logo.png"));
    else if (logo == QLatin1String("relative"))
        path = QStringLiteral("logo.png");
    else if (logo == QLatin1String("missing"))
        path = QDir(m_test->folder()).filePath(QStringLiteral("sumiu.png"));
    // Without a path there is no row in the table at all, which is the case of a shop that never
    // chose a logo.
    if (!path.isEmpty())
        m_test->db().insertRow(QStringLiteral("logo"), {{QStringLiteral("LogoCaminho"), path}});

    const qint64 key = order();
    // Returns here because there is no report whose title and images could be checked.
    if (images < 0) {
        QVERIFY_THROWS_EXCEPTION(ReportError, render(Layout::Order, key));
        return;
    }
    const RenderedReport report = render(Layout::Order, key);
    QCOMPARE(report.title, title);
    QCOMPARE(int(report.images.size()), images);
}

// Checks what repeats over a page break: the time of printing stands on each page, the heading
// with the number on the first only, and the amount to pay on the last only.
void TestServiceOrderReport::longOrderSumsOnItsLastPage() {
    const int lines = 80;
    const RenderedReport report = render(Layout::Order, order(lines));
    // Asks for at least two pages and no exact number, so small changes in row height do not
    // matter. On a single page the first and last page checks would say nothing about the break.
    QVERIFY(report.pageCount() >= 2);
    for (int page = 0; page < report.pageCount(); ++page) {
        const QStringList printed = texts(report.pages[size_t(page)]);
        const bool last = page == report.pageCount() - 1;
        QVERIFY(printed.contains(QStringLiteral("18/12/2026 10:30:00")));
        QCOMPARE(printed.contains(QStringLiteral("ORDEM DE SERVIÇO Nº 000012")), page == 0);
        QCOMPARE(printed.contains(QStringLiteral("Valor à Pagar:")), last);
    }
    const QStringList all = texts(report);
    // filter() finds the 79 numbered lines by the start of their name. An exact count shows that
    // no line is lost or printed twice where a page ends.
    QCOMPARE(all.filter(QStringLiteral("PASTA TÉRMICA ")).size(), lines - 1);
    // 150 + 79 x 15 before the discount of 5.
    QVERIFY(all.contains(QStringLiteral("1.335,00")));
    // 1335 less 5. Both sums also need the thousands point.
    QVERIFY(all.contains(QStringLiteral("1.330,00")));
}

void TestServiceOrderReport::linesAndSumsInCents_data() {
    QTest::addColumn<Layout>("layout");
    // The R$ moves between the two amounts: the quote puts it before the sum, the narrow layout
    // before the amount to pay, and the order before neither.
    QTest::addColumn<QStringList>("sums"); // the sum of the lines and the amount to pay
    QTest::newRow("order") << Layout::Order
                           << QStringList{QStringLiteral("1,50"), QStringLiteral("1,40")};
    QTest::newRow("quote") << Layout::Quote
                           << QStringList{QStringLiteral("R$ 1,50"), QStringLiteral("1,40")};
    QTest::newRow("roll paper") << Layout::Narrow
                                << QStringList{QStringLiteral("1,50"), QStringLiteral("R$ 1,40")};
}

void TestServiceOrderReport::linesAndSumsInCents() {
    QFETCH(Layout, layout);
    QFETCH(QStringList, sums);
    // Three lines of 0,495 each: 0,50 on every line and 1,50 in all, as the screen totals them.
    const qint64 key =
        m_test->build().serviceOrder({{QStringLiteral("CodCliente"), 7},
                                      {QStringLiteral("Desconto"), 0.1},
                                      {QStringLiteral("VrTotal"), 1.4}},
                                     {{1, 2, 0.2475}, {2, 3, 0.165}, {3, 0.5, 0.99}});
    const QStringList printed = texts(render(layout, key));
    // Exactly three, one for each line; the amounts were chosen so that no sum or discount prints
    // as 0,50 too.
    QCOMPARE(printed.count(QStringLiteral("0,50")), 3);
    for (const QString& sum : sums)
        QVERIFY2(printed.contains(sum),
                 qPrintable(sum + QStringLiteral(" in ") + printed.join(QLatin1Char('|'))));
    // Adding first and rounding afterwards would give 1,485, printed as 1,49 or 1,48. Neither may
    // appear, or the sum would not match the three lines above it.
    QVERIFY(!printed.contains(QStringLiteral("1,49")) && !printed.contains(QStringLiteral("1,48")));
}

void TestServiceOrderReport::printoutsRefuseOrPreview_data() {
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("previewTitle");
    QTest::newRow("no customer code") << false << ServiceOrderReport::NoDataMessage << QString();
    QTest::newRow("order with customer") << true << QString() << QStringLiteral("ORDEM 000012");
}

// Tries the same call on an order that is refused with a message and on one that opens the
// preview. The preview is modal and blocks the call, so the code that closes it must be queued
// beforehand.
void TestServiceOrderReport::printoutsRefuseOrPreview() {
    QFETCH(bool, customer);
    QFETCH(QString, message);
    QFETCH(QString, previewTitle);
    // Has to be registered before the call that shows it; the last line of the test then checks
    // that it came.
    if (!message.isEmpty())
        m_test->messages().expect(message);
    QString shown;
    // Fires from the event loop of the open preview, notes its title and rejects it, which lets
    // orderA4() return. If no preview is open, the cast yields null and shown stays empty, just as
    // the refused row expects.
    QTimer::singleShot(0, this, [&] {
        if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            shown = preview->windowTitle();
            preview->reject();
        }
    });
    ServiceOrderPrintouts(m_test->context(), nullptr)
        .orderA4(ServiceOrderReportData::read(m_test->db(), order(2, customer)));
    // When printing is refused no dialog has run an event loop, so the timer is still waiting.
    // Running it now matters because the lambda refers to shown, a local variable that is gone
    // once the test returns.
    QCoreApplication::processEvents();
    QCOMPARE(shown, previewTitle);
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
}

// Provides the application object that the preview window needs before any widget can be created.
QTEST_MAIN(TestServiceOrderReport)
#include "tst_serviceorderreport.moc"
