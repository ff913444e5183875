/*
 * Checks PIX payloads in both directions: PixCharge::make turns a key, name, city, identifier and
 * amount into a charge, payload() writes it as text, and PixPayload::parse reads that text back
 * into fields and a charge. One test holds the writer to an exact string, so that a mistake shared
 * by writer and parser cannot hide in the round trip. Another feeds the parser payloads broken in
 * one place each. The text is a chain of fields, each a two-digit id, a two-digit length and the
 * value, closed by field 63 with the CRC.
 */
#include <QTest>

#include "pix/core/emvfield.h"
#include "pix/core/pixcharge.h"
#include "pix/core/pixpayload.h"

namespace {

// The Banco Central's published example of a static code without an amount.
const QString Example = QStringLiteral(
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
    "5913Fulano de Tal6008BRASILIA62070503***6304");

// A payload body closed by its own correct CRC.
QString closed(const QString& body) {
    // The CRC covers its own id and length, so 6304 is appended before the sum is taken. The body
    // must come without them.
    const QString open = body + QStringLiteral("6304");
    return open + PixPayload::crcText(open);
}

// The ids in the order they were read, so that a comparison checks presence, order and absence of
// extra fields at once.
QStringList ids(const QList<EmvField>& fields) {
    QStringList list;
    for (const EmvField& field : fields)
        list << field.id;
    return list;
}

} // namespace

class TestPixPayload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void crcOfThePublishedExample();
    void publishedExampleReadsBack();
    void payloadIsWrittenByteForByte();
    void payloadsReadBackFieldByField_data();
    void payloadsReadBackFieldByField();
    void noChargeWithout_data();
    void noChargeWithout();
    void parserRefuses_data();
    void parserRefuses();
    void captionUnderTheCode();
};

void TestPixPayload::crcOfThePublishedExample() {
    // Example ends in 6304, as crcText expects: the text it sums includes the id and length of the
    // CRC field but not its four digits.
    QCOMPARE(PixPayload::crcText(Example), QStringLiteral("1D3D"));
    // The check value of the CRC16/CCITT-FALSE catalogue.
    QCOMPARE(PixPayload::crc16("123456789"), quint16(0x29B1));
}

void TestPixPayload::publishedExampleReadsBack() {
    const PixPayload::Reading reading = PixPayload::parse(Example + QStringLiteral("1D3D"));
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    QCOMPARE(reading.charge.key, QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    QCOMPARE(reading.charge.receiverName, QStringLiteral("Fulano de Tal"));
    QCOMPARE(reading.charge.receiverCity, QStringLiteral("BRASILIA"));
    // Three asterisks are what a code carries when it has no identifier, and the parser hands them
    // over as they are.
    QCOMPARE(reading.charge.transactionId, QStringLiteral("***"));
    // A missing amount is an empty optional and not zero; the raw field 54 likewise reads as an
    // empty string.
    QVERIFY(!reading.charge.amount);
    QCOMPARE(reading.field(QStringLiteral("54")), QString());
    // One wrong CRC digit is enough for a refusal while the rest of the payload is intact.
    QVERIFY(!PixPayload::parse(Example + QStringLiteral("1D3E")).valid());
}

void TestPixPayload::payloadIsWrittenByteForByte() {
    // The lengths can be followed in the expected text: field 26 holds 4 + 14 characters for the
    // br.gov.bcb.pix part and 4 + 11 for the CPF, hence 33, and field 62 holds 4 + 11 for
    // VENDA000123, hence 15. The CRC at the end depends on each character before it, so a change
    // to any argument here changes AC92 too.
    const std::optional<PixCharge> charge =
        PixCharge::make(QStringLiteral("52998224725"), QStringLiteral("Loja do João"),
                        QStringLiteral("Campinas"), QStringLiteral("VENDA000123"), 12.34);
    QVERIFY(charge);
    // The CRC worked out apart from the program, by an independent implementation.
    QCOMPARE(
        charge->payload(),
        QStringLiteral("00020126330014br.gov.bcb.pix011152998224725520400005303986540512.345802"
                       "BR5912LOJA DO JOAO6008CAMPINAS62150511VENDA0001236304AC92"));
}

void TestPixPayload::payloadsReadBackFieldByField_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("plainName");
    QTest::addColumn<QString>("plainCity");
    QTest::addColumn<QString>("plainId");

    QTest::newRow("one centavo to a CPF, accents dropped")
        << QStringLiteral("52998224725") << 0.01 << QStringLiteral("Loja do João")
        << QStringLiteral("São Paulo") << QStringLiteral("VENDA000001") << QStringLiteral("0.01")
        << QStringLiteral("LOJA DO JOAO") << QStringLiteral("SAO PAULO")
        << QStringLiteral("VENDA000001");
    // The name is cut to 25 characters, which ends it inside IRMAOS, and the city to 15, which
    // ends it just before the apostrophe. The ampersand is kept, and the amount has a decimal
    // point and no thousands separator.
    QTest::newRow("1.234,56 to an e-mail, name and city cut")
        << QStringLiteral("loja@example.com.br") << 1234.56
        << QStringLiteral("Açougue & Mercearia Irmãos Gonçalves Ltda")
        << QStringLiteral("Santa Bárbara d'Oeste") << QStringLiteral("VENDA000123")
        << QStringLiteral("1234.56") << QStringLiteral("ACOUGUE & MERCEARIA IRMAO")
        << QStringLiteral("SANTA BARBARA D") << QStringLiteral("VENDA000123");
    // The two spaces in the name become one. MOGI DAS CRUZES has exactly 15 characters and must
    // come through whole.
    QTest::newRow("99.999,99 to a phone, city of exactly fifteen")
        << QStringLiteral("+5511987654321") << 99999.99 << QStringLiteral("Ótica  Visão")
        << QStringLiteral("Mogi das Cruzes") << QStringLiteral("OS000042")
        << QStringLiteral("99999.99") << QStringLiteral("OTICA VISAO")
        << QStringLiteral("MOGI DAS CRUZES") << QStringLiteral("OS000042");
    // The identifier keeps letters and digits only, in capitals, so os-000.123/a becomes
    // OS000123A. In the name the ordinal sign becomes a plain O.
    QTest::newRow("random key, identifier of punctuation and lower case")
        << QStringLiteral("123e4567-e12b-12d1-a456-426655440000") << 10.5
        << QStringLiteral("Bazar nº 1") << QStringLiteral("Recife")
        << QStringLiteral("os-000.123/a") << QStringLiteral("10.50") << QStringLiteral("BAZAR NO 1")
        << QStringLiteral("RECIFE") << QStringLiteral("OS000123A");
    // 0.1 + 0.2 is slightly more than 0.3 as a double, and the text must still be 0.30. The empty
    // identifier is written as three asterisks.
    QTest::newRow("CNPJ, no identifier, a sum of floats")
        << QStringLiteral("12345678000195") << 0.1 + 0.2 << QStringLiteral("Mercado")
        << QStringLiteral("Natal") << QString() << QStringLiteral("0.30")
        << QStringLiteral("MERCADO") << QStringLiteral("NATAL") << QStringLiteral("***");
    // The double nearest to 2.675 lies slightly below it, so formatting it directly with two
    // decimals would give 2.67. The expected 2.68 holds the rounding to the decimal value as
    // people read it.
    QTest::newRow("half a centavo rounds away from zero")
        << QStringLiteral("52998224725") << 2.675 << QStringLiteral("Loja")
        << QStringLiteral("Natal") << QStringLiteral("VENDA9") << QStringLiteral("2.68")
        << QStringLiteral("LOJA") << QStringLiteral("NATAL") << QStringLiteral("VENDA9");
    // PARCELA and 22 digits make 29 characters; the first 25 stay, which are PARCELA and 18
    // digits.
    QTest::newRow("identifier cut to 25")
        << QStringLiteral("52998224725") << 5.0 << QStringLiteral("Loja") << QStringLiteral("Natal")
        << QStringLiteral("PARCELA1234567890123456789012") << QStringLiteral("5.00")
        << QStringLiteral("LOJA") << QStringLiteral("NATAL")
        << QStringLiteral("PARCELA123456789012345678");
}

void TestPixPayload::payloadsReadBackFieldByField() {
    QFETCH(QString, key);
    QFETCH(double, amount);
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, id);
    QFETCH(QString, amountText);
    QFETCH(QString, plainName);
    QFETCH(QString, plainCity);
    QFETCH(QString, plainId);

    const std::optional<PixCharge> charge = PixCharge::make(key, name, city, id, amount);
    QVERIFY(charge);
    const QString payload = charge->payload();
    // Accents must be gone by now: only printable ASCII may remain, so the lengths in the fields
    // are the same counted in characters or in bytes.
    for (const QChar ch : payload)
        QVERIFY2(ch.unicode() >= 0x20 && ch.unicode() < 0x7f, qPrintable(payload));

    const PixPayload::Reading reading = PixPayload::parse(payload);
    QVERIFY2(reading.valid(), qPrintable(reading.error));
    // The complete list in writing order. A field added, dropped or moved by the writer fails here
    // before the values are looked at.
    QCOMPARE(ids(reading.fields),
             (QStringList{QStringLiteral("00"), QStringLiteral("26"), QStringLiteral("52"),
                          QStringLiteral("53"), QStringLiteral("54"), QStringLiteral("58"),
                          QStringLiteral("59"), QStringLiteral("60"), QStringLiteral("62"),
                          QStringLiteral("63")}));
    QCOMPARE(reading.field(QStringLiteral("00")), QStringLiteral("01"));
    // Fields 26 and 62 hold fields of their own in the same id, length and value form, so their
    // values go through split once more.
    const std::optional<QList<EmvField>> account =
        EmvField::split(reading.field(QStringLiteral("26")));
    QVERIFY(account);
    QCOMPARE(ids(*account), (QStringList{QStringLiteral("00"), QStringLiteral("01")}));
    QCOMPARE(EmvField::find(*account, QStringLiteral("00")), QStringLiteral("br.gov.bcb.pix"));
    // The key must arrive exactly as it was passed to make; unlike the name and the city, it is
    // not put into capitals.
    QCOMPARE(EmvField::find(*account, QStringLiteral("01")), key);
    QCOMPARE(reading.field(QStringLiteral("52")), QStringLiteral("0000"));
    QCOMPARE(reading.field(QStringLiteral("53")), QStringLiteral("986"));
    QCOMPARE(reading.field(QStringLiteral("54")), amountText);
    QCOMPARE(reading.field(QStringLiteral("58")), QStringLiteral("BR"));
    QCOMPARE(reading.field(QStringLiteral("59")), plainName);
    QCOMPARE(reading.field(QStringLiteral("60")), plainCity);
    const std::optional<QList<EmvField>> additional =
        EmvField::split(reading.field(QStringLiteral("62")));
    QVERIFY(additional);
    QCOMPARE(ids(*additional), QStringList{QStringLiteral("05")});
    QCOMPARE(EmvField::find(*additional, QStringLiteral("05")), plainId);
    // Only the four CRC digits are taken off, so the sum is worked out over the text up to and
    // including 6304, as in closed().
    QCOMPARE(reading.field(QStringLiteral("63")), PixPayload::crcText(payload.chopped(4)));
    QVERIFY(payload.endsWith(QStringLiteral("6304") + reading.field(QStringLiteral("63"))));

    // The same values again, this time from the charge the parser fills in and not from the raw
    // fields.
    QCOMPARE(reading.charge.key, key);
    QCOMPARE(reading.charge.receiverName, plainName);
    QCOMPARE(reading.charge.receiverCity, plainCity);
    QCOMPARE(reading.charge.transactionId, plainId);
    QVERIFY(reading.charge.amount);
    // The amounts are compared as text because the value read back is the rounded one: the row of
    // 2.675 comes back as 2.68, not as the double that went in.
    QCOMPARE(PixCharge::amountText(*reading.charge.amount), amountText);
}

// The row names complete the name of the test, as in "no charge without a key". Every row spoils
// one argument and leaves the others good.
void TestPixPayload::noChargeWithout_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<double>("amount");
    const QString key = QStringLiteral("52998224725");
    const QString name = QStringLiteral("Loja");
    const QString city = QStringLiteral("Natal");
    QTest::newRow("a zero amount") << key << name << city << 0.0;
    QTest::newRow("a negative amount") << key << name << city << -5.0;
    // 0.004 would be written as 0.00, so being above zero is not enough: the amount has to be
    // positive after rounding.
    QTest::newRow("less than half a centavo") << key << name << city << 0.004;
    // 1e11 would be written as 100000000000.00, which is 15 characters. The largest amount that
    // fits in 13 is 9999999999.99.
    QTest::newRow("an amount longer than 13 characters") << key << name << city << 1e11;
    QTest::newRow("a key") << QString() << name << city << 10.0;
    // Blanks alone count as no name.
    QTest::newRow("a name") << key << QStringLiteral("  ") << city << 10.0;
    QTest::newRow("a city") << key << name << QString() << 10.0;
}

void TestPixPayload::noChargeWithout() {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(double, amount);
    // The identifier is a good one in every row, so it cannot be the reason for the empty result.
    QVERIFY(!PixCharge::make(key, name, city, QStringLiteral("VENDA1"), amount));
}

void TestPixPayload::parserRefuses_data() {
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("message");

    const QString account = QStringLiteral("26330014br.gov.bcb.pix011152998224725");
    const QString rest = QStringLiteral("5204000053039865802BR5904LOJA6005NATAL62070503***");
    const QString good = closed(QStringLiteral("000201") + account + rest);
    // The base payload has to be valid, otherwise the rows built from it could be refused for a
    // reason other than the one they name.
    QVERIFY(PixPayload::parse(good).valid());

    // LOJB is as long as LOJA, so the fields still split and only the CRC can tell the difference.
    QTest::newRow("a changed digit")
        << QString(good).replace(QStringLiteral("LOJA"), QStringLiteral("LOJB"))
        << QStringLiteral("CRC");
    QTest::newRow("no CRC") << QStringLiteral("000201") + account + rest
                            << QStringLiteral("termina pelo CRC");
    // The row rests on the CRC of the base payload having a letter. If the base is changed and its
    // CRC comes out in digits only, lower case changes nothing and the payload is valid.
    QTest::newRow("a CRC in lower case")
        << good.chopped(4) + good.right(4).toLower() << QStringLiteral("termina pelo CRC");
    // Six characters off the end leave the bare id 63 without a length, so the text no longer
    // splits into fields.
    QTest::newRow("cut short") << good.chopped(6) << QStringLiteral("formato de campos");
    QTest::newRow("empty") << QString() << QStringLiteral("formato de campos");
    // From this row on the altered bodies are closed with a correct CRC, so the refusal has to
    // come from the field at fault and not from the sum.
    QTest::newRow("another payload format")
        << closed(QStringLiteral("000202") + account + rest) << QStringLiteral("formato 01");
    // The altered name has 14 characters like the real one, so the lengths 14 and 33 still hold.
    QTest::newRow("another account")
        << closed(QStringLiteral("00020126330014br.gov.bcb.xyz011152998224725") + rest)
        << QStringLiteral("br.gov.bcb.pix");
    // Without the key the account field shrinks to 4 + 14 = 18 characters, and its length says so.
    QTest::newRow("no key") << closed(QStringLiteral("00020126180014br.gov.bcb.pix") + rest)
                            << QStringLiteral("chave");
    QTest::newRow("dollars") << closed(QStringLiteral("000201") + account +
                                       QString(rest).replace(QStringLiteral("5303986"),
                                                             QStringLiteral("5303840")))
                             << QStringLiteral("986");
    // Field 54 is put in before 58, where the writer places it, with length 04 for the four
    // characters of 1,00.
    QTest::newRow("an amount with a comma")
        << closed(QStringLiteral("000201") + account +
                  QString(rest).replace(QStringLiteral("5802BR"), QStringLiteral("54041,005802BR")))
        << QStringLiteral("valor");
    QTest::newRow("another country")
        << closed(QStringLiteral("000201") + account +
                  QString(rest).replace(QStringLiteral("5802BR"), QStringLiteral("5802US")))
        << QStringLiteral("BR");
    // The limits are those the writer cuts to, 25 for the name and 15 for the city. The length
    // prefix is altered along with the value, so the fields still split and the limit itself is
    // tested.
    QTest::newRow("a name of 26 characters")
        << closed(QStringLiteral("000201") + account +
                  QString(rest).replace(QStringLiteral("5904LOJA"),
                                        QStringLiteral("5926") + QString(26, QLatin1Char('A'))))
        << QStringLiteral("nome do recebedor");
    QTest::newRow("a city of 16 characters")
        << closed(QStringLiteral("000201") + account +
                  QString(rest).replace(QStringLiteral("6005NATAL"),
                                        QStringLiteral("6016") + QString(16, QLatin1Char('N'))))
        << QStringLiteral("cidade");
    // VEN-DA has 6 characters, so the inner field is 0506 and the outer length 4 + 6 = 10.
    QTest::newRow("an identifier with a dash")
        << closed(QStringLiteral("000201") + account +
                  QString(rest).replace(QStringLiteral("62070503***"),
                                        QStringLiteral("62100506VEN-DA")))
        << QStringLiteral("identificador");
    QTest::newRow("no additional data")
        << closed(QStringLiteral("000201") + account +
                  QString(rest).remove(QStringLiteral("62070503***")))
        << QStringLiteral("identificador");
}

void TestPixPayload::parserRefuses() {
    QFETCH(QString, payload);
    QFETCH(QString, message);
    const PixPayload::Reading reading = PixPayload::parse(payload);
    QVERIFY(!reading.valid());
    // Only a fragment of the message is compared, so its wording may change as long as the telling
    // part stays.
    QVERIFY2(reading.error.contains(message), qPrintable(reading.error));
}

void TestPixPayload::captionUnderTheCode() {
    const std::optional<PixCharge> charge =
        PixCharge::make(QStringLiteral("loja@example.com.br"), QStringLiteral("Loja"),
                        QStringLiteral("Natal"), QString(), 1234.5);
    QVERIFY(charge);
    // The caption writes the amount the Brazilian way, with a point for thousands and a comma for
    // decimals, unlike the payload, where it would be 1234.50. No line is given to the missing
    // identifier.
    QCOMPARE(charge->caption(),
             (QStringList{QStringLiteral("Pague com PIX"), QStringLiteral("R$ 1.234,50"),
                          QStringLiteral("Chave: loja@example.com.br")}));
}

QTEST_GUILESS_MAIN(TestPixPayload)
#include "tst_pixpayload.moc"
