/*
 * Checks where openProgramDatabase() finds or creates the database and which databases it refuses.
 * Without an alias it fills the default folder; with Settings::DatabaseAlias it uses the folder
 * named there, which must already exist. A damaged file has to end in a DatabaseError that names
 * the file and leaves its bytes alone. Each test builds its own temporary folders, ProgramFolders
 * and Settings.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "common/settings.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "data/query.h"
#include "data/transaction.h"
#include "platform/programfolders.h"
#include "shell/core/programdatabase.h"

class TestProgramDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newHomeGetsTheDeliveredDatabase();
    void aliasNamesTheFolder();
    void missingAliasFolderIsRefusedByName();
    void damagedDatabaseIsRefusedAtStart_data();
    void damagedDatabaseIsRefusedAtStart();
};

namespace {

// Reduces the whole file to one SHA-256 value that can be compared before and after a step. A file
// that can't be opened gives an empty array.
QByteArray digestOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

void TestProgramDatabase::newHomeGetsTheDeliveredDatabase() {
    QTemporaryDir home;
    const ProgramFolders folders(home.filePath(QStringLiteral("novo")));
    // Only the home itself is made here; the default database folder is left for
    // openProgramDatabase() to create.
    QVERIFY(QDir().mkpath(folders.home()));
    Settings settings(folders.settingsFile());
    const auto db = openProgramDatabase(folders, settings);
    QCOMPARE(db->folder(), folders.defaultDatabaseFolder());
    QVERIFY(QFileInfo::exists(
        QDir(folders.defaultDatabaseFolder()).filePath(QLatin1String(Database::FileName))));
    const int tables = Query::scalar(*db, QStringLiteral("SELECT count(*) FROM sqlite_schema "
                                                         "WHERE type = 'table' AND name IN "
                                                         "('tbCliente', 'tbFunciocario', "
                                                         "'TOrdemServico', 'cadastro', 'BD_NP')"))
                           .toInt();
    // Table names are unique in a schema, so 5 means that each of the five listed names was found.
    QCOMPARE(tables, 5);
    // The setting's table password opens the users' table.
    QVERIFY(db->addPassword(settings.text(Settings::UsersTablePassword)));
    QCOMPARE(Query::scalar(*db, QStringLiteral("SELECT \"LOGIN\" FROM \"USUARIOS\"")).toString(),
             QStringLiteral("SUP"));
}

void TestProgramDatabase::aliasNamesTheFolder() {
    QTemporaryDir home;
    // A folder apart from the home, so a database put in the default place by mistake would be
    // noticed at the end.
    QTemporaryDir data;
    const ProgramFolders folders(home.path());
    Settings settings;
    settings.setValue(Settings::DatabaseAlias, data.path());
    const auto db = openProgramDatabase(folders, settings);
    QCOMPARE(db->folder(), QDir(data.path()).absolutePath());
    QVERIFY(!QFileInfo::exists(folders.defaultDatabaseFolder()));
}

void TestProgramDatabase::missingAliasFolderIsRefusedByName() {
    QTemporaryDir home;
    const ProgramFolders folders(home.path());
    Settings settings;
    // Neither level of this path exists below the temporary home, so the last check can also tell
    // whether the attempt created it.
    const QString missing = home.filePath(QStringLiteral("rede/dados"));
    settings.setValue(Settings::DatabaseAlias, missing);
    try {
        openProgramDatabase(folders, settings);
        QFAIL("a missing database folder was accepted");
    } catch (const DatabaseError& e) {
        // The message shows the path as the platform writes it, with backslashes on Windows.
        QVERIFY(e.message().contains(QDir::toNativeSeparators(missing)));
    }
    QVERIFY(!QFileInfo::exists(missing));
}

void TestProgramDatabase::damagedDatabaseIsRefusedAtStart_data() {
    QTest::addColumn<QString>("page"); // which page of the file is overwritten
    QTest::newRow("the customers' first page") << QStringLiteral("customers");
    QTest::newRow("the file's last page") << QStringLiteral("last");
    QTest::newRow("the file's header") << QStringLiteral("header");
}

void TestProgramDatabase::damagedDatabaseIsRefusedAtStart() {
    QFETCH(QString, page);
    QTemporaryDir home;
    const ProgramFolders folders(home.path());
    Settings settings;
    QString path;
    // Stays 0 for the header case, which overwrites the first 100 bytes, the size of the SQLite
    // file header.
    qint64 offset = 0;
    qint64 length = 0;
    {
        const auto db = openProgramDatabase(folders, settings);
        path = db->filePath();
        // The 500 customers are committed before page_count is read, so the last page is that of
        // the filled file. db goes out of scope with this block, before the raw bytes are
        // overwritten.
        Transaction rows(*db);
        for (int i = 0; i < 500; ++i)
            db->insertRow(QStringLiteral("tbCliente"),
                          {{QStringLiteral("Nome"), QStringLiteral("CLIENTE %1").arg(i)},
                           {QStringLiteral("Endereco"), QStringLiteral("RUA %1").arg(i)}});
        rows.commit();
        const qint64 pageSize = Query::scalar(*db, QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 pages = Query::scalar(*db, QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 root = Query::scalar(*db, QStringLiteral("SELECT rootpage FROM sqlite_schema "
                                                              "WHERE name = 'tbCliente'"))
                                .toLongLong();
        length = pageSize;
        // SQLite numbers pages from 1 and rootpage is such a number, so page n begins at (n - 1) *
        // pageSize: with pages of 4096 bytes, page 3 starts at byte 8192.
        if (page == QLatin1String("customers"))
            offset = (root - 1) * pageSize;
        else if (page == QLatin1String("last"))
            offset = (pages - 1) * pageSize;
        else
            length = 100;
    }
    {
        QFile file(path);
        // ReadWrite keeps the contents; WriteOnly alone would truncate the file and leave nothing
        // but the overwritten part.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(offset));
        QCOMPARE(file.write(QByteArray(length, char(0x5A))), length);
    }
    const QByteArray damaged = digestOf(path);

    try {
        openProgramDatabase(folders, settings);
        QFAIL("a damaged database was opened");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.condition(), DatabaseError::Condition::Damaged);
        QVERIFY2(e.message().contains(QStringLiteral("danificado")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("Back-Up")), qPrintable(e.message()));
        QVERIFY(e.message().contains(QDir::toNativeSeparators(path)));
        // The engine's own English wording must not show up in the text meant for the user.
        for (const char* engine : {"malformed", "disk image", "not a database"})
            QVERIFY2(!e.message().contains(QLatin1String(engine)), qPrintable(e.message()));
    }
    // Refusing must not repair or rewrite anything: the bytes are still those digested before the
    // attempt.
    QCOMPARE(digestOf(path), damaged);
}

QTEST_GUILESS_MAIN(TestProgramDatabase)
#include "tst_programdatabase.moc"
