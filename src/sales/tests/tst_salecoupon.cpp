/*
 * Compares the bytes of a printed sale coupon with expected text and checks how a sale is read
 * back from the database. The printing tests start from sale(), an input built in memory, change
 * the fields under test and pass it to SaleCoupon::document. The expected bytes come from lines()
 * applied to Head, a body and Tail, followed by the ending of the printer model, so one change in
 * the layout shows up in several tests. The reading tests fill the TestDatabase that init() makes
 * anew for each run. A test with a _data twin runs once per row and fetches its columns by name.
 */
#include <QTest>

#include "platform/receiptdocument.h"
#include "sales/core/salecoupon.h"
#include "support/builders.h"
#include "support/testdatabase.h"

#include <memory>

using Item = SaleCoupon::Item;

// Lets a list of items be a test column: addColumn and QFETCH pass values through Qt's meta-type
// system. The macro has to stand at global scope, which is why it comes before the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<SaleCoupon::Item>)

namespace {

// Builds one sale line. The code is the same for each item because the coupon does not print it; a
// 13-digit code is beyond a 32-bit integer but exact in a double.
Item item(double quantity, const QString& description, double unitPrice) {
    Item line;
    line.code = 7891000100103.0;
    line.description = description;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    return line;
}

// These texts appear again, already joined, in Head: address with district, city with state, and
// both phones separated by a slash. A change here needs the same change there.
CompanyData shop() {
    CompanyData company;
    company.name = QStringLiteral("MERCADINHO BOA VISTA");
    company.address = QStringLiteral("RUA DAS FLORES, 100");
    company.district = QStringLiteral("CENTRO");
    company.city = QStringLiteral("CAMPINAS");
    company.state = QStringLiteral("SP");
    company.phone = QStringLiteral("(19)3232-1000");
    company.phone2 = QStringLiteral("(19)99876-5432");
    company.taxNumber = QStringLiteral("12.345.678/0001-90");
    company.stateRegistration = QStringLiteral("123.456.789.110");
    return company;
}

// Sale 12 of MARIA SOUZA, seller 3: 2 × 25,00 and 1 × 50,00 with a discount of 5,00, printed by
// ANA on 07/03/2026 at 09:05:03.
SaleCoupon::Input sale(const QString& model) {
    SaleCoupon::Input input;
    input.sale.number = 12;
    input.sale.customerName = QStringLiteral("MARIA SOUZA");
    // The code is a number held in a QVariant, yet the coupon is expected to show "3" without
    // decimals. A null value is possible too and has its own row in saleLines_data().
    input.sale.sellerCode = 3.0;
    input.sale.payment = QStringLiteral("DINHEIRO");
    input.sale.discount = 5;
    input.sale.total = 95;
    input.sale.items = {item(2, QStringLiteral("CANETA AZUL"), 25),
                        item(1, QStringLiteral("CADERNO 96 FOLHAS"), 50)};
    input.company = shop();
    input.operatorName = QStringLiteral("ANA");
    // Day, month, hour, minute and second all have one digit, so the expected "07/03/2026 Hora:
    // 09:05:03" proves the zero padding. The date of the sale itself is left unset here, which
    // means the printed date has to come from this field.
    input.now = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3));
    input.model = model;
    input.codePage = QStringLiteral("ISO-8859-1");
    return input;
}

// Ends each text with CR LF, the last one included, so the model's ending can be appended
// directly. The conversion to Latin-1 matches the code page set in sale(); the texts passed in are
// plain ASCII.
QByteArray lines(const QStringList& texts) {
    QByteArray out;
    for (const QString& text : texts)
        out += text.toLatin1() + "\r\n";
    return out;
}

// The first eight lines of a coupon made from sale(), the same in the tests that compare whole
// coupons. The rules are 40 characters wide but the phone line has 50, so longer texts are
// expected whole, neither cut nor wrapped. Number 12 is padded to four digits.
const QStringList Head = {
    QStringLiteral("========================================"),
    QStringLiteral("MERCADINHO BOA VISTA"),
    QStringLiteral("RUA DAS FLORES, 100 - CENTRO"),
    QStringLiteral("CAMPINAS-SP - Fone: (19)3232-1000 / (19)99876-5432"),
    QStringLiteral("CNPJ:12.345.678/0001-90 - IE:123.456.789.110"),
    QStringLiteral("========================================"),
    QStringLiteral("Venda No....: 0012"),
    QStringLiteral("Data........: 07/03/2026 Hora: 09:05:03"),
};

// Follows the seller line and comes before the model's ending. Its two lines count in the index
// arithmetic of textGoesOutInThePrintersCodePage().
const QStringList Tail = {
    QStringLiteral("----------------------------------------"),
    QStringLiteral("         AGRADECEMOS A PREFERENCIA !    "),
};

// The lines of sale() from the customer to the seller.
const QStringList Body = {
    QStringLiteral("Cliente.....: MARIA SOUZA"),
    QStringLiteral("----------------------------------------"),
    QStringLiteral("QTDE.   PRODUTO    VALOR UN  VALOR TOTAL"),
    QStringLiteral("----------------------------------------"),
    QStringLiteral(" 2  X  CANETA AZUL"),
    QStringLiteral("                    R$ 25,00  R$ 50,00"),
    QStringLiteral(" 1  X  CADERNO 96 FOLHAS"),
    QStringLiteral("                    R$ 50,00  R$ 50,00"),
    QStringLiteral("----------------------------------------"),
    QStringLiteral("SUB-TOTAL R$.....:         R$ 100,00"),
    QStringLiteral("DESCONTO.........:         R$ 5,00"),
    QStringLiteral("TOTAL A PAGAR....:         R$ 95,00"),
    QStringLiteral("----------------------------------------"),
    QStringLiteral("Forma Pagamento: DINHEIRO"),
    QStringLiteral("----------------------------------------"),
    QStringLiteral("VENDEDOR: 3     Operador(a).: ANA"),
};

// Five empty lines come before the cut bytes of the models that have them; the others get eight
// empty lines and nothing more. EightLines is built from this constant, so it has to be defined
// after it.
const QByteArray FiveLines("\r\n\r\n\r\n\r\n\r\n");
const QByteArray EightLines = FiveLines + "\r\n\r\n\r\n";

} // namespace

// Qt Test finds the private slots through the meta-object and pairs each test with the slot of the
// same name plus _data. init() and cleanup() are names it knows and runs around each test, once
// per data row.
class TestSaleCoupon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void wholeCouponWithTheModelsEnding_data();
    void wholeCouponWithTheModelsEnding();
    void saleLines_data();
    void saleLines();
    void textGoesOutInThePrintersCodePage_data();
    void textGoesOutInThePrintersCodePage();
    void readsTheSaleWithItsItemsAndTheCompany();
    void readingAMissingSaleGivesNothing();

private:
    // Holds a database only between init() and cleanup(). The _data slots run before init(), so
    // the pointer is null there and rows cannot be built from it.
    std::unique_ptr<TestDatabase> m_test;
};

void TestSaleCoupon::init() {
    m_test = std::make_unique<TestDatabase>();
}

// Runs after a failed test as well, so rows left by one test do not reach the next.
void TestSaleCoupon::cleanup() {
    m_test.reset();
}

void TestSaleCoupon::wholeCouponWithTheModelsEnding_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("ending");
    QTest::newRow("Daruma") << QStringLiteral("D") << FiveLines + "\x1b\x6d";
    QTest::newRow("Bematech") << QStringLiteral("B") << FiveLines + "\x1b\x6d";
    // The length is given because the sequence ends in a zero byte; without it the constructor
    // would stop at that zero and the expected ending would be one byte short.
    QTest::newRow("Epson") << QStringLiteral("E") << FiveLines + QByteArray("\x1d\x56\x42\x00", 4);
    QTest::newRow("Outras") << QStringLiteral("N") << EightLines;
    // A null model gets the same ending as "N", eight empty lines without a cut.
    QTest::newRow("model never chosen") << QString() << EightLines;
}

void TestSaleCoupon::wholeCouponWithTheModelsEnding() {
    QFETCH(QString, model);
    QFETCH(QByteArray, ending);
    const ReceiptDocument coupon = SaleCoupon::document(sale(model));
    QCOMPARE(coupon.bytes(), lines(Head + Body + Tail) + ending);
    // QString treats null and empty as equal, so the row without a model passes here with either
    // of them.
    QCOMPARE(coupon.endingModel(), model);
}

void TestSaleCoupon::saleLines_data() {
    QTest::addColumn<QList<Item>>("items");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QVariant>("seller");
    QTest::addColumn<QStringList>("expected");

    // The same 40 dashes as the rules in Body and Tail.
    const QString rule(40, QLatin1Char('-'));
    const QString headings = QStringLiteral("QTDE.   PRODUTO    VALOR UN  VALOR TOTAL");
    const QString payment = QStringLiteral("Forma Pagamento: PIX");

    // The gap after the seller code stays at five spaces whether the code has one digit or two, so
    // "Operador" moves right instead of keeping its column. A zero discount still gets its line.
    QTest::newRow("no discount, seller of two digits")
        << QList<Item>{item(1, QStringLiteral("MOCHILA"), 100)} << 0.0 << 100.0
        << QStringLiteral("MARIA SOUZA") << QVariant(12.0)
        << QStringList{QStringLiteral("Cliente.....: MARIA SOUZA"),
                       rule,
                       headings,
                       rule,
                       QStringLiteral(" 1  X  MOCHILA"),
                       QStringLiteral("                    R$ 100,00  R$ 100,00"),
                       rule,
                       QStringLiteral("SUB-TOTAL R$.....:         R$ 100,00"),
                       QStringLiteral("DESCONTO.........:         R$ 0,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 100,00"),
                       rule,
                       payment,
                       rule,
                       QStringLiteral("VENDEDOR: 12     Operador(a).: ANA")};
    // Checks the dots between groups of three digits: 3 × 1.234,50 = 3.703,50, plus 1.234.567,89
    // gives 1.238.271,39, and less 271,39 leaves 1.238.000,00. Amounts are not aligned to a
    // column, so the line simply grows with them.
    QTest::newRow("thousands and millions")
        << QList<Item>{item(3, QStringLiteral("CADEIRA"), 1234.5),
                       item(1, QStringLiteral("BALCAO REFRIGERADO"), 1234567.89)}
        << 271.39 << 1238000.0 << QStringLiteral("MARIA SOUZA") << QVariant(3.0)
        << QStringList{QStringLiteral("Cliente.....: MARIA SOUZA"),
                       rule,
                       headings,
                       rule,
                       QStringLiteral(" 3  X  CADEIRA"),
                       QStringLiteral("                    R$ 1.234,50  R$ 3.703,50"),
                       QStringLiteral(" 1  X  BALCAO REFRIGERADO"),
                       QStringLiteral("                    R$ 1.234.567,89  R$ 1.234.567,89"),
                       rule,
                       QStringLiteral("SUB-TOTAL R$.....:         R$ 1.238.271,39"),
                       QStringLiteral("DESCONTO.........:         R$ 271,39"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 1.238.000,00"),
                       rule,
                       payment,
                       rule,
                       QStringLiteral("VENDEDOR: 3     Operador(a).: ANA")};
    // Quantities use a decimal comma and no trailing zeros, while amounts keep two decimals: 0,5 ×
    // 7,90 = 3,95 and 1,25 × 4,00 = 5,00, together 8,95.
    QTest::newRow("fractional quantities as plain numbers")
        << QList<Item>{item(0.5, QStringLiteral("QUEIJO KG"), 7.9),
                       item(1.25, QStringLiteral("FIO M"), 4)}
        << 0.0 << 8.95 << QStringLiteral("MARIA SOUZA") << QVariant(3.0)
        << QStringList{QStringLiteral("Cliente.....: MARIA SOUZA"),
                       rule,
                       headings,
                       rule,
                       QStringLiteral(" 0,5  X  QUEIJO KG"),
                       QStringLiteral("                    R$ 7,90  R$ 3,95"),
                       QStringLiteral(" 1,25  X  FIO M"),
                       QStringLiteral("                    R$ 4,00  R$ 5,00"),
                       rule,
                       QStringLiteral("SUB-TOTAL R$.....:         R$ 8,95"),
                       QStringLiteral("DESCONTO.........:         R$ 0,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 8,95"),
                       rule,
                       payment,
                       rule,
                       QStringLiteral("VENDEDOR: 3     Operador(a).: ANA")};
    // A null seller is printed as 0, not as an empty text.
    QTest::newRow("anonymous customer without seller")
        << QList<Item>{item(2, QStringLiteral("PILHA AA"), 3.5)} << 0.0 << 7.0
        << QStringLiteral("CONSUMIDOR") << QVariant()
        << QStringList{QStringLiteral("Cliente.....: CONSUMIDOR"),
                       rule,
                       headings,
                       rule,
                       QStringLiteral(" 2  X  PILHA AA"),
                       QStringLiteral("                    R$ 3,50  R$ 7,00"),
                       rule,
                       QStringLiteral("SUB-TOTAL R$.....:         R$ 7,00"),
                       QStringLiteral("DESCONTO.........:         R$ 0,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 7,00"),
                       rule,
                       payment,
                       rule,
                       QStringLiteral("VENDEDOR: 0     Operador(a).: ANA")};
    // The subtotal is the sum of the lines, not what the header holds.
    QTest::newRow("header total left behind")
        << QList<Item>{item(4, QStringLiteral("CAFE 500G"), 12.25)} << 1.0 << 20.0
        << QStringLiteral("MARIA SOUZA") << QVariant(3.0)
        << QStringList{QStringLiteral("Cliente.....: MARIA SOUZA"),
                       rule,
                       headings,
                       rule,
                       QStringLiteral(" 4  X  CAFE 500G"),
                       QStringLiteral("                    R$ 12,25  R$ 49,00"),
                       rule,
                       QStringLiteral("SUB-TOTAL R$.....:         R$ 49,00"),
                       QStringLiteral("DESCONTO.........:         R$ 1,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 20,00"),
                       rule,
                       payment,
                       rule,
                       QStringLiteral("VENDEDOR: 3     Operador(a).: ANA")};
    // With no item lines, the rule under the headings is followed at once by the rule above the
    // subtotal, and the sum of an empty list prints as 0,00.
    QTest::newRow("sale without items")
        << QList<Item>{} << 0.0 << 0.0 << QStringLiteral("MARIA SOUZA") << QVariant(3.0)
        << QStringList{QStringLiteral("Cliente.....: MARIA SOUZA"),
                       rule,
                       headings,
                       rule,
                       rule,
                       QStringLiteral("SUB-TOTAL R$.....:         R$ 0,00"),
                       QStringLiteral("DESCONTO.........:         R$ 0,00"),
                       QStringLiteral("TOTAL A PAGAR....:         R$ 0,00"),
                       rule,
                       payment,
                       rule,
                       QStringLiteral("VENDEDOR: 3     Operador(a).: ANA")};
}

void TestSaleCoupon::saleLines() {
    QFETCH(QList<Item>, items);
    QFETCH(double, discount);
    QFETCH(double, total);
    QFETCH(QString, customer);
    QFETCH(QVariant, seller);
    QFETCH(QStringList, expected);
    // Starts from the complete sale and replaces what the row varies; company, number, time and
    // operator stay, so Head still fits. Model "N" makes the ending EightLines. The payment set
    // below has to match the "PIX" line in the rows.
    SaleCoupon::Input input = sale(QStringLiteral("N"));
    input.sale.items = items;
    input.sale.discount = discount;
    input.sale.total = total;
    input.sale.customerName = customer;
    input.sale.sellerCode = seller;
    input.sale.payment = QStringLiteral("PIX");
    QCOMPARE(SaleCoupon::document(input).bytes(), lines(Head + expected + Tail) + EightLines);
}

// The expected bytes are written as hex escapes so that they do not depend on the encoding of the
// source. An escape takes in all hex digits after it, so a letter from A to F directly behind one
// would change the byte.
void TestSaleCoupon::textGoesOutInThePrintersCodePage_data() {
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QByteArray>("company");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("customer");
    QTest::addColumn<QByteArray>("seller");

    // Latin-1 has no euro sign, so it is expected as a question mark, while the accented letters
    // keep their own bytes.
    QTest::newRow("Latin-1") << QStringLiteral("ISO-8859-1")
                             << QByteArray("PAPELARIA S\xc3O JOS\xc9\r\n")
                             << QByteArray(" 1  X  L\xc1PIS N\xba 2 ?\r\n")
                             << QByteArray("Cliente.....: JO\xc3O\r\n")
                             << QByteArray("VENDEDOR: 3     Operador(a).: CONCEI\xc7\xc3O\r\n");
    // The same letters get other bytes here: Ã is C7, which is Ç in Latin-1. The euro sign is
    // missing from this code page too and becomes a question mark.
    QTest::newRow("IBM850") << QStringLiteral("IBM850")
                            << QByteArray("PAPELARIA S\xc7O JOS\x90\r\n")
                            << QByteArray(" 1  X  L\xb5PIS N\xa7 2 ?\r\n")
                            << QByteArray("Cliente.....: JO\xc7O\r\n")
                            << QByteArray("VENDEDOR: 3     Operador(a).: CONCEI\x80\xc7O\r\n");
    // Differs from the Latin-1 row only in the euro sign, which exists here as byte 80.
    QTest::newRow("windows-1252") << QStringLiteral("windows-1252")
                                  << QByteArray("PAPELARIA S\xc3O JOS\xc9\r\n")
                                  << QByteArray(" 1  X  L\xc1PIS N\xba 2 \x80\r\n")
                                  << QByteArray("Cliente.....: JO\xc3O\r\n")
                                  << QByteArray(
                                         "VENDEDOR: 3     Operador(a).: CONCEI\xc7\xc3O\r\n");
}

void TestSaleCoupon::textGoesOutInThePrintersCodePage() {
    QFETCH(QString, codePage);
    QFETCH(QByteArray, company);
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, customer);
    QFETCH(QByteArray, seller);
    SaleCoupon::Input input = sale(QStringLiteral("N"));
    input.codePage = codePage;
    input.company.name = QStringLiteral("PAPELARIA SÃO JOSÉ");
    input.sale.customerName = QStringLiteral("JOÃO");
    // The leading :: is needed because the fetched column named item hides the helper function of
    // that name.
    input.sale.items = {::item(1, QStringLiteral("LÁPIS Nº 2 €"), 1.5)};
    input.operatorName = QStringLiteral("CONCEIÇÃO");
    // Uses the separate writes instead of the joined bytes, so a line can be picked by its index
    // and compared with its line end.
    const QList<QByteArray> writes = SaleCoupon::document(input).chunks();
    // One write per line: the company is the second, the customer the ninth, the first item
    // line the thirteenth, the seller the fourth before the thanks and the ending.
    QCOMPARE(writes.at(1), company);
    QCOMPARE(writes.at(8), customer);
    // Index 12 comes after eight lines of Head, the customer, a rule, the headings and another
    // rule.
    QCOMPARE(writes.at(12), item);
    // Counted from the end: model "N" adds eight writes, one per empty line, and Tail has two
    // before them, so the seller is the eleventh from the end.
    QCOMPARE(writes.at(writes.size() - 8 - 3), seller);
}

void TestSaleCoupon::readsTheSaleWithItsItemsAndTheCompany() {
    Database& db = m_test->db();
    Builders builders(db);
    db.insertRow(QStringLiteral("empresa"), {{QStringLiteral("Empresa"), QStringLiteral("LOJA 1")},
                                             {QStringLiteral("Cidade"), QStringLiteral("SANTOS")}});
    db.insertRow(QStringLiteral("empresa"),
                 {{QStringLiteral("Empresa"), QStringLiteral("LOJA 2")}});
    // A sale before and another after the one being read, each with an item of its own, show that
    // only the items linked to the key are picked up.
    builders.sale({}, {{1, 9, 1.0}});
    // The items are given as code, quantity and unit price. The null seller has to come back as
    // null, not as zero.
    const qint64 key = builders.sale({{QStringLiteral("DtVenda"), QDate(2026, 2, 3)},
                                      {QStringLiteral("CodCliente"), 7},
                                      {QStringLiteral("NomeCliente"), QStringLiteral("PEDRO")},
                                      {QStringLiteral("CodVendedor"), QVariant()},
                                      {QStringLiteral("ForPagamento"), QStringLiteral("CHEQUE")},
                                      {QStringLiteral("VLDesconto"), 1.5},
                                      {QStringLiteral("VrVenda"), 30.0},
                                      {QStringLiteral("Obs"), QStringLiteral("ENTREGAR")}},
                                     {{7891000100103, 2, 12.0}, {42, 0.5, 10.0}});
    // The row a totalisation leaves behind while a sale has no items.
    db.insertRow(QStringLiteral("tbItems"), {{QStringLiteral("Link"), key}});
    builders.sale({}, {{3, 4, 2.0}});

    const std::optional<SaleCoupon::Input> input = SaleCoupon::read(db, key);
    // A failed QVERIFY leaves the test at once, so the empty optional is not dereferenced below.
    QVERIFY(input);
    const SaleCoupon::Sale& sale = input->sale;
    QCOMPARE(sale.key, key);
    QCOMPARE(sale.numberText(), QStringLiteral("0002"));
    QCOMPARE(sale.date, QDate(2026, 2, 3));
    QCOMPARE(sale.customerCode.toInt(), 7);
    QCOMPARE(sale.customerName, QStringLiteral("PEDRO"));
    QVERIFY(sale.sellerCode.isNull());
    QCOMPARE(sale.payment, QStringLiteral("CHEQUE"));
    QCOMPARE(sale.discount, 1.5);
    QCOMPARE(sale.total, 30.0);
    QCOMPARE(sale.remarks, QStringLiteral("ENTREGAR"));
    // Three rows in tbItems carry this key, but the one holding nothing except the link must not
    // become an item.
    QCOMPARE(sale.items.size(), 2);
    QCOMPARE(sale.items.at(0).code.toDouble(), 7891000100103.0);
    QCOMPARE(sale.items.at(0).description, QStringLiteral("PRODUTO 7891000100103"));
    QCOMPARE(sale.items.at(0).quantity, 2.0);
    QCOMPARE(sale.items.at(0).unitPrice, 12.0);
    QCOMPARE(sale.items.at(1).quantity, 0.5);
    // 2 × 12,00 + 0,5 × 10,00 = 29,00. The stored total is 30,00 and the discount 1,50, so a value
    // taken from the header could not pass for the sum of the items.
    QCOMPARE(sale.grossTotal(), 29.0);
    // Two company rows exist and the one inserted first is expected.
    QCOMPARE(input->company.name, QStringLiteral("LOJA 1"));
    QCOMPARE(input->company.city, QStringLiteral("SANTOS"));
}

void TestSaleCoupon::readingAMissingSaleGivesNothing() {
    // Stores one sale first, so the lookup fails because of the key and not because the table is
    // empty.
    Builders(m_test->db()).sale({}, {{1, 1, 1.0}});
    QVERIFY(!SaleCoupon::read(m_test->db(), 99));
    QVERIFY(!SaleCoupon::readSale(m_test->db(), 99));
}

// Supplies main() and runs the slots of the class. The moc file is included below because a class
// with Q_OBJECT declared in a .cpp needs its generated code in the same translation unit.
QTEST_MAIN(TestSaleCoupon)
#include "tst_salecoupon.moc"
