/*
 * Checks the cash flow against one set of rows around December 2026. fill() writes the rows,
 * computed() opens a CashFlow and runs it for a period, and the tests then compare cents, shown
 * texts, lists, reports and coupon bytes with written-out values. Each test runs on a fresh
 * TestContext with a fixed clock, so the printed date and time are known in advance. Several tests
 * share fill(), so a changed amount there moves expected values in more than one of them.
 */
#include <QTest>

#include "data/query.h"
#include "finance/core/cashflow.h"
#include "finance/core/cashflowcoupon.h"
#include "finance/core/cashflowreport.h"
#include "finance/core/reversetablemodel.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/testcontext.h"

#include <memory>

// What the cash flow counts for a period, its lists, sub-totals and drill-downs, its reports and
// its coupon for the receipt printer, byte for byte.
class TestCashFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before and cleanup() after each test, and for each data row as well, so
    // no test sees another's records.
    void init();
    void cleanup();

    void onlyWhatWasPaidInThePeriodCounts();
    void anEmptyPeriodShowsZeros();
    void aBlankDateChangesNothing();
    void aNegativeBalanceShowsItsSign();
    void drillDownsAddUpToTheirTotals();
    void theItemsOfASaleAndOfAnOrder();
    void couponByteForByte();
    // QtTest pairs a test with the slot of the same name plus _data; renaming one alone leaves the
    // test without its rows.
    void couponCutFollowsTheModel_data();
    void couponCutFollowsTheModel();
    void reports_data();
    void reports();

private:
    void fill();
    std::unique_ptr<CashFlow> computed(const QDate& from, const QDate& to);
    QStringList texts(const ReportDefinition& definition, int page = 0);

    std::unique_ptr<TestContext> m_test;
};

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Both ends count: fill() has a receivable paid on the 1st, and a payable and a sale dated the
// 31st.
const QDate From(2026, 12, 1);
const QDate To(2026, 12, 31);

} // namespace

// The fixed moment is what the coupon must print: 18/12/2026 and 16:45:30.
void TestCashFlow::init() {
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 12, 18), QTime(16, 45, 30)));
}

void TestCashFlow::cleanup() {
    // Fails a test that leaves messages() not done and prints what is pending. QVERIFY2 returns at
    // once on failure, so the context then stays until the next init() replaces it.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// December 2026, with things just outside it.
void TestCashFlow::fill() {
    // Rows left out of the totals fail on one condition each, such as a payment date the day
    // before, a missing date, another kind or an open sale, and their amounts differ, so a wrong
    // total hints at the condition that slipped.
    Builders& b = m_test->build();
    // Receivables: due in the period but received after it; due long before and received in it;
    // open; received in it.
    b.receivable({{text("Fantasia"), text("RECEBIDA DEPOIS")},
                  {text("DataVencimento"), QDate(2026, 12, 10)},
                  {text("DataPagamento"), QDate(2027, 1, 3)},
                  {text("Valordocumento"), 1000.0}});
    // Due in May but paid on 15 December: the payment date decides, so its 300.10 counts.
    b.receivable({{text("Fantasia"), text("ATRASADA PAGA")},
                  {text("DataVencimento"), QDate(2026, 5, 10)},
                  {text("DataPagamento"), QDate(2026, 12, 15)},
                  {text("Valordocumento"), 300.1}});
    b.receivable({{text("Fantasia"), text("ABERTA")},
                  {text("DataVencimento"), QDate(2026, 12, 12)},
                  {text("Valordocumento"), 55.0}});
    // Created after the row paid on the 15th but paid on the 1st, so the order by payment date
    // differs from the order of creation. 300.10 + 0.20 gives the 300.30 of receivables.
    b.receivable({{text("Fantasia"), text("MENSALIDADE")},
                  {text("DataVencimento"), QDate(2026, 12, 2)},
                  {text("DataPagamento"), QDate(2026, 12, 1)},
                  {text("Valordocumento"), 0.2}});
    // Paid on the last day of the period, so it counts; the next payable, of 30 November, is a day
    // early.
    b.payable({{text("Fantasia"), text("LUZ")},
               {text("DataPagamento"), QDate(2026, 12, 31)},
               {text("Valordocumento"), 120.45}});
    b.payable({{text("Fantasia"), text("ALUGUEL")},
               {text("DataPagamento"), QDate(2026, 11, 30)},
               {text("Valordocumento"), 2000.0}});
    // Service orders: received in the period; a quote finalised; finalised "Não Pago"; received
    // before the period.
    const QString finished = text("FINALIZADO");
    // Items of 2 × 40 and 1 × 80 make 160, and less the discount of 10 that is the 150 in VrTotal,
    // the figure that the orders' total adds up.
    b.serviceOrder({{text("Codigo"), 1},
                    {text("Andamento"), finished},
                    {text("DtOs"), QDate(2026, 12, 5)},
                    {text("HrOs"), QTime(9, 15)},
                    {text("NomeCliente"), text("ANA")},
                    {text("VrTotal"), 150.0},
                    {text("Desconto"), 10.0}},
                   {{7, 2, 40.0}, {8, 1, 80.0}});
    b.serviceOrder({{text("Codigo"), 2},
                    {text("OsOc"), text("OC")},
                    {text("Andamento"), finished},
                    {text("DtOs"), QDate(2026, 12, 6)},
                    {text("VrTotal"), 999.0}});
    // No DtOs, so not received yet; onlyWhatWasPaidInThePeriodCounts() dates it later and expects
    // its 70 to appear.
    b.serviceOrder({{text("Codigo"), 3}, {text("Andamento"), finished}, {text("VrTotal"), 70.0}});
    b.serviceOrder({{text("Codigo"), 4},
                    {text("Andamento"), finished},
                    {text("DtOs"), QDate(2026, 11, 30)},
                    {text("VrTotal"), 40.0}});
    // The 20th lies in December but outside the 1st to the 10th, the shorter period that
    // drillDownsAddUpToTheirTotals() uses.
    b.serviceOrder({{text("Codigo"), 5},
                    {text("Andamento"), finished},
                    {text("DtOs"), QDate(2026, 12, 20)},
                    {text("VrTotal"), 25.5}});
    // Sales: closed in the period; still open; closed before.
    b.sale({{text("DtVenda"), QDate(2026, 12, 3)}, {text("VLDesconto"), 1.0}},
           {{7, 3, 0.5}, {8, 1, 2.25}});
    b.sale({{text("DtVenda"), QDate(2026, 12, 4)}, {text("Finalizada"), text("N")}},
           {{7, 1, 100.0}});
    b.sale({{text("DtVenda"), QDate(2026, 11, 30)}}, {{7, 1, 33.0}});
    // The fourth sale made, which the drill-down shows as 004; 2 × 10 makes its total of 20.
    b.sale({{text("DtVenda"), QDate(2026, 12, 31)}}, {{8, 2, 10.0}});
}

// Hands back null when compute() refuses the dates, and callers check it with QVERIFY(flow): the
// macro cannot stand here, as it returns without a value.
std::unique_ptr<CashFlow> TestCashFlow::computed(const QDate& from, const QDate& to) {
    auto flow = std::make_unique<CashFlow>(m_test->db());
    flow->open();
    if (!flow->compute(from, to))
        return nullptr;
    return flow;
}

QStringList TestCashFlow::texts(const ReportDefinition& definition, int page) {
    const RenderedReport out = ReportRenderer::render(definition, m_test->clock());
    QStringList list;
    // The loop's pointers refer to the local report, so the strings are copied before it goes;
    // only the one page asked for is read.
    for (const RenderedPage::Text* t : out.pages.at(size_t(page)).texts())
        list << t->text;
    return list;
}

void TestCashFlow::onlyWhatWasPaidInThePeriodCounts() {
    fill();
    auto flow = computed(From, To);
    QVERIFY(flow);
    // Totals are whole cents: 30030 is R$ 300,30, and 17550 is 150.00 + 25.50 from orders 1 and 5.
    QCOMPARE(flow->receivables(), 30030);
    QCOMPARE(flow->payables(), 12045);
    QCOMPARE(flow->orders(), 17550);
    // Sale 1 counts 3 × 0.50 + 1 × 2.25 = 3.75, without taking off its discount of 1.00; sale 4
    // counts 2 × 10.00.
    QCOMPARE(flow->sales(), 375 + 2000);
    QCOMPARE(flow->entriesTotal(), 30030 + 17550 + 2375);
    QCOMPARE(flow->balance(), 30030 + 17550 + 2375 - 12045);
    QCOMPARE(flow->entries().recordCount(), 2);
    // Ordered by payment date.
    QCOMPARE(flow->entries().valueAt(1, text("Fantasia")).toString(), text("MENSALIDADE"));
    QCOMPARE(flow->entries().valueAt(2, text("Fantasia")).toString(), text("ATRASADA PAGA"));
    QCOMPARE(flow->exits().recordCount(), 1);
    // The entries' text covers all three sources: 300.30 + 175.50 + 23.75 = 499.55, and less the
    // exits of 120.45 the balance is 379.10.
    QCOMPARE(flow->entriesText(), text("Total das Entradas: 499,55"));
    QCOMPARE(flow->exitsText(), text("Total das Saídas: 120,45"));
    QCOMPARE(flow->balanceText(), text("Saldo Caixa: 379,10"));
    QCOMPARE(flow->ordersText(), text("R$ 175,50"));
    QCOMPARE(flow->salesText(), text("R$ 23,75"));
    QCOMPARE(flow->generalText(), text("199,25"));

    // "Quitar OS" on the order finalised unpaid brings it in on the day it is settled.
    Query::run(m_test->db(),
               QStringLiteral("UPDATE \"TOrdemServico\" SET \"DtOs\" = '2026-12-18' WHERE "
                              "\"Codigo\" = 3"));
    // The update went straight to the table, past the CashFlow, so compute() must run again to
    // read it; 175.50 + 70.00 gives 245.50.
    QVERIFY(flow->compute(From, To));
    QCOMPARE(flow->orders(), 24550);
}

void TestCashFlow::anEmptyPeriodShowsZeros() {
    fill();
    auto flow = computed(QDate(2025, 1, 1), QDate(2025, 1, 31));
    QVERIFY(flow);
    QCOMPARE(flow->entries().recordCount(), 0);
    QCOMPARE(flow->exits().recordCount(), 0);
    QCOMPARE(flow->entriesText(), text("Total das Entradas: 0,00"));
    QCOMPARE(flow->balanceText(), text("Saldo Caixa: 0,00"));
    QVERIFY(!flow->hasOrders());
    QVERIFY(!flow->hasSales());
    // With no orders or sales their own texts are empty, while the totals still read 0,00.
    QVERIFY(flow->ordersText().isEmpty());
    QVERIFY(flow->salesText().isEmpty());
    QCOMPARE(flow->generalText(), text("0,00"));
}

void TestCashFlow::aBlankDateChangesNothing() {
    fill();
    auto flow = computed(From, To);
    QVERIFY(flow);
    // A null date at either end makes compute() return false, and the totals, lists and period of
    // the last good run must still be there.
    QVERIFY(!flow->compute(QDate(), To));
    QVERIFY(!flow->compute(From, QDate()));
    QCOMPARE(flow->receivables(), 30030);
    QCOMPARE(flow->entries().recordCount(), 2);
    QCOMPARE(flow->from(), From);
}

void TestCashFlow::aNegativeBalanceShowsItsSign() {
    m_test->build().payable(
        {{text("DataPagamento"), QDate(2026, 12, 2)}, {text("Valordocumento"), 1025.0}});
    m_test->build().receivable(
        {{text("DataPagamento"), QDate(2026, 12, 2)}, {text("Valordocumento"), 1000.0}});
    auto flow = computed(From, To);
    QVERIFY(flow);
    QCOMPARE(flow->balance(), -2500);
    QCOMPARE(flow->balanceText(), text("Saldo Caixa: -25,00"));
}

void TestCashFlow::drillDownsAddUpToTheirTotals() {
    fill();
    auto flow = computed(From, To);
    QVERIFY(flow);
    QCOMPARE(flow->modeCode(), QString());
    flow->openDrillDown(CashFlow::Mode::Sales);
    QCOMPARE(flow->modeCode(), text("VE"));
    Cursor& sales = flow->drillDown();
    QCOMPARE(sales.recordCount(), 2);
    qint64 sum = 0;
    // Rounds each value to cents before adding, since VrVenda is read as a double and the total is
    // an integer: 375 + 2000.
    for (int row = 1; row <= sales.recordCount(); ++row)
        sum += qRound64(sales.valueAt(row, text("VrVenda")).toDouble() * 100);
    QCOMPARE(sum, flow->sales());
    // Newest first: by sale number, descending.
    ReverseTableModel model(sales, {{text("CodVenda"), text("Nº Venda"), text("000")},
                                    {text("VrVenda"), text("Valor Total"), text("R$ ###,##0.00")}});
    // The cursor holds sale 1 then sale 4, and the model shows them from the end, so row 0 is 004.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), text("004"));
    QCOMPARE(model.index(1, 0).data().toString(), text("001"));
    QCOMPARE(model.index(0, 1).data().toString(), text("R$ 20,00"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), text("Valor Total"));

    flow->openDrillDown(CashFlow::Mode::Orders);
    QCOMPARE(flow->modeCode(), text("OS"));
    QCOMPARE(flow->drillDown().recordCount(), 2);
    // A new period keeps the drill-down on its mode, with the new rows.
    QVERIFY(flow->compute(QDate(2026, 12, 1), QDate(2026, 12, 10)));
    // Order 5, of the 20th, drops out; order 1, of the 5th, stays, and the mode need not be opened
    // again.
    QCOMPARE(flow->drillDown().recordCount(), 1);
    QCOMPARE(flow->drillDown().value(text("Codigo")).toInt(), 1);
}

void TestCashFlow::theItemsOfASaleAndOfAnOrder() {
    fill();
    auto flow = computed(From, To);
    QVERIFY(flow);
    flow->openDrillDown(CashFlow::Mode::Sales);
    Cursor& sales = flow->drillDown();
    // Items are opened by the row's Chave, not by the number shown, so the sale is first found by
    // CodVenda.
    QVERIFY(sales.locate(text("CodVenda"), 1.0));
    flow->openItems(sales.value(text("Chave")).toLongLong());
    Cursor& items = flow->items();
    QCOMPARE(items.recordCount(), 2);
    // First item 3 × 0.50; the second, 1 × 2.25, is read as display text to check the mask too.
    QCOMPARE(items.valueAt(1, text("SubTotal")).toDouble(), 1.5);
    QCOMPARE(items.displayTextAt(2, text("SubTotal")), text("R$ 2,25"));

    flow->openDrillDown(CashFlow::Mode::Orders);
    QVERIFY(flow->drillDown().locate(text("Codigo"), 1.0));
    // The same items() serves both modes: once the drill-down is on orders, openItems() has to
    // bring the order's items, the first being 2 × 40.
    flow->openItems(flow->drillDown().value(text("Chave")).toLongLong());
    QCOMPARE(flow->items().recordCount(), 2);
    QCOMPARE(flow->items().valueAt(1, text("SubTotal")).toDouble(), 80.0);
}

void TestCashFlow::couponByteForByte() {
    fill();
    auto flow = computed(From, To);
    QVERIFY(flow);
    CompanyData shop;
    // The accent shows whether text is converted to the code page: É must come out as the single
    // byte C9 of windows-1252.
    shop.name = text("LOJA DO ZÉ");
    shop.address = text("RUA A, 10");
    shop.district = text("CENTRO");
    shop.city = text("CURITIBA");
    shop.state = text("PR");
    shop.phone = text("(41)3333-4444");
    shop.phone2 = text("(41)99999-0000");
    shop.taxNumber = text("12.345.678/0001-95");
    shop.stateRegistration = text("123456");
    const ReceiptDocument doc = CashFlowCoupon::document(
        shop, text("01/12/2026"), text("31/12/2026"), m_test->clock().now(),
        CashFlowCoupon::figures(*flow), text("D"), text("windows-1252"));
    // The expected bytes are written out here and not taken from ReceiptListingText, so a slip in
    // those helpers cannot hide on both sides.
    const QByteArray rule(54, '-');
    const QByteArray crlf("\r\n");
    QByteArray e;
    e += "\x0f";
    e += QByteArray("LOJA DO Z\xc9").leftJustified(50) + crlf;
    e += QByteArray("RUA A, 10 - CENTRO").leftJustified(50) + crlf;
    e += QByteArray("CURITIBA-PR - Fone: (41)3333-4444 / (41)99999-0000") + crlf;
    e += QByteArray("CNPJ:12.345.678/0001-95 - IE:123456").leftJustified(50) + crlf;
    e += rule + crlf;
    e += "-------------- FLUXO DE CAIXA RELATORIO --------------" + crlf;
    e += rule + crlf;
    e += QByteArray("Periodo de ....: 01/12/2026 a 31/12/2026").leftJustified(50) + crlf;
    e += QByteArray("Data........: 18/12/2026 Hora: 16:45:30") + crlf;
    e += crlf;
    e += "------------- Relatorio Contas a Receber -------------" + crlf;
    e += rule + crlf;
    e += "DATA PG.      ENTRADA                      VALOR TOTAL" + crlf;
    e += rule + crlf;
    // Each row is 12 + 32 + 18 = 62 characters with no line end, so the two run on; crlf follows
    // the last only.
    e += "01/12/2026  MENSALIDADE                     R$ 0,20           ";
    e += "15/12/2026  ATRASADA PAGA                   R$ 300,10         ";
    e += crlf + rule + crlf;
    e += "\x0f"
         "TOTAL ENTRADAS R$.:                 \x12"
         "R$ 300,30" +
         crlf;
    e += "\x0f" + crlf + rule + crlf + crlf;
    e += "------------- RELATORIOS CONTAS A PAGAR --------------" + crlf + crlf + rule + crlf;
    e += "DATA PG.      SAIDA                         VALOR TOTAL" + crlf;
    e += rule + crlf;
    e += "31/12/2026  LUZ                             R$ 120,45         ";
    e += crlf + rule + crlf;
    e += "\x0f"
         "TOTAL SAIDAS R$.:                   \x12"
         "R$ 120,45" +
         crlf;
    e += "\x0f" + crlf + rule + crlf + crlf;
    e += "-----------------RELATORIOS ENTRADA OS----------------" + crlf + crlf + rule + crlf;
    e += "\x0f"
         "TOTAL ORDEM SERVICO R$.:            \x12"
         "R$ 175,50" +
         crlf;
    e += "\x0f" + crlf + rule + crlf + crlf;
    e += "----------------RELATORIOS VENDAS CAIXA---------------" + crlf + crlf + rule + crlf;
    e += "\x0f"
         "TOTAL VENDAS CAIXA R$.:             \x12"
         "R$ 23,75" +
         crlf;
    e += "\x0f" + crlf;
    e += "---------------------TOTAL GERAL---------------------" + crlf;
    e += "\x0f" + QByteArray("Total das Entradas: 499,55").leftJustified(50) + crlf;
    // The literal is split after the \xed escape: d and a are hex digits too and would be read as
    // part of it.
    e += "\x0f" +
         QByteArray("Total das Sa\xed"
                    "das: 120,45")
             .leftJustified(50) +
         crlf;
    e += "\x0f" + QByteArray("Saldo Caixa: 379,10").leftJustified(50) + crlf;
    // 53 dashes, one fewer than rule, so that constant cannot be used.
    e += "\x0f" + QByteArray(53, '-') + crlf;
    e += QByteArray::fromHex("40232425A8262A2A26A825252424 23A8252423402126 25A82423402140"
                             "23242324 25A824402340402425 24A8252423402124242123") +
         crlf;
    e += crlf + crlf + crlf + crlf + crlf;
    e += "\x1b\x6d" + crlf;
    // Compared line by line first, so a failure points to the line that differs instead of one
    // long array.
    QCOMPARE(doc.bytes().split('\n'), e.split('\n'));
    QCOMPARE(doc.bytes(), e);
    QCOMPARE(CashFlowCoupon::SentMessage, text("Impressão Enviada com Sucesso!!!"));
}

void TestCashFlow::couponCutFollowsTheModel_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("Daruma") << text("D") << true << QByteArray("\x0f");
    QTest::newRow("Bematech") << text("B") << true << QByteArray("\x0f");
    QTest::newRow("Epson, told its code page") << text("E") << false << QByteArray("\x1bt\x10\x0f");
    QTest::newRow("other") << text("N") << false << QByteArray("\x0f");
    QTest::newRow("never chosen") << QString() << false << QByteArray("\x0f");
}

void TestCashFlow::couponCutFollowsTheModel() {
    QFETCH(QString, model);
    QFETCH(bool, cut);
    QFETCH(QByteArray, start);
    auto flow = computed(From, To);
    QVERIFY(flow);
    // An empty company and no period texts: only the start, the ending and the zero totals matter
    // here.
    const QByteArray bytes =
        CashFlowCoupon::document({}, {}, {}, m_test->clock().now(), CashFlowCoupon::figures(*flow),
                                 model, text("windows-1252"))
            .bytes();
    const QByteArray ending = QByteArray("\r\n").repeated(5) + "\x1b\x6d\r\n";
    QCOMPARE(bytes.left(start.size()), start);
    // No escape command may follow the expected start, so a model with just the condensed byte
    // fails if a page selection comes right after it.
    QVERIFY(bytes.at(start.size()) != '\x1b');
    // Checked both ways: without cut the full ending must be missing, and the five line ends must
    // still be there.
    QCOMPARE(bytes.endsWith(ending), cut);
    QVERIFY(bytes.endsWith(cut ? ending : QByteArray("\r\n").repeated(5)));
    // An empty period still prints every heading, with zero totals.
    QVERIFY(bytes.contains("TOTAL ENTRADAS R$.:                 \x12R$ 0,00\r\n"));
    QVERIFY(bytes.contains("TOTAL VENDAS CAIXA R$.:             \x12R$ 0,00\r\n"));
}

void TestCashFlow::reports_data() {
    // The enum travels as an int, which QtTest can hold in a column without registering a type;
    // reports() casts it back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    // Each list names texts that must be on the first page, not all that is there.
    QTest::newRow("summary") << int(CashFlowReport::Kind::Summary)
                             << QStringList{text("FLUXO DE CAIXA"),
                                            text("Período:"),
                                            text("01/12/2026"),
                                            text("31/12/2026"),
                                            text("Entradas Ordem de Serviços : "),
                                            text("R$ 175,50"),
                                            text("Entradas Vendas Caixa: "),
                                            text("R$ 23,75"),
                                            text("Entradas (Contas à Receber):"),
                                            text("R$ 300,30"),
                                            text("Saída Caixa (Contas à Pagar):"),
                                            text("R$ 120,45"),
                                            text("Total das Entradas: 499,55"),
                                            text("Saldo Caixa: 379,10")};
    QTest::newRow("entries") << int(CashFlowReport::Kind::Entries)
                             << QStringList{
                                    text("Entradas"),   text("Data"),        text("Entrada"),
                                    text("Valor"),      text("MENSALIDADE"), text("0,20"),
                                    text("15/12/2026"), text("TOTAL"),       text("300,30")};
    QTest::newRow("exits") << int(CashFlowReport::Kind::Exits)
                           << QStringList{text("Saídas"), text("Saída"), text("LUZ"),
                                          text("Total:  R$ 120,45")};
    QTest::newRow("sales") << int(CashFlowReport::Kind::Sales)
                           << QStringList{text("Detalhes Vendas"),
                                          text("Período de: "),
                                          text("Nº Venda"),
                                          text("F. de Pagamento"),
                                          text("004"),
                                          text("R$ 3,75"),
                                          text("Total Registro Encontrados:"),
                                          text("2"),
                                          text("R$ 1,00"),
                                          text("R$ 23,75"),
                                          text("Pagina")};
    // The hour and the discount come from order 1, the number 005 from order 5.
    QTest::newRow("orders") << int(CashFlowReport::Kind::Orders)
                            << QStringList{text("Detalhes Ordem de Serviços"),
                                           text("Hr O.S"),
                                           text("Nº O.S"),
                                           text("005"),
                                           text("09:15:00"),
                                           text("R$ 10,00"),
                                           text("R$ 175,50")};
}

void TestCashFlow::reports() {
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    fill();
    auto flow = computed(From, To);
    QVERIFY(flow);
    const CashFlowReport report(CashFlowReport::Kind(kind), *flow, text("01/12/2026"),
                                text("31/12/2026"));
    QCOMPARE(report.definition().page().size(), QSizeF(210, 297));
    const QStringList shown = texts(report.definition());
    // contains() compares whole texts, so an expected caption must match to the last space; on
    // failure the message lists the texts found.
    for (const QString& item : expected)
        QVERIFY2(shown.contains(item),
                 qPrintable(item + QStringLiteral(" in ") + shown.join(QStringLiteral(" | "))));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here or
// the test will not link.
QTEST_MAIN(TestCashFlow)
#include "tst_cashflow.moc"
