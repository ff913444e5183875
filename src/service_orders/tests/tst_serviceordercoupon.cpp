/*
 * Checks the order coupon and the delivery receipt byte by byte, then the way they reach a
 * printer. The layout tests seed an order, read it back as ServiceOrderReportData, build the
 * document and compare its bytes with hand-written lines in the same code page plus the paper-cut
 * ending. The printing tests go through ServiceOrderPrintouts, with the test context standing in
 * for the printer and the message boxes. Expected messages must be queued before the call that
 * shows them, and cleanup() fails a test that leaves one unanswered.
 */
#include <QApplication>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include "data/query.h"
#include "service_orders/core/fieldlabels.h"
#include "service_orders/core/serviceordercoupon.h"
#include "service_orders/core/serviceorderreportdata.h"
#include "service_orders/ui/serviceorderprintouts.h"
#include "support/testcontext.h"

#include <memory>

namespace {

// Passed both to the coupon and to encoded(), so that the two sides of a comparison use the same
// page.
const QString Latin1 = QStringLiteral("ISO-8859-1");
// The dashed rule at the full width of the paper, 40 characters.
const QString Single = QString(40, QLatin1Char('-'));

// Turns the expected lines into the bytes the printer should get: each line in the given code
// page, each ended by CR LF, the last one included. One encoder serves all lines.
QByteArray encoded(const QStringList& lines, const QString& codePage) {
    QStringEncoder encoder(qPrintable(codePage));
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += QByteArray(encoder.encode(line)) + "\r\n";
    return bytes;
}

QByteArray emptyLines(int count) {
    return QByteArray("\r\n").repeated(count);
}

// The paper is fed by five empty lines before the cut command. The lengths are spelled out because
// the Epson command ends in a zero byte, which a plain C string would drop.
const QByteArray CutDaruma = emptyLines(5) + QByteArray("\x1b\x6d", 2);
const QByteArray CutEpson = emptyLines(5) + QByteArray("\x1d\x56\x42\x00", 4);
// A model without a cutter gets three more empty lines instead of a command.
const QByteArray NoCut = emptyLines(8);

} // namespace

class TestServiceOrderCoupon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void orderCoupon_data();
    void orderCoupon();
    void deliveryCoupon_data();
    void deliveryCoupon();
    void couponNeedsTheEnabledPrinter_data();
    void couponNeedsTheEnabledPrinter();
    void cancelledDialogPrintsNothing();
    void couponGoesToTheChosenPrinterWithTheScreenLabels();

private:
    // An order numbered 12 with the given lines ("description|quantity|price").
    qint64 order(const QStringList& lines, double discount);
    // Writes the printer row that the printing tests depend on. The layout tests don't need it,
    // since they pass the model directly.
    void setPrinter(const QString& porta, const QString& model);

    // Owns the database, clock, printer and messages of one test row, and is replaced in init() so
    // that nothing carries over.
    std::unique_ptr<TestContext> m_test;
};

// The company row supplies the heading of both documents. All three telephones are filled in, so
// the expected heading also shows that the third is left out.
void TestServiceOrderCoupon::init() {
    m_test = std::make_unique<TestContext>();
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA SÃO JOÃO")},
                            {QStringLiteral("End"), QStringLiteral("RUA DAS FLORES, 100")},
                            {QStringLiteral("Bairro"), QStringLiteral("CENTRO")},
                            {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
                            {QStringLiteral("Uf"), QStringLiteral("SP")},
                            {QStringLiteral("Cnpj"), QStringLiteral("12.345.678/0001-90")},
                            {QStringLiteral("IE"), QStringLiteral("123.456.789.110")},
                            {QStringLiteral("Telefone"), QStringLiteral("(19)3232-1000")},
                            {QStringLiteral("Telefone2"), QStringLiteral("(19)3232-2000")},
                            {QStringLiteral("Telefone3"), QStringLiteral("(19)3232-3000")}});
}

void TestServiceOrderCoupon::cleanup() {
    // Fails the test if a message or printer choice was expected but never came up, and names what
    // is still pending.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

qint64 TestServiceOrderCoupon::order(const QStringList& lines, double discount) {
    double gross = 0;
    for (const QString& line : lines)
        gross += line.section(QLatin1Char('|'), 1, 1).toDouble() *
                 line.section(QLatin1Char('|'), 2, 2).toDouble();
    const qint64 key = m_test->build().serviceOrder(
        {{QStringLiteral("Codigo"), 12},
         {QStringLiteral("CodCliente"), 7},
         {QStringLiteral("NomeCliente"), QStringLiteral("JOSÉ DA SILVA")},
         {QStringLiteral("CPFCNPJ"), QStringLiteral("123.456.789-00")},
         {QStringLiteral("Fone"), QStringLiteral("(19)3232-0000")},
         {QStringLiteral("Celular"), QStringLiteral("(19)99876-5432")},
         {QStringLiteral("Equopamento"), QStringLiteral("NOTEBOOK")},
         {QStringLiteral("NumSerie"), QStringLiteral("SN-123")},
         {QStringLiteral("DefeitoReclama"), QStringLiteral("TELA QUEBRADA")},
         {QStringLiteral("Obs"), QStringLiteral("CLIENTE AGUARDA ORÇAMENTO")},
         {QStringLiteral("Tecnico"), QStringLiteral("CARLOS")},
         {QStringLiteral("Atendente"), QStringLiteral("MARIA")},
         {QStringLiteral("DataEntrega"), QDate(2026, 12, 20)},
         {QStringLiteral("HoraEntrega"), QTime(14, 30)},
         {QStringLiteral("Desconto"), discount},
         {QStringLiteral("VrTotal"), gross - discount}});
    // Lines are tied to their order by its key in CodVenda, so they can be added only once the
    // order exists.
    for (const QString& line : lines)
        m_test->db().insertRow(
            QStringLiteral("tbitemsordem"),
            {{QStringLiteral("CodVenda"), key},
             {QStringLiteral("Descricao"), line.section(QLatin1Char('|'), 0, 0)},
             {QStringLiteral("Qtd"), line.section(QLatin1Char('|'), 1, 1).toDouble()},
             {QStringLiteral("ValorUni"), line.section(QLatin1Char('|'), 2, 2).toDouble()}});
    // Another order's line must not reach this coupon.
    m_test->db().insertRow(QStringLiteral("tbitemsordem"),
                           {{QStringLiteral("CodVenda"), key + 100},
                            {QStringLiteral("Descricao"), QStringLiteral("OUTRA ORDEM")},
                            {QStringLiteral("Qtd"), 1.0},
                            {QStringLiteral("ValorUni"), 9.0}});
    return key;
}

// An empty porta is stored as NULL, the state of a printer never configured, as distinct from the
// N of a disabled one. The Daruma column holds the model letter whatever the make.
void TestServiceOrderCoupon::setPrinter(const QString& porta, const QString& model) {
    Query::run(
        m_test->db(),
        QStringLiteral(
            R"(INSERT INTO "tbPortaImpressora" ("Porta", "Daruma") VALUES (:porta, :daruma))"),
        {{QStringLiteral(":porta"), porta.isEmpty() ? QVariant() : QVariant(porta)},
         {QStringLiteral(":daruma"), model}});
}

// Each row pairs order lines with the text they should produce and a model letter with its paper
// ending. The fixed parts of the coupon are in orderCoupon().
void TestServiceOrderCoupon::orderCoupon_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("equipmentLabel"); // as the screen shows it; empty: default wording
    QTest::addColumn<QString>("serialLabel");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QStringList>("itemLines");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QByteArray>("ending");

    // The sub-total is the sum before the discount: 150 + 15 = 165, then 165 - 5 = 160. A
    // fractional quantity prints without padding, as 0,5.
    QTest::newRow("two lines, sub-total before discount, Daruma")
        << QStringLiteral("D") << QString() << QString()
        << QStringList{QStringLiteral("TROCA DE TELA|1|150"),
                       QStringLiteral("PASTA TÉRMICA|0.5|30")}
        << 5.0
        << QStringList{QStringLiteral(" 1  X  TROCA DE TELA"),
                       QStringLiteral("                    R$ 150,00  R$ 150,00"),
                       QStringLiteral(" 0,5  X  PASTA TÉRMICA"),
                       QStringLiteral("                    R$ 30,00  R$ 15,00")}
        << QStringList{QStringLiteral("SUB-TOTAL R$.....:         R$ 165,00"),
                       QStringLiteral("DESCONTO.........:         R$ 5,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 160,00")}
        << CutDaruma;
    // An order without lines still prints its totals, all of them zero.
    QTest::newRow("no lines, Epson cut")
        << QStringLiteral("E") << QString() << QString() << QStringList() << 0.0 << QStringList()
        << QStringList{QStringLiteral("SUB-TOTAL R$.....:         R$ 0,00"),
                       QStringLiteral("DESCONTO.........:         R$ 0,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 0,00")}
        << CutEpson;
    // Totals group the thousands and item lines do not: 2 x 1200.25 prints as 2400,50 on the item
    // and as 2.400,50 in the sub-total. After the discount of 1000 there remain 1.400,50.
    QTest::newRow("thousands, other model without cut")
        << QStringLiteral("N") << QString() << QString()
        << QStringList{QStringLiteral("PLACA MÃE|2|1200.25")} << 1000.0
        << QStringList{QStringLiteral(" 2  X  PLACA MÃE"),
                       QStringLiteral("                    R$ 1200,25  R$ 2400,50")}
        << QStringList{QStringLiteral("SUB-TOTAL R$.....:         R$ 2.400,50"),
                       QStringLiteral("DESCONTO.........:         R$ 1.000,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 1.400,50")}
        << NoCut;
    // This model expects the same ending as the Daruma one.
    QTest::newRow("personalised labels, Bematech")
        << QStringLiteral("B") << QStringLiteral("APARELHO") << QStringLiteral("IMEI")
        << QStringList{QStringLiteral("MÃO DE OBRA|1|80")} << 0.0
        << QStringList{QStringLiteral(" 1  X  MÃO DE OBRA"),
                       QStringLiteral("                    R$ 80,00  R$ 80,00")}
        << QStringList{QStringLiteral("SUB-TOTAL R$.....:         R$ 80,00"),
                       QStringLiteral("DESCONTO.........:         R$ 0,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 80,00")}
        << CutDaruma;
}

void TestServiceOrderCoupon::orderCoupon() {
    QFETCH(QString, model);
    QFETCH(QString, equipmentLabel);
    QFETCH(QString, serialLabel);
    QFETCH(QStringList, lines);
    QFETCH(double, discount);
    QFETCH(QStringList, itemLines);
    QFETCH(QStringList, totals);
    QFETCH(QByteArray, ending);

    // The data is read back from the database, so this also covers the reading, including the line
    // of another order that must stay out.
    const auto data = ServiceOrderReportData::read(m_test->db(), order(lines, discount));
    QMap<QString, QString> shown;
    // An empty map stands for a screen without personalised labels; the coupon then uses its
    // default wording. Equipment and serial are set together, as the table always gives both or
    // neither.
    if (!equipmentLabel.isEmpty())
        shown = {{QStringLiteral("Equipamento"), equipmentLabel},
                 {QStringLiteral("NSerie"), serialLabel}};
    const ReceiptDocument coupon = ServiceOrderCoupon::order(
        data, ServiceOrderCoupon::labels(shown, data), m_test->clock().now(), model, Latin1);

    // The same fallback written out by hand, so the expected text does not come from the code
    // being tested.
    const QString equipment =
        equipmentLabel.isEmpty() ? QStringLiteral("Equipamento") : equipmentLabel;
    const QString serial = serialLabel.isEmpty() ? QStringLiteral("Nº Serie") : serialLabel;
    // Spacing, dots and capitals are part of the layout and must match exactly. The order number
    // is padded to six digits (12 becomes 000012), and date and hour come from the test clock, not
    // from the order.
    QStringList expected{
        QString(40, QLatin1Char('=')),
        QStringLiteral("LOJA SÃO JOÃO"),
        QStringLiteral("RUA DAS FLORES, 100 - CENTRO"),
        QStringLiteral("CAMPINAS-SP, Fone: (19)3232-1000/(19)3232-2000"),
        QStringLiteral("CNPJ:12.345.678/0001-90 - IE:123.456.789.110"),
        QString(40, QLatin1Char('=')),
        QStringLiteral("O.S No......: 000012"),
        QStringLiteral("Data........: 18/12/2026 Hora: 10:30:00"),
        QStringLiteral("=========== DADOS DO CLIENTE  =========="),
        QStringLiteral("Cliente.....: JOSÉ DA SILVA"),
        QStringLiteral("CPF/CNPJ....: 123.456.789-00"),
        QStringLiteral("FONE(S).....: (19)3232-0000 / (19)99876-5432"),
        Single,
        equipment + QStringLiteral(" NOTEBOOK"),
        serial + QStringLiteral(".: SN-123"),
        Single,
        QStringLiteral("QTDE.   PRODUTO    VALOR UN  VALOR TOTAL"),
        Single,
    };
    // The item and total lines of the row go between the rules; with no items, two dashed rules
    // follow each other. The signature and thanks lines carry their own padding.
    expected << itemLines << Single << totals << Single
             << QStringLiteral("TECNICO.: CARLOS Atendente.: MARIA")
             << QStringLiteral("---------------------------------------_") << QString()
             << QString(40, QLatin1Char('_'))
             << QStringLiteral("             ASSINATURA CLIENTE         ")
             << QStringLiteral("---------------------------------------_")
             << QStringLiteral("         AGRADECEMOS A PREFERENCIA !    ");
    // Comparing bytes instead of text also covers the code page, the line ends and the cut.
    QCOMPARE(coupon.bytes(), encoded(expected, Latin1) + ending);
}

void TestServiceOrderCoupon::deliveryCoupon_data() {
    QTest::addColumn<bool>("labelRow");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QStringList>("labelLines"); // equipment, serial, defect

    // Equipment and serial have default captions but the defect has none, so its line begins with
    // the colon.
    QTest::newRow("no label row: default captions, empty defect label, Daruma")
        << false << QStringLiteral("D") << Latin1
        << QStringList{QStringLiteral("Equipamento NOTEBOOK"), QStringLiteral("Nº Serie.: SN-123"),
                       QStringLiteral(": ")};
    QTest::newRow("stored labels, IBM850, other model")
        << true << QStringLiteral("N") << QStringLiteral("IBM850")
        << QStringList{QStringLiteral("APARELHO NOTEBOOK"), QStringLiteral("IMEI.: SN-123"),
                       QStringLiteral("Problema: ")};
}

// Unlike the order coupon test, this one takes the labels from the table through
// FieldLabels::read(), not from a map passed in by hand.
void TestServiceOrderCoupon::deliveryCoupon() {
    QFETCH(bool, labelRow);
    QFETCH(QString, model);
    QFETCH(QString, codePage);
    QFETCH(QStringList, labelLines);

    // Has to be inserted before the labels are read below. Without the row they come back with the
    // defaults.
    if (labelRow)
        m_test->db().insertRow(QStringLiteral("tbCamposRef"),
                               {{QStringLiteral("Equipamento"), QStringLiteral("APARELHO")},
                                {QStringLiteral("NSerie"), QStringLiteral("IMEI")},
                                {QStringLiteral("DadosOS"), QStringLiteral("Problema")},
                                {QStringLiteral("Obs"), QStringLiteral("Nota")},
                                {QStringLiteral("Previsao"), QStringLiteral("PEÇAS")}});
    // The delivery receipt lists no items, so an order without lines is enough.
    const auto data = ServiceOrderReportData::read(m_test->db(), order({}, 0));
    const ReceiptDocument coupon = ServiceOrderCoupon::delivery(
        data, ServiceOrderCoupon::labels(FieldLabels::read(m_test->db()), data),
        m_test->clock().now(), model, codePage);

    // The promised delivery, 20/12/2026 at 14:30, comes from the order, while the date further up
    // is the clock's. The remarks caption stays OBSERVAÇÕES in both rows, even where the stored
    // label for Obs is Nota.
    const QStringList expected{
        QStringLiteral("==========   RECIBO DE ENTREGA   ======="),
        QStringLiteral("LOJA SÃO JOÃO"),
        QStringLiteral("RUA DAS FLORES, 100 - CENTRO"),
        QStringLiteral("CAMPINAS-SP, Fone: (19)3232-1000/(19)3232-2000"),
        QStringLiteral("=========== Recibo de Entrega =========="),
        QStringLiteral("O.S No....: 000012"),
        QStringLiteral("TECNICO: CARLOS Atendente.: MARIA"),
        QStringLiteral("DATA......: 18/12/2026 Hora: 10:30:00"),
        QStringLiteral("CLIENTE...: JOSÉ DA SILVA"),
        Single,
        labelLines.at(0),
        labelLines.at(1),
        QStringLiteral("Previsao Entrega.: 20/12/2026 as 14:30:00"),
        Single,
        labelLines.at(2),
        QStringLiteral("TELA QUEBRADA"),
        QStringLiteral("OBSERVAÇÕES: "),
        QStringLiteral("CLIENTE AGUARDA ORÇAMENTO"),
        Single,
        QStringLiteral("        AGRADECEMOS A PREFERENCIA    !  "),
    };
    QCOMPARE(coupon.bytes(),
             encoded(expected, codePage) + (model == QLatin1String("D") ? CutDaruma : NoCut));
    // The accented caption in the page's own bytes (Ç and Õ differ between the two pages).
    const QByteArray caption = codePage == Latin1 ? QByteArray("OBSERVA\xc7\xd5"
                                                               "ES: \r\n")
                                                  : QByteArray("OBSERVA\x80\xe5"
                                                               "ES: \r\n");
    // The comparison above encodes its expected text with QStringEncoder, while this one checks
    // bytes written by hand, so a wrong code page cannot cancel out. The literals are split before
    // ES because a hex escape would otherwise take the E as another digit.
    QVERIFY(coupon.bytes().contains(caption));
}

void TestServiceOrderCoupon::couponNeedsTheEnabledPrinter_data() {
    QTest::addColumn<QString>("porta");
    QTest::newRow("never configured") << QString();
    QTest::newRow("disabled") << QStringLiteral("N");
}

// Without an enabled printer the user gets the message and then the printer settings window, and
// nothing is printed.
void TestServiceOrderCoupon::couponNeedsTheEnabledPrinter() {
    QFETCH(QString, porta);
    setPrinter(porta, QStringLiteral("D"));
    const qint64 key = order({QStringLiteral("TROCA DE TELA|1|150")}, 0);
    QString settingsWindow;
    m_test->messages().expect(QStringLiteral("Impressora Não fiscal não foi configurada!"));
    // deliveryCoupon() blocks while the settings window is open, so the closing has to be queued
    // beforehand. The timer fires inside the window's own event loop, notes the title and closes
    // it, which lets the call return. If no window is up, the title stays empty and the comparison
    // below fails.
    QTimer::singleShot(0, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            settingsWindow = modal->windowTitle();
            modal->close();
        }
    });
    ServiceOrderPrintouts(m_test->context(), nullptr)
        .deliveryCoupon(ServiceOrderReportData::read(m_test->db(), key));
    QCOMPARE(settingsWindow, QStringLiteral("Porta da Impressora"));
    QVERIFY(m_test->printer().jobs().isEmpty());
}

void TestServiceOrderCoupon::cancelledDialogPrintsNothing() {
    setPrinter(QStringLiteral("S"), QStringLiteral("E"));
    const qint64 key = order({QStringLiteral("TROCA DE TELA|1|150")}, 0);
    // An empty choice stands for the printer dialog being cancelled.
    m_test->messages().expectPrinter(std::nullopt);
    ServiceOrderPrintouts(m_test->context(), nullptr)
        .orderCoupon(ServiceOrderReportData::read(m_test->db(), key));
    QVERIFY(m_test->printer().jobs().isEmpty());
    // The printer choice is the single thing shown: after a cancel there must be no success
    // message.
    QCOMPARE(m_test->messages().shown().size(), 1);
}

void TestServiceOrderCoupon::couponGoesToTheChosenPrinterWithTheScreenLabels() {
    setPrinter(QStringLiteral("S"), QStringLiteral("E"));
    const qint64 key = order({QStringLiteral("TROCA DE TELA|1|150")}, 0);
    // The two expectations follow the order in which the user meets them: first the printer
    // choice, then the confirmation.
    m_test->messages().expectPrinter(QStringLiteral("Balcao"));
    m_test->messages().expect(QStringLiteral("Impressão Enviada com Sucesso!"));
    ServiceOrderPrintouts printouts(m_test->context(), nullptr);
    // Labels set here must reach the coupon although the label table is empty, so what the screen
    // shows is what gets printed.
    printouts.setFieldLabels({{QStringLiteral("Equipamento"), QStringLiteral("APARELHO")},
                              {QStringLiteral("NSerie"), QStringLiteral("IMEI")}});
    printouts.orderCoupon(ServiceOrderReportData::read(m_test->db(), key));

    QCOMPARE(m_test->printer().jobs().size(), 1);
    const CapturePrinter::Job& job = m_test->printer().jobs().constFirst();
    QCOMPARE(job.title, QStringLiteral("CUPOM DE VENDA"));
    QCOMPARE(job.printer, QStringLiteral("Balcao"));
    // Including the line ends checks that each label starts its line and that the serial follows
    // directly after the equipment.
    QVERIFY(job.bytes().contains("\r\nAPARELHO NOTEBOOK\r\nIMEI.: SN-123\r\n"));
    // The ending shows that the model letter stored by setPrinter() was used for the cut.
    QVERIFY(job.bytes().endsWith(CutEpson));
}

// A full application is needed here, since the printing tests open a real window.
QTEST_MAIN(TestServiceOrderCoupon)
#include "tst_serviceordercoupon.moc"
