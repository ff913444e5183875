/*
 * Exercises the data layer end to end against real SQLite files: creating, migrating, locking and
 * converting data, and refusing files that belong to something else. Each test starts from a fresh
 * database held by the fixture; tests about opening, migration or damage build their own in a
 * temporary folder instead. Those follow one path: prepare a file, close it, record its state if
 * it must stay unchanged, then open it through Database and check the result or the DatabaseError.
 * The free helpers reach the same files through plain Qt connections or raw reads, so what is
 * checked does not rest on Database alone. Connections must be closed before a file is hashed,
 * altered or reopened under the same connection name, which is why so much of the code sits in
 * inner blocks.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include "data/database.h"
#include "data/databaseerror.h"
#include "data/migrations.h"
#include "data/query.h"
#include "data/transaction.h"
#include "support/smalldisk.h"
#include "support/testdatabase.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <functional>

namespace {

// Qt keeps connections in a registry by name, so two databases open at once need different names.
// The schema is left at its default; callers that want an older one set it afterwards.
Database::Options optionsFor(const QString& folder, const QString& connection) {
    Database::Options options;
    options.folder = folder;
    options.connectionName = connection;
    options.passwordCost = Password::Cost::Minimal;
    return options;
}

// Runs statements on a file through a connection of its own, as another program would.
void runOn(const QString& file, const QStringList& statements) {
    {
        // The block ends the life of the handle and its queries before removeDatabase() runs. Qt
        // warns that a connection is still in use if it is removed while a handle to it remains.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        other.setDatabaseName(file);
        // A failed check returns from this helper only: the failure is recorded, but the calling
        // test goes on.
        QVERIFY(other.open());
        for (const QString& statement : statements) {
            QSqlQuery query(other);
            // No transaction is opened here, so a statement takes effect by itself and those
            // before a failing one stay in the file.
            QVERIFY2(query.exec(statement), qPrintable(statement));
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
}

// Reads the mark that SQLite keeps in the file header. A file never marked gives 0, while -1 is
// what remains when the file cannot be opened or the query fails.
qint64 applicationIdOf(const QString& file) {
    qint64 id = -1;
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitor"));
        other.setDatabaseName(file);
        if (other.open()) {
            QSqlQuery query(other);
            if (query.exec(QStringLiteral("PRAGMA application_id")) && query.next())
                id = query.value(0).toLongLong();
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitor"));
    return id;
}

// An empty result means the file could not be opened. A file of zero bytes still gives a 32-byte
// hash, so isEmpty() on the result tells the two apart.
QByteArray digestOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Everything in a folder, with each file's size and mode.
QStringList folderListing(const QString& folder) {
    // Hidden entries count too, and sorting by name makes two listings comparable. A journal left
    // beside a database shows up here even when the database's own bytes are the same.
    QStringList listing;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
        listing << QStringLiteral("%1 %2 %3")
                       .arg(entry.fileName())
                       .arg(entry.size())
                       .arg(int(entry.permissions()));
    return listing;
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky, so a
// plain private file gives exactly 0600. The result is -1 when stat fails, and on systems other
// than Unix.
int modeOf(const QString& file) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
#else
    Q_UNUSED(file);
    return -1;
#endif
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot whose name ends in _data
// is not a test: it supplies the rows for the slot of the same name without the ending.
class TestDatabaseLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so no test sees rows or unlocked tables left by
    // another.
    void init() { m_test = std::make_unique<TestDatabase>(); }
    void cleanup() { m_test.reset(); }

    void createsEveryTableFieldAndIndexOfTheCatalogue();
    void misspeltFieldIsAnError();
    void journalIsWalWithFullSync();
    void initialRows();
    void usersTableNeedsThePassword();
    void reopeningKeepsTheDataAndVersion();
    void newerDatabaseIsRefusedUntouched();
    void olderDatabaseIsMigratedKeepingItsRows();
    void badFolders_data();
    void badFolders();
    void textsAreCutToWidth();
    void storageConversions_data();
    void storageConversions();
    void nonAsciiPlaceholderIsRefused();
    void transactionRollsBackUnlessCommitted();
    void caseFoldFunctionFoldsUnicode();
    void newDatabaseCarriesTheMark();
    void databaseFromBeforeTheMarkGetsIt_data();
    void databaseFromBeforeTheMarkGetsIt();
    void otherFilesAreRefusedUnchanged_data();
    void otherFilesAreRefusedUnchanged();
    void foreignDatabaseInUseIsRefusedUnchanged();
    void folderNamesNeedNoCare();
    void filesAreTheOwnersAlone_data();
    void filesAreTheOwnersAlone();
    void damageFoundInUseSpeaksOfBackUp();
    void fullDiskSaysWhatToDo();

private:
    // Asked for at each use rather than kept in a variable, so that no test holds a reference
    // across reopen().
    Database& db() { return m_test->db(); }
    // Set only between init() and cleanup(); db() must not be called outside that span.
    std::unique_ptr<TestDatabase> m_test;
};

// Compares the catalogue with what SQLite itself reports, table by table: field names, types and
// their order, the spelling of the table name, then the fields of its indexes.
void TestDatabaseLayer::createsEveryTableFieldAndIndexOfTheCatalogue() {
    m_test->unlockUsers();
    const Schema& schema = db().schema();
    // A floor, not an exact count: tables may be added freely, but an empty or truncated catalogue
    // cannot let the loop below pass without checking anything.
    QVERIFY(schema.tables().size() >= 25);
    for (const TableDef& table : schema.tables()) {
        Query columns(db(), QStringLiteral("SELECT name, type FROM pragma_table_info(:t)"));
        columns.bind(QStringLiteral("t"), table.name);
        columns.exec();
        QStringList names;
        QStringList types;
        while (columns.next()) {
            names << columns.value(0).toString();
            types << columns.value(1).toString();
        }
        QStringList expected;
        QStringList expectedTypes;
        for (const FieldDef& field : table.fields) {
            expected << field.name;
            expectedTypes << Migrations::sqlType(field.type);
        }
        QCOMPARE(names, expected);
        QCOMPARE(types, expectedTypes);

        const QString exact = Query::scalar(db(),
                                            QStringLiteral("SELECT name FROM sqlite_schema WHERE "
                                                           "type = 'table' AND name = :t"),
                                            {{QStringLiteral("t"), table.name}})
                                  .toString();
        QCOMPARE(exact, table.name);

        for (const IndexDef& index : table.indexes) {
            // Rows come in key order, so an index on the right fields in the wrong order fails as
            // well. An index that does not exist gives no rows and fails against its list of
            // fields.
            Query info(db(), QStringLiteral("SELECT name FROM pragma_index_info(:i)"));
            info.bind(QStringLiteral("i"), table.sqlIndexName(index));
            info.exec();
            QStringList fields;
            while (info.next())
                fields << info.value(0).toString();
            QVERIFY2(fields == index.fields,
                     qPrintable(table.name + QLatin1Char('.') + index.name));
        }
    }
}

// SQLite can be built or set to read an unknown name in double quotes as a text literal, so a
// misspelt field would return its own name for each row instead of failing. The correct spelling
// runs first, to show that the later errors come from the missing cedilla alone.
void TestDatabaseLayer::misspeltFieldIsAnError() {
    Query::run(db(), QStringLiteral("SELECT \"Nendereço\", \"Dia mes\" FROM \"cadastro\""));
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError, Query::run(db(), QStringLiteral("SELECT \"Nendereco\" FROM \"cadastro\"")));
    // SQLite has separate settings for quoted names in queries and in schema statements, so the
    // index needs its own check.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        Query::run(db(), QStringLiteral("CREATE INDEX \"x\" ON \"cadastro\" (\"Nendereco\")")));
}

void TestDatabaseLayer::journalIsWalWithFullSync() {
    QCOMPARE(Query::scalar(db(), QStringLiteral("PRAGMA journal_mode")).toString(),
             QStringLiteral("wal"));
    // 2 is SQLite's number for FULL. Unlike WAL mode, which is recorded in the file, this setting
    // belongs to the connection and has to be made at each opening.
    QCOMPARE(Query::scalar(db(), QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    QCOMPARE(db().version(), db().schema().latestVersion());
}

void TestDatabaseLayer::initialRows() {
    m_test->unlockUsers();
    Query users(db(), QStringLiteral("SELECT \"LOGIN\", \"ADMIN\", \"SENHA\" FROM \"USUARIOS\" "
                                     "ORDER BY \"ID\""));
    users.exec();
    // Only the row with the lowest ID is examined.
    QVERIFY(users.next());
    QCOMPARE(users.value(0).toString(), QStringLiteral("SUP"));
    QCOMPARE(users.value(1).toString(), QStringLiteral("S"));
    // The first user has no password at all: the field is NULL, not the hash of an empty text.
    QVERIFY(users.value(2).isNull());

    Query roles(db(), QStringLiteral("SELECT \"Funcao\" FROM \"tbFuncao\" ORDER BY 1"));
    roles.exec();
    QStringList names;
    while (roles.next())
        names << roles.value(0).toString();
    // Looks for two roles without fixing the whole list, so other initial roles do not break the
    // test.
    QVERIFY(names.contains(QStringLiteral("TÉCNICO")));
    QVERIFY(names.contains(QStringLiteral("ATENDENTE")));
}

// Goes through the whole cycle on one connection: locked, wrong password, right password, locked
// again. The table is named in capitals and in small letters because SQLite treats both as the
// same table, and the lock has to as well.
void TestDatabaseLayer::usersTableNeedsThePassword() {
    const QString select = QStringLiteral("SELECT \"LOGIN\" FROM \"USUARIOS\"");
    QVERIFY(!db().isUnlocked(QStringLiteral("usuarios")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Query::run(db(), select));
    // A count names no column, so a lock that watched only named columns would let it through.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             Query::run(db(), QStringLiteral("SELECT count(*) FROM \"USUARIOS\"")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             Query::run(db(), QStringLiteral("DELETE FROM \"usuarios\"")));
    // A wrong password is reported by the return value, not by an exception, and must leave the
    // table locked.
    QVERIFY(!db().addPassword(QStringLiteral("1234")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Query::run(db(), select));

    QVERIFY(db().addPassword(QString::fromLatin1(TestDatabase::TablePassword)));
    QCOMPARE(Query::scalar(db(), select).toString(), QStringLiteral("SUP"));
    // The hashes themselves cannot be rewritten through the connection.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             Query::run(db(), QStringLiteral("DELETE FROM \"%1\"")
                                                  .arg(QLatin1String(Migrations::PasswordTable))));
    // Taking the passwords away locks the table again at once, without reopening.
    db().removePasswords();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Query::run(db(), select));
}

void TestDatabaseLayer::reopeningKeepsTheDataAndVersion() {
    db().insertRow(QStringLiteral("tbCategoria"),
                   {{QStringLiteral("Categoria"), QStringLiteral("PEÇAS")}});
    m_test->reopen();
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT count(*) FROM \"tbCategoria\"")).toInt(),
             1);
    m_test->unlockUsers();
    // Still one user: opening an existing database must not add the initial rows a second time.
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT count(*) FROM \"USUARIOS\"")).toInt(), 1);
    QCOMPARE(db().version(), db().schema().latestVersion());
}

// A database written by a later version may hold things this one does not understand, so it has to
// be refused before anything is written to it.
void TestDatabaseLayer::newerDatabaseIsRefusedUntouched() {
    QTemporaryDir dir;
    Database::Options options;
    options.folder = dir.path();
    options.connectionName = QStringLiteral("newer");
    options.passwordCost = Password::Cost::Minimal;
    QString path;
    {
        // The block closes this connection before the file is hashed and its name used again.
        // Closing the last connection also moves the WAL contents into the main file, so the hash
        // covers the raised version. If the latest version were 3, the file would now say 4.
        Database older(options);
        path = older.filePath();
        Query::run(
            older,
            QStringLiteral("PRAGMA user_version = %1").arg(older.schema().latestVersion() + 1));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    file.close();

    try {
        Database newer(options);
        QFAIL("a newer database was opened");
    } catch (const DatabaseError& e) {
        QVERIFY(e.message().contains(QStringLiteral("versão mais nova")));
        // The message must name the folder in the form the system shows it, with backslashes on
        // Windows.
        QVERIFY(e.message().contains(QDir::toNativeSeparators(dir.path())));
    }
    // Reopening the same QFile starts again from its first byte, so the second hash covers the
    // whole file.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), before);
}

void TestDatabaseLayer::olderDatabaseIsMigratedKeepingItsRows() {
    // The catalogue as it stood at version 1.
    QList<TableDef> firstTables;
    // Taken by value because its indexes are trimmed below. A table since version 3 is left out;
    // one since version 1 stays but loses an index since version 2. Fields are not filtered, so
    // they are those of the present catalogue.
    for (TableDef table : Schema::catalogue().tables()) {
        if (table.since > 1)
            continue;
        table.indexes.removeIf([](const IndexDef& index) { return index.since > 1; });
        firstTables << table;
    }
    const Schema first(firstTables);
    // Fails early if the filter let anything later through, since the database would then not
    // start at version 1.
    QCOMPARE(first.latestVersion(), 1);

    QTemporaryDir dir;
    Database::Options options;
    options.folder = dir.path();
    options.connectionName = QStringLiteral("older");
    options.passwordCost = Password::Cost::Minimal;
    // Only a pointer is handed over, so the schema has to outlive the database opened with it.
    options.schema = &first;
    {
        Database older(options);
        QCOMPARE(older.version(), 1);
        older.insertRow(QStringLiteral("tbItems"), {{QStringLiteral("CodBarra"), 789.0}});
    }
    // With no schema given, Database goes by the full catalogue, and opening the version 1 file
    // makes it migrate.
    options.schema = nullptr;
    Database current(options);
    QCOMPARE(current.version(), current.schema().latestVersion());
    // Without a version after 1 there would be nothing to migrate and the checks below would prove
    // little.
    QVERIFY(current.version() > 1);
    QCOMPARE(
        Query::scalar(current, QStringLiteral("SELECT \"CodBarra\" FROM \"tbItems\"")).toDouble(),
        789.0);
    // The name is worked out by the same function that the catalogue test uses, so a change in how
    // index names are formed does not need a change here.
    const TableDef& items = *current.schema().table(QStringLiteral("tbItems"));
    const IndexDef& added = *items.index(QStringLiteral("ByCodBarra"));
    QCOMPARE(Query::scalar(current,
                           QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE "
                                          "type = 'index' AND name = :n"),
                           {{QStringLiteral("n"), items.sqlIndexName(added)}})
                 .toInt(),
             1);
    // The PIX settings came with migration 3, empty.
    QCOMPARE(Query::scalar(current, QStringLiteral("SELECT count(*) FROM \"configPix\"")).toInt(),
             0);
}

// The kind selects what badFolders() puts at the path; the message is a part of the text that the
// error must contain.
void TestDatabaseLayer::badFolders_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing"
                             << "não existe";
    QTest::newRow("a file, not a folder") << "file"
                                          << "não é uma pasta";
}

// createFolder is left alone here, so a missing folder is an error. folderNamesNeedNoCare() sets
// it and gets the folder made instead.
void TestDatabaseLayer::badFolders() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("nao-existe"));
    if (kind == QLatin1String("file")) {
        folder = dir.filePath(QStringLiteral("arquivo"));
        QFile f(folder);
        // Opening for writing creates an empty file, which is all this case needs.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Database::Options options;
    options.folder = folder;
    options.connectionName = QStringLiteral("bad");
    try {
        Database bad(options);
        QFAIL("opened a bad folder");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY(e.message().contains(QDir::toNativeSeparators(folder)));
    }
}

// "SPX" comes back as "SP", and 60 letters as 50. The name is made of "Ç", which takes two bytes
// in UTF-8: a cut at 50 bytes would leave only 25 letters, so the width must count characters. The
// note has no such limit and keeps its 5000.
void TestDatabaseLayer::textsAreCutToWidth() {
    const qint64 key =
        db().insertRow(QStringLiteral("tbCliente"),
                       {{QStringLiteral("UF"), QStringLiteral("SPX")},
                        {QStringLiteral("Nome"), QString(60, QChar(0x00C7))}, // "Ç" x 60, width 50
                        {QStringLiteral("Obs"), QString(5000, QLatin1Char('x'))}});
    Query q(db(), QStringLiteral(
                      "SELECT \"UF\", \"Nome\", \"Obs\" FROM \"tbCliente\" WHERE \"Chave\" = :k"));
    q.bind(QStringLiteral("k"), key);
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("SP"));
    QCOMPARE(q.value(1).toString(), QString(50, QChar(0x00C7)));
    QCOMPARE(q.value(2).toString().size(), 5000);
}

// Each row gives the value handed in, the form it takes in the file and the value read back. The
// last may differ from the first in type, as when text becomes a date.
void TestDatabaseLayer::storageConversions_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("back");
    // The type travels as an int in the table of rows and is cast back in storageConversions().
    const auto t = [](FieldType f) { return static_cast<int>(f); };
    QTest::newRow("date") << t(FieldType::Date) << QVariant(QDate(2026, 2, 3))
                          << QVariant(QStringLiteral("2026-02-03")) << QVariant(QDate(2026, 2, 3));
    // Read with the day first: this is 3 February, not 2 March.
    QTest::newRow("date typed dd/mm/yyyy")
        << t(FieldType::Date) << QVariant(QStringLiteral("03/02/2026"))
        << QVariant(QStringLiteral("2026-02-03")) << QVariant(QDate(2026, 2, 3));
    // An empty date is stored as NULL and comes back as a null that still has the type QDate, not
    // as a QVariant without a type. Times follow the same rule.
    QTest::newRow("empty date") << t(FieldType::Date) << QVariant(QDate()) << QVariant()
                                << QVariant(QMetaType::fromType<QDate>());
    QTest::newRow("empty time") << t(FieldType::Time) << QVariant(QTime()) << QVariant()
                                << QVariant(QMetaType::fromType<QTime>());
    QTest::newRow("time") << t(FieldType::Time) << QVariant(QTime(9, 5, 7))
                          << QVariant(QStringLiteral("09:05:07")) << QVariant(QTime(9, 5, 7));
    QTest::newRow("logical true") << t(FieldType::Logical) << QVariant(QStringLiteral("True"))
                                  << QVariant(1) << QVariant(true);
    QTest::newRow("logical false")
        << t(FieldType::Logical) << QVariant(false) << QVariant(0) << QVariant(false);
    QTest::newRow("number from text") << t(FieldType::Number) << QVariant(QStringLiteral("12.5"))
                                      << QVariant(12.5) << QVariant(12.5);
    // Too large for 32 bits but well below 2^53, so a double holds the code exactly and no digit
    // is lost either way.
    QTest::newRow("13-digit code") << t(FieldType::Number) << QVariant(7891234567895.0)
                                   << QVariant(7891234567895.0) << QVariant(7891234567895.0);
}

void TestDatabaseLayer::storageConversions() {
    QFETCH(int, type);
    QFETCH(QVariant, in);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, back);
    FieldDef field;
    field.name = QStringLiteral("f");
    field.type = static_cast<FieldType>(type);
    const QVariant s = Database::toStorage(field, in);
    // Compared as text, so the width of the integer type does not matter: an int 1 and a 64-bit 1
    // both read "1". What comes back is compared as a QVariant on the next line.
    QCOMPARE(s.toString(), stored.toString());
    QCOMPARE(Database::fromStorage(field, s), back);
}

// The SQL itself uses a plain placeholder, and the accented field name in quotes is allowed. Only
// the name passed to bind() has a cedilla, so the refusal has to come from there; the query is
// never executed.
void TestDatabaseLayer::nonAsciiPlaceholderIsRefused() {
    Query q(db(),
            QStringLiteral("SELECT count(*) FROM \"cadastro\" WHERE \"Nendereço\" = :endereco"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             q.bind(QStringLiteral("endereço"), QStringLiteral("x")));
}

// Follows the row count through nested transactions: 1 after the outer insert, 2 inside the first
// inner one and 1 again when it ends, 2 after the second is committed, then 0 when the outer ends
// without a commit.
void TestDatabaseLayer::transactionRollsBackUnlessCommitted() {
    // Reads through the same connection, so it also sees rows not yet committed.
    const auto count = [this] {
        return Query::scalar(db(), QStringLiteral("SELECT count(*) FROM \"tbMarcas\"")).toInt();
    };
    const QVariantMap row{{QStringLiteral("Marca"), QStringLiteral("ACME")}};
    {
        Transaction outer(db());
        db().insertRow(QStringLiteral("tbMarcas"), row);
        {
            Transaction inner(db());
            db().insertRow(QStringLiteral("tbMarcas"), row);
        } // inner rolled back alone
        QCOMPARE(count(), 1);
        {
            Transaction inner(db());
            db().insertRow(QStringLiteral("tbMarcas"), row);
            // An inner commit holds only as far as the outer transaction: the row is still lost
            // when that one rolls back.
            inner.commit();
        }
        QCOMPARE(count(), 2);
    } // outer rolled back with everything in it
    QCOMPARE(count(), 0);
    {
        Transaction t(db());
        db().insertRow(QStringLiteral("tbMarcas"), row);
        t.commit();
    }
    QCOMPARE(count(), 1);
}

// SQLite's own lower() changes only ASCII letters and would leave "Ã" and "Ç" as capitals, so
// searches that ignore case need this added function.
void TestDatabaseLayer::caseFoldFunctionFoldsUnicode() {
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT casefold(:s)"),
                           {{QStringLiteral("s"), QStringLiteral("SÃO JOÃO Ç")}})
                 .toString(),
             QStringLiteral("são joão ç"));
}

void TestDatabaseLayer::newDatabaseCarriesTheMark() {
    // Both sides are made 64-bit because QCOMPARE expects the same type on each.
    QCOMPARE(Query::scalar(db(), QStringLiteral("PRAGMA application_id")).toLongLong(),
             qint64(Database::ApplicationId));
}

void TestDatabaseLayer::databaseFromBeforeTheMarkGetsIt_data() {
    QTest::addColumn<bool>("olderVersion");
    QTest::newRow("at the latest version") << false;
    QTest::newRow("at version 1, migrated too") << true;
}

// A database without the mark is accepted when its tables and version fit the catalogue, then gets
// the mark. The refusals in otherFilesAreRefusedUnchanged() are the other half of this rule.
void TestDatabaseLayer::databaseFromBeforeTheMarkGetsIt() {
    QFETCH(bool, olderVersion);
    QList<TableDef> firstTables;
    for (TableDef table : Schema::catalogue().tables()) {
        if (table.since > 1)
            continue;
        table.indexes.removeIf([](const IndexDef& index) { return index.since > 1; });
        firstTables << table;
    }
    const Schema first(firstTables);

    QTemporaryDir dir;
    Database::Options options = optionsFor(dir.path(), QStringLiteral("antes"));
    if (olderVersion)
        options.schema = &first;
    QString path;
    {
        // Closed at the end of the block, so that runOn() changes a file no other connection
        // holds.
        Database before(options);
        path = before.filePath();
        before.insertRow(QStringLiteral("tbMarcas"),
                         {{QStringLiteral("Marca"), QStringLiteral("ACME")}});
    }
    // As a program that did not mark its database left it.
    runOn(path, {QStringLiteral("PRAGMA application_id = 0")});
    // Makes sure the mark is really gone; otherwise the final check would pass without the
    // reopening having done anything.
    QCOMPARE(applicationIdOf(path), 0);

    options.schema = nullptr;
    {
        Database reopened(options);
        QCOMPARE(reopened.version(), reopened.schema().latestVersion());
        QCOMPARE(Query::scalar(reopened, QStringLiteral("SELECT \"Marca\" FROM \"tbMarcas\""))
                     .toString(),
                 QStringLiteral("ACME"));
    }
    // Read after closing and through another connection, so the mark is known to be in the file
    // and not merely in the state of the open database.
    QCOMPARE(applicationIdOf(path), qint64(Database::ApplicationId));
}

// Each row carries a function that writes a file at the path it is given, and the condition
// expected when Database then tries to open it.
void TestDatabaseLayer::otherFilesAreRefusedUnchanged_data() {
    using Condition = DatabaseError::Condition;
    using Make = std::function<void(const QString& path)>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<int>("condition");

    // The program's own database, then changed by another program's hand.
    const auto ours = [](const QStringList& changes) {
        // The changes are captured by value because the function runs later, when this one has
        // returned and its arguments are gone.
        return Make([changes](const QString& path) {
            { Database own(optionsFor(QFileInfo(path).absolutePath(), QStringLiteral("nosso"))); }
            runOn(path, changes);
        });
    };
    const int notOurs = int(Condition::NotProgramDatabase);
    QTest::newRow("another program's database") << Make([](const QString& path) {
        runOn(path, {QStringLiteral("CREATE TABLE clientes (id INTEGER, nome TEXT)"),
                     QStringLiteral("INSERT INTO clientes VALUES (1, 'Ana')")});
    }) << notOurs;
    // WAL mode is recorded in the file, and an ordinary opening of such a file can create -wal and
    // -shm files beside it, even just to read. The folder listing is what would show them.
    QTest::newRow("another program's database in WAL mode") << Make([](const QString& path) {
        runOn(path, {QStringLiteral("PRAGMA journal_mode = WAL"),
                     QStringLiteral("CREATE TABLE notas (texto TEXT)"),
                     QStringLiteral("PRAGMA user_version = 3")});
    }) << notOurs;
    // A mark that is neither 0 nor the program's own decides the matter, even though all the
    // tables fit.
    QTest::newRow("another program's mark on the program's tables")
        << ours({QStringLiteral("PRAGMA application_id = 1234567")}) << notOurs;
    // With the mark at 0 the tables have to decide, and the set must match exactly: one too few is
    // refused here, one too many in the next row.
    QTest::newRow("unmarked, one table missing")
        << ours({QStringLiteral("PRAGMA application_id = 0"),
                 QStringLiteral("DROP TABLE \"BD_NP\"")})
        << notOurs;
    QTest::newRow("unmarked, one table more")
        << ours({QStringLiteral("PRAGMA application_id = 0"),
                 QStringLiteral("CREATE TABLE \"outra\" (x)")})
        << notOurs;
    QTest::newRow("unmarked, at a version the program never wrote")
        << ours({QStringLiteral("PRAGMA application_id = 0"),
                 QStringLiteral("PRAGMA user_version = 999")})
        << notOurs;
    // Version 0 is also what a brand-new file has, but here tables exist, so the file cannot be
    // taken for an empty one to fill.
    QTest::newRow("unmarked, without a version")
        << ours({QStringLiteral("PRAGMA application_id = 0"),
                 QStringLiteral("PRAGMA user_version = 0")})
        << notOurs;
    // Gives 500 lines of 17 bytes, 8500 in all, with text where SQLite expects its header. It
    // cannot be read as a database, hence the other condition.
    QTest::newRow("not a database at all") << Make([](const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Lista de compras\n").repeated(500));
    }) << int(Condition::Damaged);
}

// Records the file and its folder, tries to open it and checks that neither changed. The message
// must also tell the user that the file was left alone.
void TestDatabaseLayer::otherFilesAreRefusedUnchanged() {
    using Make = std::function<void(const QString& path)>;
    QFETCH(Make, make);
    QFETCH(int, condition);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(Database::FileName));
    make(path);
    // Opening the program's own database narrows its mode to the owner, as
    // filesAreTheOwnersAlone() checks. Starting from a mode that others can read shows whether a
    // refused file was narrowed too, since the listing includes permissions.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray before = digestOf(path);
    const QStringList listing = folderListing(dir.path());
    // An unreadable file would give two empty digests, which compare equal and prove nothing.
    QVERIFY(!before.isEmpty());

    try {
        Database refused(optionsFor(dir.path(), QStringLiteral("recusado")));
        QFAIL("another program's file was opened");
    } catch (const DatabaseError& e) {
        QCOMPARE(int(e.condition()), condition);
        QVERIFY2(e.message().contains(QStringLiteral("não é um banco de dados do Balcora")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("não foi alterado")), qPrintable(e.message()));
        // Exactly once: an error wrapped in another on its way up could repeat the path.
        QCOMPARE(e.message().count(QDir::toNativeSeparators(path)), 1);
    }
    QCOMPARE(digestOf(path), before);
    // The same names, sizes and modes as before: no journal was left behind and no permission
    // changed.
    QCOMPARE(folderListing(dir.path()), listing);
}

void TestDatabaseLayer::foreignDatabaseInUseIsRefusedUnchanged() {
    // Another program has its database open in WAL mode: what it wrote is still in its journal,
    // and the file itself shows no table yet.
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(Database::FileName));
    const QString wal = path + QStringLiteral("-wal");
    // Kept open during the whole attempt. Closing it would move the journal into the main file and
    // delete it, and with it the case being tested.
    QSqlDatabase other =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("aberto"));
    other.setDatabaseName(path);
    QVERIFY(other.open());
    for (const char* statement : {"PRAGMA journal_mode = WAL", "CREATE TABLE notas (texto TEXT)",
                                  "INSERT INTO notas VALUES ('lembrete')"}) {
        QSqlQuery query(other);
        QVERIFY2(query.exec(QString::fromLatin1(statement)), statement);
    }
    const QByteArray file = digestOf(path);
    const QByteArray journal = digestOf(wal);
    // Shows that the journal exists and can be read, so the later comparison has something to
    // compare.
    QVERIFY(!journal.isEmpty());

    try {
        Database refused(optionsFor(dir.path(), QStringLiteral("em-uso")));
        QFAIL("another program's open database was opened");
    } catch (const DatabaseError& e) {
        // The answer must take the journal into account: going by the main file alone, this would
        // look like a new, empty database and be accepted.
        QCOMPARE(e.condition(), DatabaseError::Condition::NotProgramDatabase);
        QCOMPARE(e.message().count(QDir::toNativeSeparators(path)), 1);
    }
    QCOMPARE(digestOf(path), file);
    QCOMPARE(digestOf(wal), journal);
    {
        // The other program's connection must still work and see its single table. The query has
        // its own block so that it is gone before the connection is removed.
        QSqlQuery query(other);
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) && query.next());
        QCOMPARE(query.value(0).toInt(), 1);
    }
    other.close();
    // Replaces the handle with an empty one, since the connection must have no users left when its
    // name is removed.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("aberto"));
}

void TestDatabaseLayer::folderNamesNeedNoCare() {
    // The file is first looked at through a URI: none of these may lead elsewhere.
    QTemporaryDir dir;
    // In a URI, "#" starts a fragment, "?" starts the parameters and "%20" stands for a space, so
    // each must be escaped for the path to keep its meaning.
    const QString folder = dir.filePath(QStringLiteral("Dados da loja #1 ?ção 100%20"));
    Database::Options options = optionsFor(folder, QStringLiteral("estranho"));
    options.createFolder = true;
    {
        Database created(options);
        created.insertRow(QStringLiteral("tbMarcas"),
                          {{QStringLiteral("Marca"), QStringLiteral("ACME")}});
    }
    {
        Database reopened(options);
        QCOMPARE(Query::scalar(reopened, QStringLiteral("SELECT \"Marca\" FROM \"tbMarcas\""))
                     .toString(),
                 QStringLiteral("ACME"));
    }
    const QString path = QDir(folder).filePath(QLatin1String(Database::FileName));
    // Puts another program's file at the very same path. If the first look went elsewhere it would
    // miss this table and the opening would succeed, so the refusal shows that the right file was
    // read.
    QVERIFY(QFile::remove(path));
    runOn(path, {QStringLiteral("CREATE TABLE clientes (id INTEGER)")});
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Database refused(options));
}

// The masks are octal. A file requested with 0666 would get 0666 under mask 000, 0644 under 022
// and 0400 under 0277. None of these is the expected 0600, so the mode cannot be left to the mask.
void TestDatabaseLayer::filesAreTheOwnersAlone_data() {
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("existing"); // files left open to all by an earlier program
    QTest::newRow("new database, umask 000") << 0 << false;
    QTest::newRow("new database, umask 022") << 022 << false;
    QTest::newRow("new database, umask 277") << 0277 << false;
    QTest::newRow("database and journals left open to all") << 022 << true;
}

void TestDatabaseLayer::filesAreTheOwnersAlone() {
#ifdef Q_OS_UNIX
    QFETCH(int, umask);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(Database::FileName));
    const QStringList files{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
    if (existing) {
        { Database earlier(optionsFor(dir.path(), QStringLiteral("antes"))); }
        const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Closing the earlier database normally removes its -wal and -shm files. Opening with
        // Append creates the missing ones empty and leaves the contents of the database as they
        // are.
        for (const QString& file : files) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append));
            f.close();
            QVERIFY(f.setPermissions(all));
        }
    }
    // The mask belongs to the whole process, so it is set only after the earlier files are made
    // and has to be put back for the tests that follow.
    const mode_t saved = ::umask(mode_t(umask));
    // Restores the mask from a destructor, which also runs when a check returns early or an
    // exception leaves the function.
    struct Restore {
        mode_t mask;
        ~Restore() { ::umask(mask); }
    } restore{saved};

    Database opened(optionsFor(dir.path(), QStringLiteral("privado")));
    opened.insertRow(QStringLiteral("tbMarcas"),
                     {{QStringLiteral("Marca"), QStringLiteral("ACME")}});
    // While the connection is open in WAL mode, all three files exist.
    for (const QString& file : files)
        QVERIFY2(modeOf(file) == 0600,
                 qPrintable(QStringLiteral("%1: %2").arg(file).arg(modeOf(file), 0, 8)));
#else
    QSKIP("file modes are checked on Unix");
#endif
}

// Damages one page in the middle of a valid file, so that opening still works and the fault
// appears only when the table is read.
void TestDatabaseLayer::damageFoundInUseSpeaksOfBackUp() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(Database::FileName));
    int root = 0;
    int pageSize = 0;
    {
        Database healthy(optionsFor(dir.path(), QStringLiteral("saudavel")));
        // One transaction for all 400 rows, which spares a commit with a full sync for each.
        Transaction rows(healthy);
        for (int i = 0; i < 400; ++i)
            healthy.insertRow(QStringLiteral("tbCliente"),
                              {{QStringLiteral("Nome"), QStringLiteral("CLIENTE %1").arg(i)},
                               {QStringLiteral("Endereco"), QString(60, QLatin1Char('r'))}});
        rows.commit();
        // The table's tree starts at this page, so any scan of the table has to pass through it.
        root = Query::scalar(healthy, QStringLiteral("SELECT rootpage FROM sqlite_schema "
                                                     "WHERE name = 'tbCliente'"))
                   .toInt();
        pageSize = Query::scalar(healthy, QStringLiteral("PRAGMA page_size")).toInt();
    }
    {
        // The database is closed by now and its journal merged into the file. Otherwise a good
        // copy of the page in the journal could hide the damage.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page n starts at (n - 1) times the page size: page 5 with
        // pages of 4096 bytes starts at byte 16384.
        QVERIFY(file.seek(qint64(root - 1) * pageSize));
        file.write(QByteArray(pageSize, char(0xA5)));
    }
    // Opened outside the try block: an error at this point would fail the test, because the
    // opening is expected to succeed.
    Database damaged(optionsFor(dir.path(), QStringLiteral("danificado")));
    try {
        // Adding up the lengths makes SQLite visit the rows instead of answering from the schema
        // alone.
        Query::scalar(damaged,
                      QStringLiteral("SELECT sum(length(\"Endereco\")) FROM \"tbCliente\""));
        QFAIL("a damaged table was read");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.condition(), DatabaseError::Condition::Damaged);
        // The whole message must be the standard one for the condition, with no engine text added
        // to it.
        QCOMPARE(e.message(), DatabaseError::messageFor(DatabaseError::Condition::Damaged));
        QVERIFY(e.message().contains(QStringLiteral("Back-Up")));
    }
}

// Fills a small disk, checks that a write fails as a whole with a message the user can act on,
// then frees the space and repeats the same write.
void TestDatabaseLayer::fullDiskSaysWhatToDo() {
    // Declared before the database, so it is destroyed after it and the disk is still there while
    // the connection closes.
    const SmallDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    Database::Options options =
        optionsFor(disk.filePath(QStringLiteral("dados")), QStringLiteral("cheio"));
    options.createFolder = true;
    // Opened while there is still room, since creating the folder and tables needs space too.
    Database full(options);
    const auto count = [&full] {
        return Query::scalar(full, QStringLiteral("SELECT count(*) FROM \"tbCliente\"")).toInt();
    };
    // A few customers with long notes, written together.
    const auto write = [&full] {
        // Writes 4 notes of 65536 letters, 256 KiB in all. If an insert or the commit throws, the
        // transaction ends uncommitted and takes the earlier rows with it.
        Transaction transaction(full);
        for (int i = 0; i < 4; ++i)
            full.insertRow(QStringLiteral("tbCliente"),
                           {{QStringLiteral("Nome"), QStringLiteral("CLIENTE %1").arg(i)},
                            {QStringLiteral("Obs"), QString(64 * 1024, QLatin1Char('o'))}});
        transaction.commit();
    };
    // The file has a name of its own so that deleting it later is all it takes to free the space.
    disk.fill(QStringLiteral("enchimento"));

    try {
        write();
        QFAIL("a write on a full disk succeeded");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.condition(), DatabaseError::Condition::DiskFull);
        QCOMPARE(e.message(), DatabaseError::messageFor(DatabaseError::Condition::DiskFull));
        QVERIFY(e.message().contains(QStringLiteral("disco cheio")));
        QVERIFY(e.message().contains(QStringLiteral("Libere espaço")));
        // None of the engine's wording or of the terms for the failed step may reach the user.
        for (const char* engine : {"database or disk is full", "COMMIT", "linha", "INSERT"})
            QVERIFY2(!e.message().contains(QLatin1String(engine)), qPrintable(e.message()));
    }
    // No row of the failed batch remains, and the connection still answers queries after the
    // error.
    QCOMPARE(count(), 0);

    // Doing what the message says is enough.
    QVERIFY(QFile::remove(disk.filePath(QStringLiteral("enchimento"))));
    // Uses the same open connection: the user does not have to restart the program after freeing
    // space.
    write();
    QCOMPARE(count(), 4);
    // SQLite answers with the single word "ok" when it finds no fault in the file, so the failed
    // write left no harm behind.
    QCOMPARE(Query::scalar(full, QStringLiteral("PRAGMA integrity_check")).toString(),
             QStringLiteral("ok"));
}

// Runs with a QCoreApplication, so no display is needed. The include after it brings in the
// meta-object code for the test class, which is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
