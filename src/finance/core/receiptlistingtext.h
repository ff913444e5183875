#pragma once

#include <QByteArray>
#include <QString>

// The pieces the payables and cash-flow listings on the receipt printer are made of.
namespace ReceiptListingText {

inline constexpr char Condensed = '\x0f';
inline constexpr char Normal = '\x12';

// 54 "-".
QString rule();
// Left-aligned and padded with spaces to width; a longer text is not cut ("%-50s").
QString padded(const QString& text, int width);
// The text of a record as the printer may receive it: every control character, a line break
// too, prints as a space, so that a listing's groups keep their width.
QString plain(const QString& text);
// One row of a listing: date in 12, text cut to 28 in 32, amount in 18 (62 characters).
QString row(const QString& date, const QString& text, qint64 cents);
// The decorative line both listings end with (53 bytes, not text of any code page).
QByteArray decoration();
// What starts a listing for the model: ESC t n for a printer that is told its code page, as
// every receipt starts; nothing for the others.
QByteArray codePageSelection(const QString& model, const QString& codePage);

} // namespace ReceiptListingText
