/*
 * Turns a receipt's fields into a line-by-line document for the receipt printer. build adds the
 * lines in printing order; texts that hold fields pass through wrapped or centred, which split
 * them at the coupon's width, while short fixed labels are added directly. The wording comes from
 * ReceiptTexts, shared with the page layouts.
 */
#include "receipts/core/receiptcoupon.h"

#include "receipts/core/couponlines.h"
#include "receipts/core/receipttexts.h"

namespace {

const QString Double = QString(CouponLines::Width, QLatin1Char('='));
const QString Single = QString(CouponLines::Width, QLatin1Char('-'));

void wrapped(ReceiptDocument& coupon, const QString& text) {
    for (const QString& line : CouponLines::wrap(text))
        coupon.line(line);
}

// Wraps first and centres each resulting line by itself, so a long issuer name becomes several
// centred lines.
void centred(ReceiptDocument& coupon, const QString& text) {
    for (const QString& line : CouponLines::wrap(text))
        coupon.line(CouponLines::centred(line));
}

} // namespace

namespace ReceiptCoupon {

ReceiptDocument build(const DocumentFields& receipt, const QString& model,
                      const QString& codePage) {
    const auto field = [&receipt](const char* name) {
        return receipt.value(QString::fromUtf8(name));
    };
    ReceiptDocument coupon(codePage);
    coupon.line(Double);
    coupon.line(CouponLines::centred(QStringLiteral("RECIBO")));
    coupon.line(Double);
    wrapped(coupon, ReceiptTexts::narrowNumber(receipt));
    wrapped(coupon, ReceiptTexts::narrowValue(receipt));
    coupon.line(Single);
    coupon.line(QStringLiteral("Recebi(emos) de:"));
    wrapped(coupon, field("Reci"));
    // The label is joined on before wrapping, so its length counts towards the line width.
    wrapped(coupon, QStringLiteral("CPF/CNPJ: ") + field("Cpfpagador"));
    coupon.line(QStringLiteral("A importância supra de:"));
    wrapped(coupon, ReceiptTexts::narrowAmountSentence(receipt));
    coupon.line(QString());
    wrapped(coupon, ReceiptTexts::closingClause());
    coupon.line(QString());
    wrapped(coupon, ReceiptTexts::placeAndDate(receipt));
    // Room to sign above the line.
    coupon.line(QString());
    coupon.line(QString());
    coupon.line(QString());
    coupon.line(Single);
    centred(coupon, field("Emitente"));
    centred(coupon, QStringLiteral("CPF/CNPJ: ") + field("Cpf"));
    // The model's ending must come last, after the signature block.
    coupon.ending(model);
    return coupon;
}

} // namespace ReceiptCoupon
