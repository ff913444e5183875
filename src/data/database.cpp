/*
 * Opens one SQLite database file, refuses a file that belongs to something else, and converts
 * values between Qt types and their stored form. The constructor works in a fixed order: folder
 * check, look at an existing file, permissions, connection, authorizer, second look, settings,
 * migrations. SQLite holds a pointer to the Private object while the connection is open, and the
 * authorizer reads its table sets and privileged flag through it. addPassword and removePasswords
 * change the unlocked set, which counts for statements prepared afterwards. insertRow passes each
 * value through toStorage, and fromStorage is the way back.
 */
#include "data/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include "common/dates.h"
#include "common/password.h"
#include "data/databaseerror.h"
#include "data/migrations.h"
#include "data/query.h"
#include "data/textcollation.h"

#include <sqlite3.h>

#include <QSet>
#include <QUrl>

struct Database::Private {
    QString connectionName;
    QSqlDatabase db;
    sqlite3* handle = nullptr;
    QSet<QString> protectedTables; // lower case
    QSet<QString> unlocked;        // lower case
    // Lifts every refusal in authorize while true. The constructor sets it around Migrations::run
    // alone, and close() clears it in case the migrations threw.
    bool privileged = false;
};

namespace {

QString lower(const char* name) {
    return QString::fromUtf8(name).toLower();
}

// Keeps protected tables out of every statement until their password is in the session: the
// engine itself refuses, so no path around the cursor can read them.
int authorize(void* userData, int action, const char* a1, const char* a2, const char*,
              const char*) {
    // SQLite calls this while it prepares a statement, not while it steps it, so a table must be
    // unlocked before the statement that names it is prepared. The first argument is the Private
    // object given to sqlite3_set_authorizer.
    auto* d = static_cast<Database::Private*>(userData);
    if (d->privileged)
        return SQLITE_OK;
    const char* table = nullptr;
    switch (action) {
    case SQLITE_READ:
    case SQLITE_UPDATE:
    case SQLITE_INSERT:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
    case SQLITE_ALTER_TABLE:
        // For ALTER TABLE, SQLite passes the schema name first and the table name second; the
        // other actions listed here pass the table name first.
        table = action == SQLITE_ALTER_TABLE ? a2 : a1;
        break;
    default:
        return SQLITE_OK;
    }
    if (!table)
        return SQLITE_OK;
    const QString name = lower(table);
    // addPassword has to read this table while nothing is unlocked yet, so reading is open.
    // Changing it needs the privileged flag, which the migrations run under.
    if (name == QLatin1String(Migrations::PasswordTable))
        return action == SQLITE_READ ? SQLITE_OK : SQLITE_DENY;
    if (d->protectedTables.contains(name) && !d->unlocked.contains(name))
        return SQLITE_DENY;
    return SQLITE_OK;
}

// Backs the SQL function casefold(x). Null gives null, so a comparison on a null field stays
// unknown as in plain SQL; a number is folded as its text form.
void caseFold(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text must be asked for before the byte count: the first call may convert the value to
    // UTF-8, and the count then describes that converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray folded = QString::fromUtf8(text, bytes).toCaseFolded().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because folded is
    // destroyed when this function returns.
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()),
                        SQLITE_TRANSIENT);
}

// Lengths are in bytes and the buffers need not end in a zero, so both must be passed on. The
// order has to stay consistent over time: indexes built with this collation are stored sorted by
// it, and a changed comparison would no longer find their entries.
int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return TextCollation::compare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                                  QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

// Throws with a message for the operator at the first condition that fails: no folder configured,
// folder absent and not to be created, path that is not a folder, folder without write access.
void checkFolder(const Database::Options& options) {
    const QString folder = QDir::toNativeSeparators(options.folder);
    if (options.folder.isEmpty())
        throw DatabaseError(QStringLiteral("A pasta do banco de dados não foi configurada."));
    QFileInfo info(options.folder);
    if (!info.exists()) {
        if (!options.createFolder)
            throw DatabaseError(
                QStringLiteral("A pasta do banco de dados não existe:\n%1").arg(folder));
        if (!QDir().mkpath(options.folder))
            throw DatabaseError(
                QStringLiteral("Não foi possível criar a pasta do banco de dados:\n%1")
                    .arg(folder));
    } else if (!info.isDir()) {
        throw DatabaseError(
            QStringLiteral("O caminho do banco de dados não é uma pasta:\n%1").arg(folder));
    }
    // Write access is tested by creating a real file, since permission flags alone do not tell
    // about read-only media or network shares. The XXXXXX part is replaced by a unique name, and
    // the file is deleted when probe goes out of scope.
    QTemporaryFile probe(QDir(options.folder).filePath(QStringLiteral("gravacao-XXXXXX")));
    if (!probe.open())
        throw DatabaseError(
            QStringLiteral("A pasta do banco de dados não permite gravação:\n%1").arg(folder));
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Qt adds what the current user may do to a file's permissions; only the stored ones count.
constexpr QFileDevice::Permissions CurrentUser =
    QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// aboutFile also uses this exact text as a suffix to see whether a message already names the file,
// so both uses must keep the same form.
QString fileLine(const QString& path) {
    return QStringLiteral("\nArquivo: ") + nativePath(path);
}

// The operator's message for the database file, with the file named.
DatabaseError aboutFile(const QString& message, DatabaseError::Condition condition,
                        const QString& path) {
    return DatabaseError(message + fileLine(path), condition);
}

// Adds the file line at most once. An error from refuseForeign inside the constructor's try block
// already carries it and reaches this function again in the catch. Errors of condition Other pass
// unchanged.
DatabaseError aboutFile(const DatabaseError& error, const QString& path) {
    if (error.condition() == DatabaseError::Condition::Other ||
        error.message().endsWith(fileLine(path)))
        return error;
    return aboutFile(error.message(), error.condition(), path);
}

// What a file named balcora.db holds, as far as telling the program's own database from any
// other goes.
enum class Identity {
    Empty,      // no tables at all: a new database
    Ours,       // carries the program's mark
    OursBefore, // the program's tables at a known version, written before the mark
    // Another program's mark, or no mark with tables and version that do not fit the schema.
    Foreign,
};

// Runs one statement of one integer column on a raw handle; throws the engine's error.
qint64 integerOf(sqlite3* handle, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    qint64 value = 0;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int64(statement, 0);
            // A row is success here, so it is folded into SQLITE_OK for the check below. A
            // statement that ends without a row leaves SQLITE_DONE, and the result is then 0.
            rc = SQLITE_OK;
        }
    }
    // Copied before sqlite3_finalize, because the message belongs to the handle and a later call
    // on it may replace the text.
    const QString why = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw DatabaseError::fromEngine(rc, why, QString::fromLatin1(sql));
    return value;
}

// The names of the ordinary tables, in lower case. SQLite's own sqlite_ tables are left out; the
// underscore is escaped because LIKE would otherwise take it as any one character.
QSet<QString> tablesOf(sqlite3* handle) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle,
                                "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                                "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                -1, &statement, nullptr);
    QSet<QString> names;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            names.insert(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                    .toLower());
    const QString why = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_finalize(statement);
    // The loop ends on whatever is not a row, so only SQLITE_DONE means that the list is complete.
    // A failure in prepare also arrives here.
    if (rc != SQLITE_DONE)
        throw DatabaseError::fromEngine(rc, why, QStringLiteral("sqlite_schema"));
    return names;
}

// The tables the migrations up to version create (lower case, as SQLite compares them).
QSet<QString> tablesAt(const Schema& schema, int version) {
    // The password table is not taken from the schema's list, so it is added by hand; without it
    // the equality test in identify would fail for a file that has it.
    QSet<QString> names{QString::fromLatin1(Migrations::PasswordTable)};
    for (const TableDef& table : schema.tables())
        if (table.since <= version)
            names.insert(table.name.toLower());
    return names;
}

// The mark decides first, and the tables are consulted only when it is 0, the value SQLite reports
// for a file where none was set.
Identity identify(sqlite3* handle, const Schema& schema) {
    const qint64 mark = integerOf(handle, "PRAGMA application_id");
    if (mark == Database::ApplicationId)
        return Identity::Ours;
    if (mark != 0)
        return Identity::Foreign;
    const int version = int(integerOf(handle, "PRAGMA user_version"));
    const QSet<QString> tables = tablesOf(handle);
    if (version == 0 && tables.isEmpty())
        return Identity::Empty;
    // The sets must be equal, not merely overlap. With version 2, the file needs the password
    // table and each table whose since is 1 or 2; one table more or less makes it Foreign.
    if (version >= 1 && version <= schema.latestVersion() && tables == tablesAt(schema, version))
        return Identity::OursBefore;
    return Identity::Foreign;
}

[[noreturn]] void refuseForeign(const QString& path) {
    throw aboutFile(DatabaseError::messageFor(DatabaseError::Condition::NotProgramDatabase),
                    DatabaseError::Condition::NotProgramDatabase, path);
}

// Looks at an existing file before anything else touches it: opened as immutable, SQLite takes
// no lock and writes no journal, WAL index or byte of the file, so a file that is not the
// program's is left exactly as it was.
Identity identifyFile(const QString& path, const Schema& schema) {
    // An empty authority and the whole path percent-encoded: "/home/…", "C:/…" and a network
    // path "//server/share/…" all stay paths.
    const QString slashed = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QByteArray uri = "file://" + QByteArray(slashed.startsWith(QLatin1Char('/')) ? "" : "/") +
                           QUrl::toPercentEncoding(slashed, "/:") + "?immutable=1";
    sqlite3* handle = nullptr;
    const int rc =
        sqlite3_open_v2(uri.constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw DatabaseError::fromEngine(rc, QString::fromUtf8(sqlite3_errmsg(handle)), {});
        const Identity identity = identify(handle, schema);
        sqlite3_close(handle);
        return identity;
    } catch (const DatabaseError& error) {
        // sqlite3_open_v2 normally hands back a handle even when it fails, and that handle must be
        // closed too. Closing a null one does nothing.
        sqlite3_close(handle);
        if (error.condition() == DatabaseError::Condition::Damaged)
            throw aboutFile(
                QStringLiteral("O arquivo do banco de dados não é um banco de dados do Balcora, "
                               "ou está danificado.\nO arquivo não foi alterado. Se for o banco "
                               "de dados do programa, feche o Balcora, abra o programa Back-Up e "
                               "restaure o último back-up (botão \"Restaura\"); se não for, "
                               "retire esse arquivo da pasta do banco de dados."),
                DatabaseError::Condition::Damaged, path);
        throw aboutFile(error, path);
    }
}

// The database and the journal files SQLite creates beside it (with the database's own mode)
// are the owner's alone, whatever the umask: a new file is created so, and an older one that
// others could read is closed to them.
void keepPrivate(const QString& path) {
    // Creating the file here, before SQLite does, fixes its permissions from the start. SQLite
    // accepts a file of zero bytes as an empty database. NewOnly makes the open fail if another
    // process created the file after the exists() test.
    QFile database(path);
    if (!database.exists()) {
        if (!database.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
            throw aboutFile(DatabaseError::messageFor(DatabaseError::Condition::CannotOpen),
                            DatabaseError::Condition::CannotOpen, path);
        database.close();
    }
    // The two side files may be absent, or left by an earlier session. A file readable by group
    // and others keeps those bits after the mask, differs from OwnerOnly and is reset; one that
    // already matches is not touched.
    for (const QString& name :
         QStringList{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        if (QFile::exists(name) && (QFile::permissions(name) & ~CurrentUser) != OwnerOnly)
            QFile::setPermissions(name, OwnerOnly);
}

} // namespace

// Identification comes before keepPrivate, because that step changes permissions and would alter a
// file that is then refused. A path with no file skips identification and is created by
// keepPrivate.
Database::Database(const Options& options)
    : d(std::make_unique<Private>())
    , m_schema(options.schema ? options.schema : &Schema::catalogue())
    , m_folder(QDir(options.folder).absolutePath()) {
    checkFolder(options);
    for (const TableDef& table : m_schema->tables())
        if (table.passwordProtected)
            d->protectedTables.insert(table.name.toLower());

    const QString path = filePath();
    if (QFileInfo::exists(path) && identifyFile(path, *m_schema) == Identity::Foreign)
        refuseForeign(path);
    keepPrivate(path);

    d->connectionName = options.connectionName;
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connectionName);
    d->db.setDatabaseName(path);
    if (!d->db.open()) {
        // The error is copied first, as the next line drops the connection it came from. That drop
        // is itself needed before removeDatabase, which expects no QSqlDatabase object to be still
        // using the name.
        const QSqlError why = d->db.lastError();
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->connectionName);
        const DatabaseError error =
            DatabaseError::fromEngine(why.nativeErrorCode().toInt(), why.text(), {});
        if (error.condition() != DatabaseError::Condition::Other)
            throw aboutFile(error, path);
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados:\n%1\n%2")
                                .arg(nativePath(path), why.text()));
    }
    const QVariant native = d->db.driver()->handle();
    // The driver wraps its pointer in a QVariant; the type name is compared before the cast so
    // that a driver with another kind of handle is not read as sqlite3*.
    if (native.isValid() && qstrcmp(native.typeName(), "sqlite3*") == 0)
        d->handle = *static_cast<sqlite3* const*>(native.constData());
    if (!d->handle)
        throw DatabaseError(QStringLiteral("O driver SQLite não oferece o acesso nativo."));

    // A misspelt field must be an error, never a string that happens to look like one.
    sqlite3_db_config(d->handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(d->handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Deterministic lets SQLite use the function in indexes and reuse its result for equal
    // arguments; innocuous lets the schema itself, such as a view or trigger, call it.
    sqlite3_create_function_v2(d->handle, "casefold", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               caseFold, nullptr, nullptr, nullptr);
    // Functions and collations belong to the connection, not the file, so they are registered at
    // each opening and before the migrations or any query that may name them.
    sqlite3_create_collation_v2(d->handle, TextCollation::SqlName, SQLITE_UTF8, nullptr, collate,
                                nullptr);
    sqlite3_set_authorizer(d->handle, authorize, d.get());

    try {
        // Comes first so that the statements after it wait up to 5 seconds for another
        // connection's lock instead of failing at once.
        Query::run(*this, QStringLiteral("PRAGMA busy_timeout = 5000"));
        if (options.checkIntegrity)
            checkIntegrity();
        // The same look as before opening, now through the connection that will write: it also
        // sees what the journal of an interrupted session holds.
        const Identity identity = identify(d->handle, *m_schema);
        if (identity == Identity::Foreign)
            refuseForeign(path);
        // Compared before journal_mode is set, since that setting is stored in the file and the
        // message promises an unchanged database. A version equal to the latest passes.
        const int found = version();
        if (found > m_schema->latestVersion())
            throw DatabaseError(
                QStringLiteral("O banco de dados em %1 foi gravado por uma versão mais nova do "
                               "programa (versão %2 do banco; esta versão conhece até a %3).\n"
                               "Atualize o programa; o banco de dados não foi alterado.")
                    .arg(QDir::toNativeSeparators(m_folder))
                    .arg(found)
                    .arg(m_schema->latestVersion()));
        Query::run(*this, QStringLiteral("PRAGMA journal_mode = WAL"));
        // In WAL mode, FULL syncs the journal at each commit, so a committed transaction survives
        // a power failure; NORMAL could lose the latest ones.
        Query::run(*this, QStringLiteral("PRAGMA synchronous = FULL"));
        // Cursors walk an index and fetch each row: a larger page cache halves that on big
        // tables (32 MiB; SQLite's default is 2 MiB).
        Query::run(*this, QStringLiteral("PRAGMA cache_size = -32768"));
        Query::run(*this, QStringLiteral("PRAGMA temp_store = MEMORY"));
        // Reached with Empty or OursBefore. The mark goes in before the migrations, so a file
        // whose migrations stop part way is still recognised as Ours at the next opening, even if
        // its tables match no known version.
        if (identity != Identity::Ours)
            Query::run(*this, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
        // The migrations may touch protected tables and the password table, which authorize would
        // otherwise refuse.
        d->privileged = true;
        Migrations::run(*this, options.tablePassword, options.passwordCost);
        d->privileged = false;
    } catch (const DatabaseError& error) {
        // A constructor that throws gets no destructor call, so the connection has to be released
        // here in both handlers.
        close();
        throw aboutFile(error, path);
    } catch (...) {
        close();
        throw;
    }
}

// The order matters: the authorizer goes while the handle is still valid, and d->db is emptied
// before its name is removed. Queries and copies obtained from connection() must be gone by then,
// or Qt reports the connection as still in use.
void Database::close() {
    d->privileged = false;
    if (d->handle)
        sqlite3_set_authorizer(d->handle, nullptr, nullptr);
    d->handle = nullptr;
    d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->connectionName);
}

void Database::checkIntegrity() const {
    // quick_check reads every page and reports what is broken; one row "ok" when nothing is.
    Query check(*this, QStringLiteral("PRAGMA quick_check(1)"));
    check.exec();
    // No row at all also counts as damage. The argument 1 stops the check at the first problem,
    // since one is enough to refuse the file.
    if (!check.next() || check.value(0).toString() != QLatin1String("ok"))
        throw DatabaseError(DatabaseError::messageFor(DatabaseError::Condition::Damaged),
                            DatabaseError::Condition::Damaged);
}

Database::~Database() {
    close();
}

// The copy shares the same underlying connection, so a caller should not keep it beyond this
// object's life.
QSqlDatabase Database::connection() const {
    return d->db;
}

// Borrowed: the driver owns the handle, and it becomes null after close().
sqlite3* Database::handle() const {
    return d->handle;
}

QString Database::filePath() const {
    return QDir(m_folder).filePath(QLatin1String(FileName));
}

int Database::version() const {
    return Query::scalar(*this, QStringLiteral("PRAGMA user_version")).toInt();
}

// Tries the password against every row without stopping at the first match, because several tables
// may share one. Tables unlocked by earlier calls stay so, and the result tells whether this
// password matched at least one row.
bool Database::addPassword(const QString& password) {
    bool any = false;
    Query q(*this, QStringLiteral("SELECT \"Tabela\", \"Senha\" FROM \"%1\"")
                       .arg(QLatin1String(Migrations::PasswordTable)));
    q.exec();
    while (q.next()) {
        if (Password::check(password, q.value(1).toString()).ok) {
            d->unlocked.insert(q.value(0).toString().toLower());
            any = true;
        }
    }
    return any;
}

void Database::removePasswords() {
    d->unlocked.clear();
}

// A table that is not protected counts as unlocked, and so does a name the schema does not know.
bool Database::isUnlocked(const QString& table) const {
    const QString name = table.toLower();
    return !d->protectedTables.contains(name) || d->unlocked.contains(name);
}

// Inserts one row and returns its id. Fields left out of values are not named in the statement, so
// SQLite gives them their defaults. An unknown table or field throws before anything is written.
qint64 Database::insertRow(const QString& table, const QVariantMap& values) {
    const TableDef* def = m_schema->table(table);
    if (!def)
        throw DatabaseError(QStringLiteral("Tabela desconhecida: %1").arg(table));
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const FieldDef* field = def->field(it.key());
        if (!field)
            throw DatabaseError(
                QStringLiteral("Campo desconhecido: %1.%2").arg(def->name, it.key()));
        names << quoteIdentifier(field->name);
        // The size is read before the value is appended, so names, marks and bound stay parallel.
        // Keys "Nome" and "Cidade" come out of the map sorted: Cidade takes :p0 and Nome :p1.
        marks << QStringLiteral(":p%1").arg(bound.size());
        bound << toStorage(*field, it.value());
    }
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(def->name))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(def->name), names.join(QLatin1Char(',')),
                       marks.join(QLatin1Char(',')));
    Query q(*this, sql);
    for (int i = 0; i < bound.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i), bound.at(i));
    q.exec();
    return q.lastInsertId();
}

namespace {

// Being noreturn, it lets the conversions below continue after the check as if the value were
// good.
[[noreturn]] void badValue(const FieldDef& field, const QVariant& value) {
    throw DatabaseError(
        QStringLiteral("Valor inválido para o campo %1: %2").arg(field.name, value.toString()));
}

} // namespace

// Turns a value into the form its column stores: text, integer, real, ISO date, HH:mm:ss time, 0
// or 1, or bytes. Missing values become null, and one that cannot be converted throws.
QVariant Database::toStorage(const FieldDef& field, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString text = value.toString();
        // Width counts QString's UTF-16 units, and 0 means no limit. With width 5, "Curitiba" is
        // stored as "Curit".
        if (field.width > 0 && text.size() > field.width)
            text.truncate(field.width);
        // Empty text and null are stored alike, so a condition for an empty field has to test for
        // null.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::AutoInc:
    case FieldType::Integer: {
        // A blank entry means no value, whereas toLongLong would report it as an error. "12a", or
        // a number beyond 64 bits, does reach badValue.
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok)
            badValue(field, value);
        return n;
    }
    case FieldType::Number:
    case FieldType::Money: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        // QVariant reads a string in the C locale, so "12.5" is accepted and "12,5" is refused.
        const double n = value.toDouble(&ok);
        if (!ok)
            badValue(field, value);
        return n;
    }
    case FieldType::Date: {
        QDate date;
        if (value.typeId() == QMetaType::QDate) {
            // QVariant(QDate()) is not null in Qt 6, but it is an empty date.
            if (!value.toDate().isValid())
                return {};
            date = value.toDate();
        } else if (value.typeId() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            // ISO is tried first, then the looser text form. value_or turns a failure into an
            // invalid date, so one check below serves every branch.
            date = Dates::fromIso(text);
            if (!date.isValid())
                date = Dates::fromText(text).value_or(QDate());
        }
        if (!date.isValid())
            badValue(field, value);
        return Dates::toIso(date);
    }
    case FieldType::Time: {
        QTime time;
        if (value.typeId() == QMetaType::QTime) {
            if (!value.toTime().isValid())
                return {};
            time = value.toTime();
        } else if (value.typeId() == QMetaType::QDateTime)
            time = value.toDateTime().time();
        else {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            // "8:05" fails the first pattern, matches the second and is stored as "08:05:00". The
            // fixed width makes stored times sort as text in clock order.
            time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
            if (!time.isValid())
                time = QTime::fromString(text, QStringLiteral("H:mm"));
        }
        if (!time.isValid())
            badValue(field, value);
        return time.toString(QStringLiteral("HH:mm:ss"));
    }
    case FieldType::Logical: {
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text.isEmpty())
                return {};
            if (text == QLatin1String("true") || text == QLatin1String("s") ||
                text == QLatin1String("1"))
                return 1;
            if (text == QLatin1String("false") || text == QLatin1String("n") ||
                text == QLatin1String("0"))
                return 0;
            badValue(field, value);
        }
        // Values that are not strings follow toBool, so the number 5 is stored as 1.
        return value.toBool() ? 1 : 0;
    }
    case FieldType::Graphic:
        return value.toByteArray();
    }
    return value;
}

// Nulls keep the field's type, so a caller can still ask typeId() of an empty value. They remain
// null variants, and toStorage turns them back into a plain null.
QVariant Database::fromStorage(const FieldDef& field, const QVariant& stored) {
    const bool null = !stored.isValid() || stored.isNull();
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(stored.toString());
    case FieldType::AutoInc:
    case FieldType::Integer:
        return null ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(stored.toLongLong());
    case FieldType::Number:
    case FieldType::Money:
        return null ? QVariant(QMetaType::fromType<double>()) : QVariant(stored.toDouble());
    case FieldType::Date:
        return null ? QVariant(QMetaType::fromType<QDate>())
                    : QVariant(Dates::fromIso(stored.toString()));
    case FieldType::Time:
        // Expects the form toStorage writes. Other text gives an invalid QTime in a variant that
        // is not null, which toStorage would store as null.
        return null ? QVariant(QMetaType::fromType<QTime>())
                    : QVariant(QTime::fromString(stored.toString(), QStringLiteral("HH:mm:ss")));
    case FieldType::Logical:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(stored.toLongLong() != 0);
    case FieldType::Graphic:
        return null ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(stored.toByteArray());
    }
    return stored;
}
