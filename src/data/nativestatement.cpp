/*
 * Wraps one SQLite statement from preparation to finalizing: bind values, call step() until it
 * returns false, and read the columns after each true. reset() must come before binding again, as
 * SQLite refuses to bind while a run is in progress. The statement is owned here but the
 * connection is not, so the connection has to outlive the object. Failures are read from the
 * connection's last error and thrown.
 */
#include "data/nativestatement.h"

#include <QByteArray>
#include <QDate>
#include <QTime>

#include "common/dates.h"
#include "data/databaseerror.h"

#include <sqlite3.h>

NativeStatement::NativeStatement(sqlite3* db, const QString& sql)
    : m_db(db)
    , m_sql(sql) {
    const QByteArray text = sql.toUtf8();
    // No tail pointer is requested, so only the first statement in the text is compiled.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        // The error is built before finalizing, since a further call on the connection may replace
        // its last error. Finalizing is done here because a constructor that throws never gets its
        // destructor run.
        const DatabaseError error = DatabaseError::fromEngine(
            sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw error;
    }
}

NativeStatement::~NativeStatement() {
    sqlite3_finalize(m_statement);
}

// Reads the connection's latest error, so call it straight after the failing call, before anything
// else uses the handle.
void NativeStatement::fail() const {
    throw DatabaseError::fromEngine(sqlite3_extended_errcode(m_db),
                                    QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql);
}

void NativeStatement::bind(const QString& name, const QVariant& value) {
    const int position = sqlite3_bind_parameter_index(m_statement, name.toUtf8().constData());
    if (position == 0)
        throw DatabaseError(QStringLiteral("Parâmetro desconhecido: %1\n%2").arg(name, m_sql));
    bind(position, value);
}

// The value's type picks the storage class; types without a case of their own are bound as their
// toString() text.
void NativeStatement::bind(int position, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_statement, position, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
            rc = sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the local array is
            // gone before the statement runs.
            rc = sqlite3_bind_blob64(m_statement, position, bytes.constData(),
                                     sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Dates and times take the same text forms as in Query, so values bound through either
            // class compare alike. Fractions of a second are dropped.
            QString text;
            if (value.typeId() == QMetaType::QDate)
                text = Dates::toIso(value.toDate());
            else if (value.typeId() == QMetaType::QTime)
                text = value.toTime().toString(QStringLiteral("HH:mm:ss"));
            else
                text = value.toString();
            const QByteArray bytes = text.toUtf8();
            rc = sqlite3_bind_text64(m_statement, position, bytes.constData(),
                                     sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

bool NativeStatement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting ends the failed run and reports the same error again, so fail() still finds it on
    // the connection.
    sqlite3_reset(m_statement);
    fail();
}

// NULL reads as 0 here and in real(); isNull() tells the two apart, and should be asked first
// because SQLite leaves the column type undefined after a conversion.
qint64 NativeStatement::int64(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double NativeStatement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

bool NativeStatement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// Follows the stored class, not the declared field type: a date comes back as text and a logical
// value as an integer.
QVariant NativeStatement::value(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        // The explicit length keeps NUL characters inside the text. The result is a copy, needed
        // because SQLite's buffer lasts only until the next step or reset.
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QByteArray(data, sqlite3_column_bytes(m_statement, column));
    }
    default:
        return {};
    }
}

int NativeStatement::columnCount() const {
    return sqlite3_column_count(m_statement);
}

// The returned code is ignored: it only repeats an error of the last step, which step() has
// already thrown.
void NativeStatement::reset() {
    sqlite3_reset(m_statement);
}
