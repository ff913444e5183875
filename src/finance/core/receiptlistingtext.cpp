/*
 * Gives the printer listings their fixed widths. row() joins cells padded to full width, so groups
 * can follow each other without a line end, and plain() keeps control characters in record text
 * from breaking that count.
 */
#include "finance/core/receiptlistingtext.h"

#include "finance/core/cents.h"
#include "platform/printercodepage.h"
#include "platform/receiptprintermodel.h"

namespace ReceiptListingText {

QString rule() {
    return QString(54, QLatin1Char('-'));
}

QString padded(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '));
}

QString plain(const QString& text) {
    QString clean = text;
    // One space for each control character, so the length stays the same.
    for (QChar& c : clean)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return clean;
}

QString row(const QString& date, const QString& text, qint64 cents) {
    // The text is cleaned, then cut to 28, so at least 4 spaces precede the amount. Only the text
    // is cut: a longer date or amount would widen the row past 62.
    return padded(date, 12) + padded(plain(text).left(28), 32) + padded(Cents::currency(cents), 18);
}

QByteArray decoration() {
    static const unsigned char bytes[] = {
        0x40, 0x23, 0x24, 0x25, 0xA8, 0x26, 0x2A, 0x2A, 0x26, 0xA8, 0x25, 0x25, 0x24, 0x24,
        0x23, 0xA8, 0x25, 0x24, 0x23, 0x40, 0x21, 0x26, 0x25, 0xA8, 0x24, 0x23, 0x40, 0x21,
        0x40, 0x23, 0x24, 0x23, 0x24, 0x25, 0xA8, 0x24, 0x40, 0x23, 0x40, 0x40, 0x24, 0x25,
        0x24, 0xA8, 0x25, 0x24, 0x23, 0x40, 0x21, 0x24, 0x24, 0x21, 0x23,
    };
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

QByteArray codePageSelection(const QString& model, const QString& codePage) {
    return ReceiptPrinterModel::prologue(model, PrinterCodePage::resolved(codePage));
}

} // namespace ReceiptListingText
