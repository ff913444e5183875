#pragma once

#include <QString>

class Cursor;

// The total of an account list: the sum of `Valordocumento` over the rows the cursor's filter
// lists, each amount taken in cents, so that it equals the sum of the amounts shown.
namespace LedgerTotal {

// Sums in the database over the cursor's filter; a closed cursor sums to 0.
qint64 of(const Cursor& cursor);
// "Total: 1.234,50".
QString text(qint64 cents);

} // namespace LedgerTotal
