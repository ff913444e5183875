#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>

class Database;
struct sqlite3;

// A parameterised SQL statement. Parameters are named (":codigo") with ASCII names only; values
// are bound, never pasted. Failures throw DatabaseError::fromEngine().
class Query {
public:
    Query(const Database& db, const QString& sql);

    Query& bind(const QString& name, const QVariant& value);
    void exec();
    bool next();
    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    QDate date(const QString& column) const;
    qint64 lastInsertId() const;
    int numRowsAffected() const;
    QSqlQuery& raw() { return m_query; }

    // Runs the statement and returns the first column of its first row (null when no row).
    static QVariant scalar(const Database& db, const QString& sql, const QVariantMap& params = {});
    // Runs a statement that returns no rows.
    static void run(const Database& db, const QString& sql, const QVariantMap& params = {});

private:
    QSqlQuery m_query;
    QString m_sql;
    sqlite3* m_handle = nullptr;
};
