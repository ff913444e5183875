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

private:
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
    QVERIFY(!PermissionFlags::fields().contains(QStringLiteral("13")));
    for (const QString& field : PermissionFlags::fields())
        QVERIFY(flags.isSet(field));
}

void TestPermissionFlags::firstSaveInsertsTheRowAndLaterSavesUpdateIt() {
    PermissionFlags flags(m_test->db());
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
    QCOMPARE(reread.values().value(QStringLiteral("12")), QVariant(false));
}

void TestPermissionFlags::pendingTicksAreReadButNotWritten() {
    PermissionFlags flags(m_test->db());
    flags.save(); // an empty row
    QCOMPARE(rows(), 1);
    flags.set(QStringLiteral("01"), false);
    QVERIFY(flags.isPending());
    QVERIFY(!flags.isSet(QStringLiteral("01")));
    const PermissionFlags other(m_test->db());
    QVERIFY(other.isSet(QStringLiteral("01")));
}

QTEST_GUILESS_MAIN(TestPermissionFlags)
#include "tst_permissionflags.moc"
