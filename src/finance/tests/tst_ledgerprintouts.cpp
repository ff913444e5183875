/*
 * Checks what the ledger prints: the payables listing as raw receipt printer bytes, and the
 * receivables and payables list reports as the texts of a rendered page. The listing tests pass
 * hand-made lines straight to PayablesListing::document, or take them from a LedgerBook that reads
 * records stored by the builders. The report tests run the longer path from stored records through
 * LedgerBook, LedgerReport and ReportRenderer. The tests share the context in m_test, whose clock
 * is fixed so that printed dates and times can be compared.
 */
#include <QTest>

#include "data/cursor.h"
#include "finance/core/accountrules.h"
#include "finance/core/ledgerbook.h"
#include "finance/core/ledgerreport.h"
#include "finance/core/payableslisting.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/testcontext.h"

#include <memory>

// What the account windows print: the list reports and the payables listing on the receipt
// printer, byte for byte.
class TestLedgerPrintouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void payablesListingByteForByte();
    void threePayablesMakeThreeGroupsOnOneLine();
    void recordTextsLoseTheirControlCharacters();
    void listReports_data();
    void listReports();
    // Uses the rows of listReports_data again; the test reads just the payables column of them.
    void anEmptyListPrintsItsTitleAndTotal_data() { listReports_data(); }
    void anEmptyListPrintsItsTitleAndTotal();

private:
    std::unique_ptr<TestContext> m_test;
};

namespace {

// The literals are UTF-8, so accented letters have to come in through fromUtf8. A NUL inside the
// literal would end the text early.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

CompanyData shop() {
    CompanyData data;
    data.name = text("LOJA DO ZÉ");
    data.address = text("RUA A, 10");
    data.district = text("CENTRO");
    data.city = text("CURITIBA");
    data.state = text("PR");
    data.phone = text("(41)3333-4444");
    data.phone2 = text("(41)99999-0000");
    data.taxNumber = text("12.345.678/0001-95");
    data.stateRegistration = text("123456");
    return data;
}

// Keeps the order in which the page hands out its texts; listReports relies on it to find the
// title first. Pages count from 0.
QStringList pageTexts(const RenderedReport& report, int page) {
    QStringList texts;
    for (const RenderedPage::Text* t : report.pages.at(size_t(page)).texts())
        texts << t->text;
    return texts;
}

} // namespace

// Qt Test calls this before each test function and each data row, so every run starts with a
// context of its own. The listing must print this very time, as 14:05:09.
void TestLedgerPrintouts::init() {
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 12, 18), QTime(14, 5, 9)));
}

// An expected message that never came up fails the test here, with the pending text as the reason.
// QVERIFY2 then returns before the reset, and the next init() replaces the context.
void TestLedgerPrintouts::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestLedgerPrintouts::payablesListingByteForByte() {
    // Amounts are in cents: 12345 prints as 123,45. The second line has no date and a description
    // longer than its column.
    const QList<PayablesListing::Line> lines{
        {text("05/12/2026"), text("CONTA DE LUZ"), 12345},
        {QString(), text("ALUGUEL DA LOJA E DO DEPÓSITO DOS FUNDOS"), 150000},
    };
    // The total is handed in beside the lines: 12345 + 150000 = 162345 cents, printed as 1.623,45.
    const ReceiptDocument doc = PayablesListing::document(
        shop(), text("01/12/2026"), text("31/12/2026"), m_test->clock().now(), lines, 162345,
        QString(), text("windows-1252"));
    const QByteArray rule(54, '-');
    QByteArray expected;
    expected += "\x0f";
    expected += QByteArray("LOJA DO Z\xc9").leftJustified(50) + "\r\n";
    expected += QByteArray("RUA A, 10 - CENTRO").leftJustified(50) + "\r\n";
    // With both phones this line is exactly 50 characters long, so the padding adds nothing.
    expected +=
        QByteArray("CURITIBA-PR - Fone: (41)3333-4444 / (41)99999-0000").leftJustified(50) + "\r\n";
    expected += QByteArray("CNPJ:12.345.678/0001-95 - IE:123456").leftJustified(50) + "\r\n";
    expected += rule + "\r\n";
    expected += "--------------------- Relatorio ----------------------\r\n";
    expected += rule + "\r\n";
    expected += QByteArray("Periodo de ....: 01/12/2026a 31/12/2026").leftJustified(50) + "\r\n";
    // The text is 39 characters long already. leftJustified does not cut by default, so the width
    // of 30 changes nothing.
    expected += QByteArray("Data........: 18/12/2026 Hora: 14:05:09").leftJustified(30) + "\r\n";
    expected += "\r\n";
    expected += "DATA.        DESCRICAO                     VALOR TOTAL\r\n";
    expected += rule + "\r\n";
    // A group takes 62 characters: 10 for the date, 2 blanks, 28 for the description, 4 blanks and
    // 18 for the amount. Groups follow each other without a line break; \r\n comes after the last
    // one.
    expected += "05/12/2026  CONTA DE LUZ                    R$ 123,45         ";
    // The missing date leaves 12 blanks. The description is cut after 28 characters, at "DEPÓSIT",
    // and Ó is the single byte D3 in windows-1252.
    expected += "            ALUGUEL DA LOJA E DO DEP\xd3SIT    R$ 1.500,00       ";
    expected += "\r\n";
    expected += rule + "\r\n";
    expected += "\x0f"
                "VALOR TOTAL R$.:                    \x12"
                "R$ 1.623,45\r\n";
    expected += "\x0f" + rule + "\r\n";
    expected += "O SEGREDO DE GASTAR MENOS E PESQUISAR! !\r\n";
    expected += rule + "\r\n";
    // fromHex skips characters that are not hex digits, so the blanks in the string add no bytes.
    expected += QByteArray::fromHex("40232425A8262A2A26A825252424 23A8252423402126 25A82423402140"
                                    "23242324 25A824402340402425 24A8252423402124242123") +
                "\r\n";
    expected += "\r\n\r\n\r\n\r\n\r\n";
    // Line by line first, so that a difference names its line.
    QCOMPARE(doc.bytes().split('\n'), expected.split('\n'));
    QCOMPARE(doc.bytes(), expected);
    QCOMPARE(PayablesListing::SentMessage, text("Impressão Enviada com Sucesso!!!"));
}

void TestLedgerPrintouts::threePayablesMakeThreeGroupsOnOneLine() {
    Builders& build = m_test->build();
    build.payable({{text("Fantasia"), text("LUZ")},
                   {text("DataPagamento"), QDate(2026, 12, 1)},
                   {text("Valordocumento"), 10.0}});
    build.payable({{text("Fantasia"), text("ÁGUA")},
                   {text("DataPagamento"), QDate(2026, 12, 2)},
                   {text("Valordocumento"), 20.5}});
    build.payable({{text("Fantasia"), text("GÁS")},
                   {text("DataPagamento"), QDate(2026, 12, 3)},
                   {text("Valordocumento"), 1234.56}});
    LedgerBook book(LedgerProfile::payables(), m_test->db(), m_test->clock(), m_test->messages());
    book.open();
    // All three payables have a payment date, so the search for paid ones finds them all. That
    // date is also the one printed in each group.
    QVERIFY(book.chooseSearch(SearchChoice::Paid));
    const QList<PayablesListing::Line> lines = PayablesListing::lines(book.list());
    QCOMPARE(lines.size(), 3);
    const QByteArray bytes =
        PayablesListing::document(shop(), {}, {}, m_test->clock().now(), lines, book.totalCents(),
                                  QString(), text("windows-1252"))
            .bytes();
    // The total line begins with VALOR TOTAL too, but goes on with "R$.:" and therefore does not
    // match. What follows the match up to the next \r\n is the run of groups.
    const QByteArray heading = "VALOR TOTAL\r\n" + QByteArray(54, '-') + "\r\n";
    const qsizetype start = bytes.indexOf(heading) + heading.size();
    const qsizetype end = bytes.indexOf("\r\n", start);
    const QByteArray groups = bytes.mid(start, end - start);
    QCOMPARE(groups.size(), 3 * 62);
    QCOMPARE(groups.left(62),
             QByteArray("01/12/2026  LUZ                             R$ 10,00          "));
    QCOMPARE(groups.mid(62, 62),
             QByteArray("02/12/2026  \xc1GUA                            R$ 20,50          "));
    QCOMPARE(groups.mid(124),
             QByteArray("03/12/2026  G\xc1S                             R$ 1.234,56       "));
    // 10,00 + 20,50 + 1.234,56 = 1.265,06.
    QVERIFY(bytes.contains("\x12R$ 1.265,06\r\n"));
    // An Epson is told the page first; the rest is the same.
    const QByteArray epson =
        PayablesListing::document(shop(), {}, {}, m_test->clock().now(), lines, book.totalCents(),
                                  text("E"), text("windows-1252"))
            .bytes();
    QCOMPARE(epson, QByteArray("\x1bt\x10") + bytes);
    // Another code page changes the number in the leading command, 2 in place of 16; the 0x0f that
    // opens the listing comes right after it.
    const QByteArray ibm850 =
        PayablesListing::document(shop(), {}, {}, m_test->clock().now(), lines, book.totalCents(),
                                  text("E"), text("IBM850"))
            .bytes();
    QVERIFY(ibm850.startsWith("\x1bt\x02\x0f"));
}

void TestLedgerPrintouts::recordTextsLoseTheirControlCharacters() {
    CompanyData data = shop();
    // Put together from single QChars because text() would stop at the NUL.
    data.name = QStringLiteral("LOJA") + QChar(0x1b) + QStringLiteral("p") + QChar(0) +
                QChar(0x19) + QStringLiteral("ú");
    const QString reference =
        QStringLiteral("A") + QChar(0x1b) + QStringLiteral("B\nC\tD") + QChar(0x7f);
    const QByteArray bytes = PayablesListing::document(data, {}, {}, m_test->clock().now(),
                                                       {{QString(), reference, 100}}, 100,
                                                       QString(), text("windows-1252"))
                                 .bytes();
    // This holds because the printer code is empty. With "E" the listing itself starts with an
    // escape byte.
    QVERIFY(!bytes.contains('\x1b'));
    QVERIFY(!bytes.contains('\t'));
    QVERIFY(!bytes.contains('\x7f'));
    // Each control character becomes one blank and none is dropped: the NUL and 0x19 in a row
    // leave two blanks before the ú.
    QVERIFY(bytes.contains(QByteArray(QByteArray("LOJA p  \xfa").leftJustified(50) + "\r\n")));
    // Each control character, a line break too, is a space: the group keeps its 62 characters.
    QVERIFY(bytes.contains("            A B C D                         R$ 1,00           \r\n"));
}

// Paper sizes are in millimetres: receivables print on US Letter, payables on A4.
void TestLedgerPrintouts::listReports_data() {
    QTest::addColumn<bool>("payables");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QSizeF>("paper");
    QTest::newRow("receivables") << false
                                 << QStringList{text("Emissão"),    text("Codigo"), text("Entrada"),
                                                text("Vencimento"), text("Valor"),  text("Nome")}
                                 << QSizeF(215.9, 279.4);
    QTest::newRow("payables") << true
                              << QStringList{text("Emissão"), text("Saída"),  text("Dt Venc."),
                                             text("Valor"),   text("Credor"), text("Data Pag")}
                              << QSizeF(210, 297);
}

void TestLedgerPrintouts::listReports() {
    QFETCH(bool, payables);
    QFETCH(QStringList, headings);
    QFETCH(QSizeF, paper);
    const LedgerProfile& profile =
        payables ? LedgerProfile::payables() : LedgerProfile::receivables();
    // Stores the same fields in whichever table the row is about, so both reports are held against
    // one set of expected texts.
    const auto add = [&](const QVariantMap& fields) {
        return payables ? m_test->build().payable(fields) : m_test->build().receivable(fields);
    };
    add({{text("Codigo"), 7},
         {text("Fantasia"), text("CONSERTO")},
         {text("Nome"), text("ANA")},
         {text("DataEmissao"), QDate(2026, 12, 1)},
         {text("DataVencimento"), QDate(2026, 12, 20)},
         {text("Valordocumento"), 1234.5}});
    add({{text("Codigo"), 8},
         {text("Fantasia"), text("PEÇA")},
         {text("Nome"), text("BIA")},
         {text("DataEmissao"), QDate(2026, 12, 2)},
         {text("DataVencimento"), QDate(2026, 12, 21)},
         {text("Valordocumento"), 0.1}});
    LedgerBook book(profile, m_test->db(), m_test->clock(), m_test->messages());
    book.open();
    const LedgerReport report(profile, book.list(), book.totalCents());
    const RenderedReport out = ReportRenderer::render(report.definition(), m_test->clock());
    QCOMPARE(out.title, profile.reportTitle);
    QCOMPARE(out.page.size(), paper);
    QCOMPARE(out.pageCount(), 1);
    const QStringList texts = pageTexts(out, 0);
    QCOMPARE(texts.first(), profile.reportTitle);
    for (const QString& heading : headings)
        QVERIFY2(texts.contains(heading), qPrintable(heading));
    QVERIFY(texts.contains(text("CONSERTO")));
    QVERIFY(texts.contains(text("20/12/2026")));
    QVERIFY(texts.contains(text("1.234,50")));
    QVERIFY(texts.contains(text("0,10")));
    // The receivables report has a code column, printed with six digits; the payables report must
    // not show the code.
    QCOMPARE(texts.contains(text("000007")), !payables);
    QVERIFY(texts.contains(text("TOTAL")));
    // 1234,50 + 0,10 = 1.234,60, so the small amount counts in the total too.
    QVERIFY(texts.contains(text("1.234,60")));
}

// Without records the report still has one page, and the total reads 0,00 instead of being left
// out.
void TestLedgerPrintouts::anEmptyListPrintsItsTitleAndTotal() {
    QFETCH(bool, payables);
    const LedgerProfile& profile =
        payables ? LedgerProfile::payables() : LedgerProfile::receivables();
    LedgerBook book(profile, m_test->db(), m_test->clock(), m_test->messages());
    book.open();
    const LedgerReport report(profile, book.list(), book.totalCents());
    const RenderedReport out = ReportRenderer::render(report.definition(), m_test->clock());
    QCOMPARE(out.pageCount(), 1);
    const QStringList texts = pageTexts(out, 0);
    QVERIFY(texts.contains(profile.reportTitle));
    QVERIFY(texts.contains(text("TOTAL")));
    QVERIFY(texts.contains(text("0,00")));
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class.
QTEST_MAIN(TestLedgerPrintouts)
#include "tst_ledgerprintouts.moc"
