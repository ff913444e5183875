/*
 * Ends a coupon with a dashed line and the charge, drawn as a QR symbol or written out as text.
 */
#include "pix/core/pixreceipt.h"

#include <QStringList>

#include "pix/core/pixcharge.h"
#include "platform/receiptdocument.h"
#include "platform/receiptprintermodel.h"

const QString PixReceipt::CopyAndPasteHeading = QStringLiteral("PIX Copia e Cola:");

void PixReceipt::append(ReceiptDocument& coupon, const PixCharge& charge, const QString& model) {
    // The payload is plain ASCII by construction: its bytes go out as they are.
    const QByteArray payload = charge.payload().toLatin1();
    const QList<QByteArray> symbol = ReceiptPrinterModel::qrCode(payload);
    coupon.line(QString(Columns, QLatin1Char('-')));
    // A symbol that came back empty also takes the text route, so the coupon still carries the
    // payload.
    if (ReceiptPrinterModel::printsQrCode(model) && !symbol.isEmpty()) {
        coupon.raw(ReceiptPrinterModel::centred(true));
        for (const QByteArray& command : symbol)
            coupon.raw(command);
        coupon.line(QString());
        for (const QString& line : charge.caption())
            coupon.line(line);
        // Centring is switched off again so that it does not carry over to what the coupon prints
        // next.
        coupon.raw(ReceiptPrinterModel::centred(false));
        return;
    }
    for (const QString& line : charge.caption())
        coupon.line(line);
    coupon.line(CopyAndPasteHeading);
    const QString text = charge.payload();
    // A payload of 100 characters prints as lines of 40, 40 and 20.
    for (qsizetype at = 0; at < text.size(); at += Columns)
        coupon.line(text.mid(at, Columns));
}
