#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement on the native SQLite handle, for the cursor's hot paths (the ordered
// scan of a view and the loading of single rows), where QSqlQuery's per-row overhead shows.
// Failures throw DatabaseError::fromEngine().
class NativeStatement {
public:
    NativeStatement(sqlite3* db, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    // name with its ':'; a name the statement does not hold is an error, never a silent NULL.
    void bind(const QString& name, const QVariant& value);
    void bind(int position, const QVariant& value); // 1-based
    // True while a row is available.
    bool step();
    qint64 int64(int column) const;
    double real(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;
    int columnCount() const;
    // Ends the current run and releases its read lock; bindings are kept.
    void reset();

private:
    [[noreturn]] void fail() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_sql;
};
