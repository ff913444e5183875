#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "common/settings.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "data/query.h"
#include "platform/programfolders.h"
#include "shell/core/programdatabase.h"

class TestProgramDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newHomeGetsTheDeliveredDatabase();
    void aliasNamesTheFolder();
    void missingAliasFolderIsRefusedByName();
};

void TestProgramDatabase::newHomeGetsTheDeliveredDatabase() {
    QTemporaryDir home;
    const ProgramFolders folders(home.filePath(QStringLiteral("novo")));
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
    QCOMPARE(tables, 5);
    // The setting's table password opens the users' table.
    QVERIFY(db->addPassword(settings.text(Settings::UsersTablePassword)));
    QCOMPARE(Query::scalar(*db, QStringLiteral("SELECT \"LOGIN\" FROM \"USUARIOS\"")).toString(),
             QStringLiteral("SUP"));
}

void TestProgramDatabase::aliasNamesTheFolder() {
    QTemporaryDir home;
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
    const QString missing = home.filePath(QStringLiteral("rede/dados"));
    settings.setValue(Settings::DatabaseAlias, missing);
    try {
        openProgramDatabase(folders, settings);
        QFAIL("a missing database folder was accepted");
    } catch (const DatabaseError& e) {
        QVERIFY(e.message().contains(QDir::toNativeSeparators(missing)));
    }
    QVERIFY(!QFileInfo::exists(missing));
}

QTEST_GUILESS_MAIN(TestProgramDatabase)
#include "tst_programdatabase.moc"
