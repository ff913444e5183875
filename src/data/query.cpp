/*
 * Runs one SQL statement through QSqlQuery: the constructor prepares it, bind() fills placeholders
 * by name, exec() runs it and next() moves through the rows. Values are converted to their stored
 * forms on the way in, and engine failures become DatabaseError. scalar() and run() wrap the whole
 * sequence for a single use.
 */
#include "data/query.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QTime>

#include "common/dates.h"
#include "data/database.h"
#include "data/databaseerror.h"

#include <sqlite3.h>

namespace {

QVariant bindable(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.isNull() ? QVariant() : QVariant(Dates::toIso(value.toDate()));
    case QMetaType::QTime:
        return value.isNull() ? QVariant()
                              : QVariant(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::Bool:
        return value.isNull() ? QVariant() : QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

// The engine's failure of a statement, through the one place that words it for the operator.
DatabaseError engineError(const QSqlQuery& query, sqlite3* handle, const QString& sql) {
    const QSqlError error = query.lastError();
    bool ok = false;
    // The driver gives its code as text. When that is not a number the connection is asked
    // instead, and without a handle the code stays 0.
    int code = error.nativeErrorCode().toInt(&ok);
    if (!ok && handle)
        code = sqlite3_extended_errcode(handle);
    return DatabaseError::fromEngine(code, error.text(), sql);
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

} // namespace

Query::Query(const Database& db, const QString& sql)
    : m_query(db.connection())
    , m_sql(sql)
    , m_handle(db.handle()) {
    // Has to be set before the query is prepared and run. Qt then need not cache rows, and they
    // can be read only once, in order.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw engineError(m_query, m_handle, sql);
}

Query& Query::bind(const QString& name, const QVariant& value) {
    // SQLite binds NULL silently to a placeholder whose name it cannot match.
    if (!isAscii(name))
        throw DatabaseError(QStringLiteral("Nome de parâmetro não ASCII: %1").arg(name));
    // The colon is optional, so "tabela" and ":tabela" name the same placeholder.
    const QString placeholder = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    m_query.bindValue(placeholder, bindable(value));
    return *this;
}

void Query::exec() {
    if (!m_query.exec())
        throw engineError(m_query, m_handle, m_sql);
}

bool Query::next() {
    return m_query.next();
}

QVariant Query::value(int column) const {
    return m_query.value(column);
}

// The name is looked up again on every call, so a loop over many rows is cheaper with the column
// number. An unknown name throws instead of reading as an empty value.
QVariant Query::value(const QString& column) const {
    const int index = m_query.record().indexOf(column);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Coluna desconhecida: %1").arg(column));
    return m_query.value(index);
}

QDate Query::date(const QString& column) const {
    return Dates::fromIso(value(column).toString());
}

// Gives 0 when the driver has no id to report.
qint64 Query::lastInsertId() const {
    return m_query.lastInsertId().toLongLong();
}

int Query::numRowsAffected() const {
    return m_query.numRowsAffected();
}

// Reads only the first column of the first row. No row gives an invalid QVariant, so isNull()
// alone does not tell a missing row from a stored NULL.
QVariant Query::scalar(const Database& db, const QString& sql, const QVariantMap& params) {
    Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

void Query::run(const Database& db, const QString& sql, const QVariantMap& params) {
    Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}
