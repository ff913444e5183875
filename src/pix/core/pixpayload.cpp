/*
 * Turns a charge into the copy-and-paste text of a static PIX code and reads such a text back.
 * build() nests objects made by EmvField::text() and closes them with a checksum over all that
 * precedes it. parse() goes the other way: it splits the text, verifies the frame and the
 * checksum, then fills the charge object by object and stops at the first fault. Both use the ids
 * and fixed values below, so a change to one of them alters what is written and what is accepted.
 */
#include "pix/core/pixpayload.h"

#include <QRegularExpression>

namespace {

const QString FormatId = QStringLiteral("00");
const QString AccountId = QStringLiteral("26");
const QString CategoryId = QStringLiteral("52");
const QString CurrencyId = QStringLiteral("53");
const QString AmountId = QStringLiteral("54");
const QString CountryId = QStringLiteral("58");
const QString NameId = QStringLiteral("59");
const QString CityId = QStringLiteral("60");
const QString AdditionalId = QStringLiteral("62");
const QString CrcId = QStringLiteral("63");
// Inside the account template.
const QString GuiId = QStringLiteral("00");
const QString KeyId = QStringLiteral("01");
// Inside the additional data template.
const QString TransactionId = QStringLiteral("05");

const QString Format = QStringLiteral("01");
const QString Category = QStringLiteral("0000");
const QString Real = QStringLiteral("986");
const QString Brazil = QStringLiteral("BR");

// A template is an object whose value is other objects: id 05 with "***" gives "0503***", and
// those seven characters inside id 62 give "62070503***".
QString object(const QString& id, const QString& value) {
    return EmvField{id, value}.text();
}

// A value of 1 to width characters.
bool sized(const QString& value, int width) {
    return !value.isEmpty() && value.size() <= width;
}

} // namespace

// Each byte enters at the high end and is shifted out bit by bit, with the polynomial applied when
// the top bit was set. The bytes of "123456789" give 0x29B1.
quint16 PixPayload::crc16(const QByteArray& bytes) {
    quint16 crc = 0xffff;
    for (const char byte : bytes) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// Padded with zeros to four digits, since the length written before it is fixed at "04"; the upper
// case matches what parse() compares with.
QString PixPayload::crcText(const QString& payloadWithoutCrc) {
    return QStringLiteral("%1")
        .arg(crc16(payloadWithoutCrc.toUtf8()), 4, 16, QLatin1Char('0'))
        .toUpper();
}

// Nothing is checked here, so the charge should come from PixCharge::make() with a key that PixKey
// accepts. The longest key just fits: the GUI object takes 18 characters and a key of 77 takes 81,
// together 99, the most a two-digit length can state.
QString PixPayload::build(const PixCharge& charge) {
    QString payload =
        object(FormatId, Format) +
        object(AccountId, object(GuiId, QString::fromLatin1(Gui)) + object(KeyId, charge.key)) +
        object(CategoryId, Category) + object(CurrencyId, Real);
    // An amount of 10.5 is written as "540510.50"; without an amount the object is left out
    // altogether.
    if (charge.amount)
        payload += object(AmountId, PixCharge::amountText(*charge.amount));
    payload += object(CountryId, Brazil) + object(NameId, charge.receiverName) +
               object(CityId, charge.receiverCity) +
               object(AdditionalId, object(TransactionId, charge.transactionId));
    // The checksum covers its own id and length, so they are added before it is computed.
    payload += CrcId + QStringLiteral("04");
    return payload + crcText(payload);
}

PixPayload::Reading PixPayload::parse(const QString& payload) {
    Reading reading;
    // Returns a copy that keeps the fields and the part of the charge read so far, so a caller
    // must test valid() before using them.
    const auto refuse = [&reading](const QString& error) {
        reading.error = error;
        return reading;
    };
    const std::optional<QList<EmvField>> fields = EmvField::split(payload);
    // An empty text splits into an empty list, not nullopt, and must be stopped here because
    // constFirst() and constLast() need an element.
    if (!fields || fields->isEmpty())
        return refuse(QStringLiteral("O código PIX não está no formato de campos do BR Code."));
    reading.fields = *fields;

    if (fields->constFirst().id != FormatId || fields->constFirst().value != Format)
        return refuse(QStringLiteral("O código PIX não começa pelo formato 01."));
    const EmvField& last = fields->constLast();
    static const QRegularExpression hex4(QStringLiteral("^[0-9A-F]{4}$"));
    if (last.id != CrcId || !hex4.match(last.value).hasMatch())
        return refuse(QStringLiteral("O código PIX não termina pelo CRC."));
    // The last value is known to be four characters by now, so cutting four leaves the text up to
    // and including "6304".
    if (crcText(payload.left(payload.size() - 4)) != last.value)
        return refuse(QStringLiteral("O CRC do código PIX não confere."));

    // A missing template reads as a null text and splits into an empty list, so it is refused by
    // the GUI comparison.
    const std::optional<QList<EmvField>> account = EmvField::split(reading.field(AccountId));
    if (!account ||
        EmvField::find(*account, GuiId).compare(QString::fromLatin1(Gui), Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("O código não traz uma conta PIX (br.gov.bcb.pix)."));
    reading.charge.key = EmvField::find(*account, KeyId);
    if (reading.charge.key.isEmpty())
        return refuse(QStringLiteral("O código PIX não traz a chave."));

    if (reading.field(CategoryId).size() != 4)
        return refuse(QStringLiteral("O código PIX não traz a categoria."));
    if (reading.field(CurrencyId) != Real)
        return refuse(QStringLiteral("O código PIX não está em reais (moeda 986)."));
    // Null means that the payer types the amount. An object that is present with no value, "5400",
    // is not null and fails the pattern.
    const QString amount = reading.field(AmountId);
    if (!amount.isNull()) {
        static const QRegularExpression number(QStringLiteral("^[0-9]{1,10}(\\.[0-9]{1,2})?$"));
        if (amount.size() > 13 || !number.match(amount).hasMatch())
            return refuse(QStringLiteral("O valor do código PIX não é um valor válido."));
        reading.charge.amount = amount.toDouble();
    }
    if (reading.field(CountryId) != Brazil)
        return refuse(QStringLiteral("O código PIX não traz o país BR."));
    reading.charge.receiverName = reading.field(NameId);
    if (!sized(reading.charge.receiverName, PixCharge::NameWidth))
        return refuse(QStringLiteral("O nome do recebedor no código PIX falta ou é longo demais."));
    reading.charge.receiverCity = reading.field(CityId);
    if (!sized(reading.charge.receiverCity, PixCharge::CityWidth))
        return refuse(
            QStringLiteral("A cidade do recebedor no código PIX falta ou é longa demais."));

    // A missing or malformed template leaves the identifier empty, which the pattern refuses; a
    // code without an identifier has to carry "***".
    const std::optional<QList<EmvField>> additional = EmvField::split(reading.field(AdditionalId));
    reading.charge.transactionId =
        additional ? EmvField::find(*additional, TransactionId) : QString();
    static const QRegularExpression id(QStringLiteral("^([A-Za-z0-9]{1,25}|\\*\\*\\*)$"));
    if (!id.match(reading.charge.transactionId).hasMatch())
        return refuse(QStringLiteral("O identificador do código PIX falta ou não é válido."));
    return reading;
}
