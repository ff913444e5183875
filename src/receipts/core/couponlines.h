#pragma once

#include <QString>
#include <QStringList>

// Texts of records laid out on the receipt printer's fixed columns.
namespace CouponLines {

// The printer's width in characters.
inline constexpr int Width = 40;

// The text broken into lines of at most width characters: at spaces where it can, inside a word
// longer than a line where it must. Line breaks in the text start new lines; an empty text
// gives no line.
QStringList wrap(const QString& text, int width = Width);
// The text in the middle of a line of width characters (cut when longer).
QString centred(const QString& text, int width = Width);

} // namespace CouponLines
