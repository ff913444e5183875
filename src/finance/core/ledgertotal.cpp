/*
 * Adds up amounts inside the database and words the result for the window. of() hands the cursor's
 * own filter to sum(), so the total covers the rows that filter holds, without walking the cursor.
 */
#include "finance/core/ledgertotal.h"

#include "data/cursor.h"
#include "data/filter.h"
#include "data/query.h"
#include "finance/core/accountrules.h"
#include "finance/core/cents.h"

namespace LedgerTotal {

Sum sum(const Database& db, const TableDef& table, const Filter& filter, const QString& field) {
    const SqlCondition condition = filter.compile(table, QStringLiteral("t"));
    // Each amount is rounded to whole cents before adding, so 0.10 and 0.20 give 10 + 20 = 30 with
    // no binary fraction left over. A null amount adds nothing but is still counted.
    QString sql = QStringLiteral("SELECT SUM(CAST(ROUND(%1 * 100) AS INTEGER)), COUNT(*) FROM %2")
                      .arg(quoteIdentifier(field), quoteIdentifier(table.name));
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    Query query(db, sql);
    for (const auto& [name, value] : condition.params)
        query.bind(name, value);
    query.exec();
    Sum result;
    if (query.next()) {
        // SUM over no rows is null, which toLongLong() turns into 0.
        result.cents = query.value(0).toLongLong();
        result.rows = query.value(1).toLongLong();
    }
    return result;
}

qint64 of(const Cursor& cursor) {
    if (!cursor.isOpen())
        return 0;
    return sum(cursor.database(), cursor.table(), cursor.filter(), AccountRules::Amount).cents;
}

QString text(qint64 cents) {
    return QStringLiteral("Total: ") + Cents::money(cents);
}

} // namespace LedgerTotal
