#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/sqlcondition.h"

struct FieldDef;
struct TableDef;

// A row filter built from conditions over fields, all of which must hold. Values are bound, never
// pasted, and typed by their field: a date may be given as a QDate or as "dd/mm/yyyy" text and
// compares as a date. An empty field compares lower than any value, so `DataPagamento <
// 01/01/1990` holds for a row whose payment date is empty, while `>` and `>=` never hold for it.
// Comparing with an empty value compares with the empty field (`= empty` is "is empty").
//
// A search text is an ordinary text whatever it holds: wildcards, quotes and NUL characters match
// only themselves, and a text longer than its field (whose stored texts are cut to the width)
// cannot equal, begin or be found in any of them, so it matches nothing without reaching the
// engine's limits.
class Filter {
public:
    enum class Op {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        StartsWith,
        Contains,
        IsNull,
        NotNull,
    };

    struct Condition {
        QString field;
        Op op = Op::Equal;
        QVariant value;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive; // texts only
    };

    Filter& add(const QString& field, Op op, const QVariant& value = {},
                Qt::CaseSensitivity cs = Qt::CaseSensitive);
    Filter& equal(const QString& field, const QVariant& value,
                  Qt::CaseSensitivity cs = Qt::CaseSensitive);
    Filter& notEqual(const QString& field, const QVariant& value,
                     Qt::CaseSensitivity cs = Qt::CaseSensitive);
    Filter& less(const QString& field, const QVariant& value,
                 Qt::CaseSensitivity cs = Qt::CaseSensitive);
    Filter& lessOrEqual(const QString& field, const QVariant& value,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
    Filter& greater(const QString& field, const QVariant& value,
                    Qt::CaseSensitivity cs = Qt::CaseSensitive);
    Filter& greaterOrEqual(const QString& field, const QVariant& value,
                           Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // Texts beginning with prefix; an empty prefix holds for every row.
    Filter& startsWith(const QString& field, const QString& prefix,
                       Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // Texts holding text anywhere; an empty text holds for every row.
    Filter& contains(const QString& field, const QString& text,
                     Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // The 'text*' form typed in search boxes: a pattern ending in '*' is a prefix, any other
    // pattern must be equal.
    Filter& matches(const QString& field, const QString& pattern,
                    Qt::CaseSensitivity cs = Qt::CaseSensitive);
    Filter& isNull(const QString& field);
    Filter& notNull(const QString& field);

    bool isEmpty() const { return m_conditions.isEmpty(); }
    const QList<Condition>& conditions() const { return m_conditions; }
    QStringList fields() const;

    // The WHERE clause over table; placeholders are prefix followed by a number. Throws
    // DatabaseError for an unknown field or a value the field cannot hold.
    SqlCondition compile(const TableDef& table, const QString& prefix = QStringLiteral("f")) const;

    // A field of table by its exact name, or in another case when that names only one field;
    // null when none.
    static const FieldDef* field(const TableDef& table, const QString& name);
    // A value as stored in field, for comparing: converted like a written value but never cut
    // to the field's width (a longer text must not match a stored prefix of it).
    static QVariant comparable(const FieldDef& field, const QVariant& value);

private:
    QList<Condition> m_conditions;
};
