/*
 * Checks how PermissionFlags reads, edits and stores the yes/no fields of the "Checkbox" table. A
 * change made with set() stays pending in that one object until save() writes it, so the tests
 * open a second PermissionFlags on the same database to see what is really stored. Both calls need
 * the session level "S". init() gives each run a fresh TestDatabase, so row counts start from
 * zero.
 */
#include <QTest>

#include "data/query.h"
#include "shell/core/permissionflags.h"
#include "support/testdatabase.h"

#include <memory>

class TestPermissionFlags : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_test = std::make_unique<TestDatabase>(); }
    void cleanup() { m_test.reset(); }

    void emptyTableCountsEveryFlagAsSet();
    void firstSaveInsertsTheRowAndLaterSavesUpdateIt();
    void pendingTicksAreReadButNotWritten();
    void onlyTheAdministratorChangesTheFlags_data();
    void onlyTheAdministratorChangesTheFlags();

private:
    // Counts the rows by SQL, past PermissionFlags, so a save that inserts (0 to 1) can be told
    // from one that updates (1 stays 1).
    int rows() {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"Checkbox\""))
            .toInt();
    }
    std::unique_ptr<TestDatabase> m_test;
};

void TestPermissionFlags::emptyTableCountsEveryFlagAsSet() {
    PermissionFlags flags(m_test->db());
    QVERIFY(flags.values().isEmpty());
    QCOMPARE(PermissionFlags::fields().size(), 17);
    // "13" is a gap in the numbering, so the field names can't be built by counting up.
    QVERIFY(!PermissionFlags::fields().contains(QStringLiteral("13")));
    for (const QString& field : PermissionFlags::fields())
        QVERIFY(flags.isSet(field));
}

void TestPermissionFlags::firstSaveInsertsTheRowAndLaterSavesUpdateIt() {
    PermissionFlags flags(m_test->db());
    // Without this level set() and save() return false and nothing is stored.
    flags.setSessionLevel(QStringLiteral("S"));
    flags.set(QStringLiteral("08"), false);
    flags.save();
    QVERIFY(!flags.isPending());
    QCOMPARE(rows(), 1);

    flags.set(QStringLiteral("08"), true);
    flags.set(QStringLiteral("12"), false);
    flags.save();
    QCOMPARE(rows(), 1);

    const PermissionFlags reread(m_test->db());
    QVERIFY(reread.isSet(QStringLiteral("08")));
    QVERIFY(!reread.isSet(QStringLiteral("12")));
    QVERIFY(reread.isSet(QStringLiteral("01"))); // never saved: empty
    // A cleared flag is stored as false, unlike one never saved, which is empty and counts as set.
    QCOMPARE(reread.values().value(QStringLiteral("12")), QVariant(false));
}

void TestPermissionFlags::pendingTicksAreReadButNotWritten() {
    PermissionFlags flags(m_test->db());
    flags.setSessionLevel(QStringLiteral("S"));
    flags.save(); // an empty row
    QCOMPARE(rows(), 1);
    flags.set(QStringLiteral("01"), false);
    QVERIFY(flags.isPending());
    QVERIFY(!flags.isSet(QStringLiteral("01")));
    const PermissionFlags other(m_test->db());
    QVERIFY(other.isSet(QStringLiteral("01")));
}

void TestPermissionFlags::onlyTheAdministratorChangesTheFlags_data() {
    QTest::addColumn<QString>("session"); // null: nobody logged in yet
    QTest::addColumn<bool>("allowed");
    QTest::newRow("administrator") << QStringLiteral("S") << true;
    QTest::newRow("personalised") << QStringLiteral("P") << false;
    QTest::newRow("new user's level N") << QStringLiteral("N") << false;
    QTest::newRow("service orders") << QStringLiteral("O") << false;
    QTest::newRow("sales") << QStringLiteral("V") << false;
    // A null session skips setSessionLevel(), so this row tests the state right after
    // construction.
    QTest::newRow("nobody logged in") << QString() << false;
}

void TestPermissionFlags::onlyTheAdministratorChangesTheFlags() {
    QFETCH(QString, session);
    QFETCH(bool, allowed);

    PermissionFlags flags(m_test->db());
    if (!session.isNull())
        flags.setSessionLevel(session);
    QCOMPARE(flags.canChange(), allowed);
    QCOMPARE(flags.set(QStringLiteral("04"), false), allowed);
    QCOMPARE(flags.isPending(), allowed);
    QCOMPARE(flags.save(), allowed);
    QCOMPARE(rows(), allowed ? 1 : 0);
    // For "S" the flag was cleared and reads false; for the others nothing was stored and the
    // default, set, remains.
    QCOMPARE(PermissionFlags(m_test->db()).isSet(QStringLiteral("04")), !allowed);

    // An administrator logging in after them may change them again.
    flags.setSessionLevel(QStringLiteral("S"));
    // The same object is used again, so the right to change follows the level set last.
    QVERIFY(flags.set(QStringLiteral("04"), true));
    QVERIFY(flags.save());
    QVERIFY(PermissionFlags(m_test->db()).isSet(QStringLiteral("04")));
}

QTEST_GUILESS_MAIN(TestPermissionFlags)
#include "tst_permissionflags.moc"
