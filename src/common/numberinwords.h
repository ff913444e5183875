#pragma once

#include <QString>
#include <QtGlobal>

// A whole number written out in lower-case words, as the date in words uses it:
// 1357 -> "um mil, trezentos e cinquenta e sete". Its words are translatable (context
// "NumberInWords") and its word table is its own, apart from AmountInWords.
namespace NumberInWords {

enum class Gender { Masculine, Feminine };

// Fifteen digits: up to the trillions.
inline constexpr qint64 Maximum = 999'999'999'999'999;

// The number in words; empty for zero, for a negative number and for one above Maximum.
// The gender agrees in the thousands and units; millions and above are masculine nouns and keep
// the masculine ("duas mil", but "dois milhões").
QString write(Gender gender, qint64 number);

} // namespace NumberInWords
