#include "finance/core/ledgertotal.h"

#include "data/cursor.h"
#include "data/query.h"
#include "finance/core/accountrules.h"
#include "finance/core/cents.h"

namespace LedgerTotal {

qint64 of(const Cursor& cursor) {
    if (!cursor.isOpen())
        return 0;
    const SqlCondition condition = cursor.filter().compile(cursor.table(), QStringLiteral("t"));
    QString sql =
        QStringLiteral("SELECT SUM(CAST(ROUND(%1 * 100) AS INTEGER)) FROM %2")
            .arg(quoteIdentifier(AccountRules::Amount), quoteIdentifier(cursor.table().name));
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    Query query(cursor.database(), sql);
    for (const auto& [name, value] : condition.params)
        query.bind(name, value);
    query.exec();
    return query.next() ? query.value(0).toLongLong() : 0;
}

QString text(qint64 cents) {
    return QStringLiteral("Total: ") + Cents::money(cents);
}

} // namespace LedgerTotal
