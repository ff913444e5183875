/*
 * Reduces what the shop enters to texts a PIX code can hold and joins them with a rounded amount.
 * make() cleans the name, the city and the identifier through plain() and gives nothing when the
 * key, name or city ends up empty or the amount is out of range. payload() and caption() then work
 * from the finished charge.
 */
#include "pix/core/pixcharge.h"

#include <QStringList>

#include "common/numberformat.h"
#include "pix/core/pixpayload.h"

const QString PixCharge::CaptionHeading = QStringLiteral("Pague com PIX");

namespace {

// The amount field holds at most 13 characters.
constexpr int AmountWidth = 13;

} // namespace

// The KD form splits "ã" into "a" and a combining mark, and the range test then drops the mark.
QString PixCharge::plain(const QString& text, int width) {
    QString plain;
    bool space = false;
    for (const QChar ch : text.normalized(QString::NormalizationForm_KD)) {
        if (ch.isSpace()) {
            // A space is held back until another character is written, which drops leading and
            // trailing ones and joins runs into one.
            space = !plain.isEmpty();
            continue;
        }
        const char16_t code = ch.toUpper().unicode();
        if (code < 0x21 || code > 0x7e) // accents and anything a payer's bank may not show
            continue;
        if (space)
            plain += QLatin1Char(' ');
        space = false;
        plain += QChar(code);
    }
    // The cut can end on a space: "BELO HORIZONTE MG" at width 15 leaves "BELO HORIZONTE".
    return plain.left(width).trimmed();
}

QString PixCharge::plainTransactionId(const QString& text) {
    QString id;
    for (const QChar ch : plain(text, text.size()))
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9'))
            id += ch;
    // Cut after filtering, so punctuation takes up none of the width: "Venda 12/3" gives
    // "VENDA123".
    id.truncate(TransactionIdWidth);
    return id.isEmpty() ? QString::fromLatin1(NoTransactionId) : id;
}

QString PixCharge::amountText(double amount) {
    return QString::number(NumberFormat::round(amount, 2), 'f', 2);
}

std::optional<PixCharge> PixCharge::make(const QString& key, const QString& name,
                                         const QString& city, const QString& transactionId,
                                         double amount) {
    PixCharge charge;
    charge.key = key.trimmed();
    charge.receiverName = plain(name, NameWidth);
    charge.receiverCity = plain(city, CityWidth);
    charge.transactionId = plainTransactionId(transactionId);
    // The tests use the rounded amount, so 0.004 counts as zero, and the negated comparison also
    // refuses NaN. The largest amount that fits is 9999999999.99, which is 13 characters.
    const double cents = NumberFormat::round(amount, 2);
    if (charge.key.isEmpty() || charge.receiverName.isEmpty() || charge.receiverCity.isEmpty() ||
        !(cents > 0) || amountText(cents).size() > AmountWidth)
        return std::nullopt;
    charge.amount = cents;
    return charge;
}

QString PixCharge::payload() const {
    return PixPayload::build(*this);
}

QStringList PixCharge::caption() const {
    QStringList lines{CaptionHeading};
    if (amount)
        lines << NumberFormat::currency(*amount);
    // The key goes last because PixReportBlock gives the last caption line the rows left for
    // wrapping.
    lines << QStringLiteral("Chave: ") + key;
    return lines;
}
