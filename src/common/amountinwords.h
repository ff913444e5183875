#pragma once

#include <QString>

class Messages;

// An amount in reais written out in capitalised words for receipts, promissory notes and
// vouchers: 3423,89 -> "Três Mil, e Quatrocentos e Vinte e Três Reais, e Oitenta e Nove
// Centavos.". Its word table is its own, apart from NumberInWords.
namespace AmountInWords {

// The largest amount written out; it is accepted itself.
inline constexpr double Maximum = 999999.99;

// True for an amount from zero up to Maximum.
bool inRange(double value);
// The message shown for an amount out of range.
QString rangeMessage();
// The amount rounded to centavos (half away from zero) in words; empty for zero, for an amount
// that rounds to zero and for an amount out of range.
QString write(double value);
// The same, showing rangeMessage() through messages when the amount is out of range.
QString write(double value, Messages& messages);

} // namespace AmountInWords
