#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include "data/database.h"
#include "data/databaseerror.h"
#include "data/migrations.h"
#include "data/query.h"
#include "data/transaction.h"
#include "support/testdatabase.h"

class TestDatabaseLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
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

private:
    Database& db() { return m_test->db(); }
    std::unique_ptr<TestDatabase> m_test;
};

void TestDatabaseLayer::createsEveryTableFieldAndIndexOfTheCatalogue() {
    m_test->unlockUsers();
    const Schema& schema = db().schema();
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

void TestDatabaseLayer::misspeltFieldIsAnError() {
    Query::run(db(), QStringLiteral("SELECT \"Nendereço\", \"Dia mes\" FROM \"cadastro\""));
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError, Query::run(db(), QStringLiteral("SELECT \"Nendereco\" FROM \"cadastro\"")));
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        Query::run(db(), QStringLiteral("CREATE INDEX \"x\" ON \"cadastro\" (\"Nendereco\")")));
}

void TestDatabaseLayer::journalIsWalWithFullSync() {
    QCOMPARE(Query::scalar(db(), QStringLiteral("PRAGMA journal_mode")).toString(),
             QStringLiteral("wal"));
    QCOMPARE(Query::scalar(db(), QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    QCOMPARE(db().version(), db().schema().latestVersion());
}

void TestDatabaseLayer::initialRows() {
    m_test->unlockUsers();
    Query users(db(), QStringLiteral("SELECT \"LOGIN\", \"ADMIN\", \"SENHA\" FROM \"USUARIOS\" "
                                     "ORDER BY \"ID\""));
    users.exec();
    QVERIFY(users.next());
    QCOMPARE(users.value(0).toString(), QStringLiteral("SUP"));
    QCOMPARE(users.value(1).toString(), QStringLiteral("S"));
    QVERIFY(users.value(2).isNull());

    Query roles(db(), QStringLiteral("SELECT \"Funcao\" FROM \"tbFuncao\" ORDER BY 1"));
    roles.exec();
    QStringList names;
    while (roles.next())
        names << roles.value(0).toString();
    QVERIFY(names.contains(QStringLiteral("TÉCNICO")));
    QVERIFY(names.contains(QStringLiteral("ATENDENTE")));
}

void TestDatabaseLayer::usersTableNeedsThePassword() {
    const QString select = QStringLiteral("SELECT \"LOGIN\" FROM \"USUARIOS\"");
    QVERIFY(!db().isUnlocked(QStringLiteral("usuarios")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Query::run(db(), select));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             Query::run(db(), QStringLiteral("SELECT count(*) FROM \"USUARIOS\"")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             Query::run(db(), QStringLiteral("DELETE FROM \"usuarios\"")));
    QVERIFY(!db().addPassword(QStringLiteral("1234")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Query::run(db(), select));

    QVERIFY(db().addPassword(QString::fromLatin1(TestDatabase::TablePassword)));
    QCOMPARE(Query::scalar(db(), select).toString(), QStringLiteral("SUP"));
    // The hashes themselves cannot be rewritten through the connection.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             Query::run(db(), QStringLiteral("DELETE FROM \"%1\"")
                                                  .arg(QLatin1String(Migrations::PasswordTable))));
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
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT count(*) FROM \"USUARIOS\"")).toInt(), 1);
    QCOMPARE(db().version(), db().schema().latestVersion());
}

void TestDatabaseLayer::newerDatabaseIsRefusedUntouched() {
    QTemporaryDir dir;
    Database::Options options;
    options.folder = dir.path();
    options.connectionName = QStringLiteral("newer");
    options.passwordCost = Password::Cost::Minimal;
    QString path;
    {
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
        QVERIFY(e.message().contains(QDir::toNativeSeparators(dir.path())));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), before);
}

void TestDatabaseLayer::olderDatabaseIsMigratedKeepingItsRows() {
    // The catalogue as it stood at version 1.
    QList<TableDef> firstTables;
    for (TableDef table : Schema::catalogue().tables()) {
        table.indexes.removeIf([](const IndexDef& index) { return index.since > 1; });
        firstTables << table;
    }
    const Schema first(firstTables);
    QCOMPARE(first.latestVersion(), 1);

    QTemporaryDir dir;
    Database::Options options;
    options.folder = dir.path();
    options.connectionName = QStringLiteral("older");
    options.passwordCost = Password::Cost::Minimal;
    options.schema = &first;
    {
        Database older(options);
        QCOMPARE(older.version(), 1);
        older.insertRow(QStringLiteral("tbItems"), {{QStringLiteral("CodBarra"), 789.0}});
    }
    options.schema = nullptr;
    Database current(options);
    QCOMPARE(current.version(), current.schema().latestVersion());
    QVERIFY(current.version() > 1);
    QCOMPARE(
        Query::scalar(current, QStringLiteral("SELECT \"CodBarra\" FROM \"tbItems\"")).toDouble(),
        789.0);
    const TableDef& items = *current.schema().table(QStringLiteral("tbItems"));
    const IndexDef& added = *items.index(QStringLiteral("ByCodBarra"));
    QCOMPARE(Query::scalar(current,
                           QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE "
                                          "type = 'index' AND name = :n"),
                           {{QStringLiteral("n"), items.sqlIndexName(added)}})
                 .toInt(),
             1);
}

void TestDatabaseLayer::badFolders_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing"
                             << "não existe";
    QTest::newRow("a file, not a folder") << "file"
                                          << "não é uma pasta";
}

void TestDatabaseLayer::badFolders() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("nao-existe"));
    if (kind == QLatin1String("file")) {
        folder = dir.filePath(QStringLiteral("arquivo"));
        QFile f(folder);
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

void TestDatabaseLayer::storageConversions_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("back");
    const auto t = [](FieldType f) { return static_cast<int>(f); };
    QTest::newRow("date") << t(FieldType::Date) << QVariant(QDate(2026, 2, 3))
                          << QVariant(QStringLiteral("2026-02-03")) << QVariant(QDate(2026, 2, 3));
    QTest::newRow("date typed dd/mm/yyyy")
        << t(FieldType::Date) << QVariant(QStringLiteral("03/02/2026"))
        << QVariant(QStringLiteral("2026-02-03")) << QVariant(QDate(2026, 2, 3));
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
    QCOMPARE(s.toString(), stored.toString());
    QCOMPARE(Database::fromStorage(field, s), back);
}

void TestDatabaseLayer::nonAsciiPlaceholderIsRefused() {
    Query q(db(),
            QStringLiteral("SELECT count(*) FROM \"cadastro\" WHERE \"Nendereço\" = :endereco"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             q.bind(QStringLiteral("endereço"), QStringLiteral("x")));
}

void TestDatabaseLayer::transactionRollsBackUnlessCommitted() {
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

void TestDatabaseLayer::caseFoldFunctionFoldsUnicode() {
    QCOMPARE(Query::scalar(db(), QStringLiteral("SELECT casefold(:s)"),
                           {{QStringLiteral("s"), QStringLiteral("SÃO JOÃO Ç")}})
                 .toString(),
             QStringLiteral("são joão ç"));
}

QTEST_GUILESS_MAIN(TestDatabaseLayer)
#include "tst_database.moc"
