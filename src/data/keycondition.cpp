/*
 * Turns lists of key values into SQL conditions on the leading columns of an index. Each public
 * method first runs prepare(), which pairs a column expression with a placeholder for each value,
 * and then renders SQL text from that Key. The range builders recurse from the first column to the
 * last, since a later column counts only when the earlier ones tie. SQL comparisons with NULL are
 * never true, so empty values get no parameter and are spelled with IS NULL or IS NOT NULL.
 */
#include "data/keycondition.h"

#include "data/databaseerror.h"
#include "data/filter.h"
#include "data/schema.h"
#include "data/textcollation.h"

namespace {

// columns and names are parallel: index i is the same field in both. bound carries only parameters
// until a caller fills in its sql.
struct Key {
    QStringList columns;
    QStringList names; // placeholders; empty for an empty value
    SqlCondition bound;
};

Key prepare(const QList<const FieldDef*>& fields, const QVariantList& values,
            const QString& prefix) {
    if (values.size() > fields.size())
        throw DatabaseError(QStringLiteral("A chave tem %1 valores, mas o índice só tem %2 campos.")
                                .arg(values.size())
                                .arg(fields.size()));
    Key key;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString column = quoteIdentifier(fields.at(i)->name);
        // Text columns must be wrapped just as the index definition wraps them, or SQLite cannot
        // use the index for the comparison.
        key.columns << (fields.at(i)->isText() ? TextCollation::column(column) : column);
        const QVariant value = Filter::comparable(*fields.at(i), values.at(i));
        if (value.isNull()) {
            key.names << QString();
            continue;
        }
        // The number is the value's position, so empty values leave gaps: prefix "k" with (5,
        // empty, 7) gives :k0 and :k2.
        const QString name = QLatin1Char(':') + prefix + QString::number(i);
        key.names << name;
        key.bound.params.append({name, value});
    }
    return key;
}

bool anyEmpty(const Key& key, qsizetype from) {
    for (qsizetype i = from; i < key.names.size(); ++i)
        if (key.names.at(i).isEmpty())
            return true;
    return false;
}

QString equalSql(const Key& key, qsizetype i) {
    if (key.names.at(i).isEmpty())
        return key.columns.at(i) + QStringLiteral(" IS NULL");
    return key.columns.at(i) + QStringLiteral(" = ") + key.names.at(i);
}

// Covers columns i to the last. An empty value is the lowest, so any filled column is already past
// it, and as the last value it excludes nothing, hence the constant 1.
QString atOrAfterSql(const Key& key, qsizetype i) {
    const QString& column = key.columns.at(i);
    const QString& name = key.names.at(i);
    const bool last = i + 1 == key.columns.size();
    if (name.isEmpty())
        return last
                   ? QStringLiteral("1")
                   : QStringLiteral("(%1 IS NOT NULL OR %2)").arg(column, atOrAfterSql(key, i + 1));
    if (last)
        return QStringLiteral("%1 >= %2").arg(column, name);
    if (!anyEmpty(key, i)) {
        // A row value compares the same way, NULLs included, and lets an index seek the start.
        const QStringList columns = key.columns.mid(i);
        const QStringList names = key.names.mid(i);
        return QStringLiteral("(%1) >= (%2)")
            .arg(columns.join(QLatin1Char(',')), names.join(QLatin1Char(',')));
    }
    // Reached when a later value is empty, where a row value would compare with NULL. (5, empty,
    // 3) on a, b, c gives (a > :k0 OR (a = :k0 AND (b IS NOT NULL OR c >= :k2))).
    return QStringLiteral("(%1 > %2 OR (%1 = %2 AND %3))")
        .arg(column, name, atOrAfterSql(key, i + 1));
}

// The mirror of atOrAfterSql, but NULL columns must be admitted explicitly because they sort below
// any bound. (3, empty) on a, b gives (a IS NULL OR a < :k0 OR (a = :k0 AND b IS NULL)).
QString atOrBeforeSql(const Key& key, qsizetype i) {
    const QString& column = key.columns.at(i);
    const QString& name = key.names.at(i);
    const bool last = i + 1 == key.columns.size();
    if (name.isEmpty())
        return last ? column + QStringLiteral(" IS NULL")
                    : QStringLiteral("(%1 IS NULL AND %2)").arg(column, atOrBeforeSql(key, i + 1));
    if (last)
        return QStringLiteral("(%1 IS NULL OR %1 <= %2)").arg(column, name);
    return QStringLiteral("(%1 IS NULL OR %1 < %2 OR (%1 = %2 AND %3))")
        .arg(column, name, atOrBeforeSql(key, i + 1));
}

} // namespace

SqlCondition KeyCondition::equal(const QList<const FieldDef*>& fields, const QVariantList& values,
                                 const QString& prefix) {
    Key key = prepare(fields, values, prefix);
    QStringList parts;
    for (qsizetype i = 0; i < key.columns.size(); ++i)
        parts << equalSql(key, i);
    key.bound.sql = parts.join(QStringLiteral(" AND "));
    return key.bound;
}

SqlCondition KeyCondition::atOrAfter(const QList<const FieldDef*>& fields,
                                     const QVariantList& values, const QString& prefix) {
    Key key = prepare(fields, values, prefix);
    if (!key.columns.isEmpty())
        key.bound.sql = atOrAfterSql(key, 0);
    return key.bound;
}

SqlCondition KeyCondition::between(const QList<const FieldDef*>& fields, const QVariantList& low,
                                   const QVariantList& high, const QString& prefix) {
    SqlCondition result;
    // The suffixes "l" and "h" keep the two ends' parameters apart once merged: prefix "k" gives
    // :kl0 and :kh0.
    const Key from = prepare(fields, low, prefix + QLatin1String("l"));
    if (!from.columns.isEmpty()) {
        SqlCondition c = from.bound;
        c.sql = atOrAfterSql(from, 0);
        result.andWith(c);
    }
    const Key to = prepare(fields, high, prefix + QLatin1String("h"));
    if (!to.columns.isEmpty()) {
        SqlCondition c = to.bound;
        c.sql = atOrBeforeSql(to, 0);
        // With a start that excludes empty first fields, a plain upper bound on the first field
        // is redundant but lets an index stop at the range's end.
        if (!from.columns.isEmpty() && !from.names.constFirst().isEmpty() &&
            !to.names.constFirst().isEmpty())
            c.sql = QStringLiteral("%1 <= %2 AND %3")
                        .arg(to.columns.constFirst(), to.names.constFirst(), c.sql);
        result.andWith(c);
    }
    return result;
}
