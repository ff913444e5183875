#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// A piece of a WHERE clause with the values its placeholders stand for. Pieces built with
// distinct placeholder prefixes can be joined into one clause.
struct SqlCondition {
    QString sql; // empty: no condition
    QList<QPair<QString, QVariant>> params;

    bool isEmpty() const { return sql.isEmpty(); }

    void andWith(const SqlCondition& other) {
        if (other.isEmpty())
            return;
        sql = isEmpty() ? other.sql
                        : QLatin1Char('(') + sql + QStringLiteral(") AND (") + other.sql +
                              QLatin1Char(')');
        params += other.params;
    }
};
