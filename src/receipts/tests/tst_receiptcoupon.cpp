/*
 * Builds the narrow receipt coupon from a fixed set of fields and checks the bytes that would go
 * to the printer. One test decodes a whole job and compares it line by line, another checks the
 * bytes before and after the text for each printer model. The last two cover the width of 40
 * characters and control characters typed into a record. ReceiptCoupon::build() produces the job
 * from fields, model and code page, and CouponLines::wrap() is also tested alone.
 */
#include <QStringDecoder>
#include <QTest>

#include "receipts/core/couponlines.h"
#include "receipts/core/receiptcoupon.h"

namespace {

// The payer and the issuer have different names and numbers, so a swap of the two shows in the
// output. The issuer's number ends in "90", which modelEndsTheJob() uses to find the end of the
// text.
DocumentFields sample() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("000012")},
        {QStringLiteral("Reci"), QStringLiteral("JOSÉ DA SILVA")},
        {QStringLiteral("Cpfpagador"), QStringLiteral("123.456.789-00")},
        {QStringLiteral("Valor2"), QStringLiteral("1.555,23")},
        {QStringLiteral("Importancia"),
         QStringLiteral("Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte e Três "
                        "Centavos.")},
        {QStringLiteral("Referente"), QStringLiteral("CONSERTO DE NOTEBOOK")},
        {QStringLiteral("Cidade"), QStringLiteral("CAMPINAS")},
        {QStringLiteral("UF"), QStringLiteral("SP")},
        {QStringLiteral("Dia mes"), QStringLiteral("05 de março de 2010")},
        {QStringLiteral("Emitente"), QStringLiteral("LOJA SÃO JOÃO")},
        {QStringLiteral("Cpf"), QStringLiteral("12.345.678/0001-90")},
    };
}

// The lines of a job as the printer's code page reads them, without the model's own bytes.
QStringList printedLines(const QByteArray& bytes) {
    QStringDecoder decode("windows-1252");
    // split() keeps empty parts, so blank lines count. A job that ends in a line break gives one
    // more empty string after it.
    QStringList lines = QString(decode(bytes)).split(QStringLiteral("\r\n"));
    return lines;
}

} // namespace

class TestReceiptCoupon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void couponStatesTheNarrowReceipt();
    void modelEndsTheJob_data();
    void modelEndsTheJob();
    void textsOfTheRecordWrapAtTheWidth_data();
    void textsOfTheRecordWrapAtTheWidth();
    void controlBytesOfTheRecordNeverReachThePrinter();
};

void TestReceiptCoupon::couponStatesTheNarrowReceipt() {
    const ReceiptDocument coupon =
        ReceiptCoupon::build(sample(), QStringLiteral("N"), QStringLiteral("windows-1252"));
    // Centred lines get half of the free width in front, rounded down, and nothing behind: "LOJA
    // SÃO JOÃO" has 13 characters, (40 - 13) / 2 gives 13 spaces. The amount breaks before "Cinco"
    // because its first line has 37 characters, and its second line is exactly 40 long with the
    // closing asterisks.
    const QStringList expected = {
        QStringLiteral("========================================"),
        QStringLiteral("                 RECIBO"),
        QStringLiteral("========================================"),
        QStringLiteral("RECIBO Nº 000012"),
        QStringLiteral("VALOR: ***1.555,23***"),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("Recebi(emos) de:"),
        QStringLiteral("JOSÉ DA SILVA"),
        QStringLiteral("CPF/CNPJ: 123.456.789-00"),
        QStringLiteral("A importância supra de:"),
        QStringLiteral("***Um Mil, e Quinhentos e Cinqüenta e"),
        QStringLiteral("Cinco Reais, e Vinte e Três Centavos.***"),
        QStringLiteral("- Referente a: CONSERTO DE NOTEBOOK."),
        QString(),
        QStringLiteral("E, para maior clareza firmo o presente"),
        QStringLiteral("recibo para que produza o seu efeito,"),
        QStringLiteral("dando plena, rasa e irrevogável"),
        QStringLiteral("quitação, pelo valor recebido."),
        QString(),
        QStringLiteral("CAMPINAS - SP, 05 de março de 2010"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("             LOJA SÃO JOÃO"),
        QStringLiteral("      CPF/CNPJ: 12.345.678/0001-90"),
    };
    QStringList lines = printedLines(coupon.bytes());
    // Model "N" ends with eight empty lines.
    QCOMPARE(lines.mid(expected.size()), QStringList(9, QString()));
    QCOMPARE(lines.mid(0, expected.size()), expected);
    // Checked on the decoded text, where an accented letter counts as one character.
    for (const QString& line : std::as_const(lines))
        QVERIFY2(line.size() <= CouponLines::Width, qPrintable(line));
}

void TestReceiptCoupon::modelEndsTheJob_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    // The length is passed with the byte strings because the end sequence finishes with a zero
    // byte, at which a plain C string would stop: five line breaks are 10 bytes, plus 4 for the
    // cut.
    QTest::newRow("Epson: its code page first, the cut last")
        << "E" << QByteArray("\x1b\x74\x10", 3)
        << QByteArray("\r\n\r\n\r\n\r\n\r\n\x1d\x56\x42\x00", 14);
    QTest::newRow("Daruma") << "D" << QByteArray("=") << QByteArray("\r\n\r\n\r\n\r\n\r\n\x1b\x6d");
    // Without a model the text starts at once, with no setup bytes, and ends in eight line breaks
    // and no command.
    QTest::newRow("not chosen") << "" << QByteArray("=")
                                << QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

void TestReceiptCoupon::modelEndsTheJob() {
    QFETCH(QString, model);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    const ReceiptDocument coupon =
        ReceiptCoupon::build(sample(), model, QStringLiteral("windows-1252"));
    const QByteArray bytes = coupon.bytes();
    QVERIFY(bytes.startsWith(start));
    // "90" closes the last line of text, so the match also proves that nothing stands between that
    // line and the model's ending.
    QVERIFY(bytes.endsWith(QByteArray(QByteArray("90\r\n") + end)));
    QCOMPARE(coupon.endingModel(), model);
}

void TestReceiptCoupon::textsOfTheRecordWrapAtTheWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // An empty text takes up no line at all, not one blank line.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("short") << "JOSÉ" << QStringList{QStringLiteral("JOSÉ")};
    QTest::newRow("exactly the width")
        << QString(40, QLatin1Char('A')) << QStringList{QString(40, QLatin1Char('A'))};
    // The third word no longer fits beside the first two. The space where the line breaks is
    // dropped from both lines.
    QTest::newRow("at a space") << "AAAAAAAAAAAAAAAAAAAA BBBBBBBBBBBBBBBBBBB CCC"
                                << QStringList{
                                       QStringLiteral("AAAAAAAAAAAAAAAAAAAA BBBBBBBBBBBBBBBBBBB"),
                                       QStringLiteral("CCC")};
    // The long word starts on a new line although "X" leaves room beside it, and is then cut at
    // the width: 45 characters give 40 and 5.
    QTest::newRow("a word longer than a line")
        << QStringLiteral("X ") + QString(45, QLatin1Char('W'))
        << QStringList{QStringLiteral("X"), QString(40, QLatin1Char('W')),
                       QString(5, QLatin1Char('W'))};
    // Both kinds of line break end a line, and "\r\n" counts as one break.
    QTest::newRow("line breaks start lines")
        << "RUA A\r\nCASA 2\nFUNDOS"
        << QStringList{QStringLiteral("RUA A"), QStringLiteral("CASA 2"), QStringLiteral("FUNDOS")};
}

void TestReceiptCoupon::textsOfTheRecordWrapAtTheWidth() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(CouponLines::wrap(text), lines);
}

void TestReceiptCoupon::controlBytesOfTheRecordNeverReachThePrinter() {
    DocumentFields receipt = sample();
    // QStringLiteral takes its length from the literal, so the zero character in the middle does
    // not end the text.
    receipt.insert(QStringLiteral("Reci"), QStringLiteral("ANA\x1bp\x00\x19\xfa"));
    // Model "N" adds no escape byte of its own. With "E" or "D" the check below would find the one
    // from the model's commands.
    const QByteArray bytes =
        ReceiptCoupon::build(receipt, QStringLiteral("N"), QStringLiteral("windows-1252")).bytes();
    QVERIFY(!bytes.contains('\x1b'));
    // The escape character turns into a space, and the letter after it stays as ordinary text.
    QVERIFY(bytes.contains("ANA p"));
}

QTEST_MAIN(TestReceiptCoupon)
#include "tst_receiptcoupon.moc"
