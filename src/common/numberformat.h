#pragma once

#include <QString>

// Numbers shown through the display masks of the stored design ("#,##0.00", "R$ ###,##0.00",
// "0000000000000", "#.#,", "%n", ...) with the Brazilian separators: "." for thousands and ","
// for decimals. Rounding is half away from zero on the decimal value as written (2.675 -> 2,68).
namespace NumberFormat {

// Formats value through mask; an empty mask gives the shortest plain text ("12,5").
QString format(double value, const QString& mask);
// "#,##0.00" money without the currency sign: 1234.5 -> "1.234,50".
QString money(double value);
// "R$ 1.234,50"; a negative amount "-R$ 25,00".
QString currency(double value);
// Half away from zero to the given number of decimals.
double round(double value, int decimals);

} // namespace NumberFormat
