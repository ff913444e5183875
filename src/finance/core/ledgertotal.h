#pragma once

#include <QString>

class Cursor;
class Database;
class Filter;
struct TableDef;

// Totals of lists of amounts, each amount taken in cents, so that a total equals the sum of
// the amounts shown on its lines.
namespace LedgerTotal {

struct Sum {
    qint64 cents = 0;
    qint64 rows = 0; // how many rows the filter holds
};

// The sum of field over the rows of table the filter holds, computed by the database.
Sum sum(const Database& db, const TableDef& table, const Filter& filter, const QString& field);
// The total of an account list: `Valordocumento` over the cursor's filter; 0 when closed.
qint64 of(const Cursor& cursor);
// "Total: 1.234,50".
QString text(qint64 cents);

} // namespace LedgerTotal
