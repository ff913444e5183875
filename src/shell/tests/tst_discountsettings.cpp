/*
 * Checks the editing of the discount limit kept in the configExt table, and the rule that decides
 * whether a discount stays within it. Typing changes the limit in the object, save() writes it to
 * the table, and a new object reads it from there. The static allows() is tested apart from the
 * database, with amounts at the very edge of the limit.
 */
#include <QTest>

#include "data/query.h"
#include "shell/core/discountsettings.h"
#include "support/testdatabase.h"

class TestDiscountSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_test = std::make_unique<TestDatabase>(); }
    void cleanup() { m_test.reset(); }

    void typingStartsEditingAndSaveStoresAndEnds();
    void closingWithoutSavingLeavesTheLimit();
    void anEmptyTableGetsItsRow();
    void allows_data();
    void allows();

private:
    QVariant storedLimit() {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"Desconto\" FROM \"configExt\""));
    }
    std::unique_ptr<TestDatabase> m_test;
};

void TestDiscountSettings::typingStartsEditingAndSaveStoresAndEnds() {
    DiscountSettings settings(m_test->db());
    QVERIFY(!settings.canSave());
    QCOMPARE(settings.limit(), 0.0);

    settings.typed(QStringLiteral("12,5"));
    QVERIFY(settings.canSave());
    QCOMPARE(settings.limit(), 12.5);
    // The object already answers 12.5 while the table still holds the old value; only save() may
    // change the row.
    QCOMPARE(storedLimit().toDouble(), 0.0);

    settings.save();
    QVERIFY(!settings.canSave());
    QCOMPARE(storedLimit().toDouble(), 12.5);
    // A till or service order opened afterwards reads the saved limit.
    QCOMPARE(DiscountSettings(m_test->db()).limit(), 12.5);
    QCOMPARE(DiscountSettings(m_test->db()).limitText(), QStringLiteral("12,5"));
}

void TestDiscountSettings::closingWithoutSavingLeavesTheLimit() {
    {
        // Leaving the block destroys the object with 30 typed but not saved, as closing the window
        // would.
        DiscountSettings settings(m_test->db());
        settings.typed(QStringLiteral("30"));
    }
    QCOMPARE(storedLimit().toDouble(), 0.0);
}

void TestDiscountSettings::anEmptyTableGetsItsRow() {
    // With no row to update, the limit reads as an empty text, and save() must create the row,
    // exactly one.
    Query::run(m_test->db(), QStringLiteral("DELETE FROM \"configExt\""));
    DiscountSettings settings(m_test->db());
    QCOMPARE(settings.limitText(), QString());
    settings.typed(QStringLiteral("10"));
    settings.save();
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"configExt\"")).toInt(),
        1);
    QCOMPARE(storedLimit().toDouble(), 10.0);
}

void TestDiscountSettings::allows_data() {
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("allowed");
    // Ten percent of 200.00 is 20.00, and the limit itself is still allowed.
    QTest::newRow("exactly the limit") << 20.0 << 200.0 << 10.0 << true;
    QTest::newRow("one cent above") << 20.01 << 200.0 << 10.0 << false;
    QTest::newRow("no limit set refuses any discount") << 0.01 << 200.0 << 0.0 << false;
    QTest::newRow("no discount with no limit") << 0.0 << 200.0 << 0.0 << true;
    // Fifteen percent of 8.20 is exactly 1.23 in decimal, but 8.20 and 1.23 have no exact binary
    // form, so a plain comparison of doubles could refuse it.
    QTest::newRow("the limit exactly, though not in binary") << 1.23 << 8.20 << 15.0 << true;
    // Five percent of 0.10 is 0.005; rounding that up to a whole cent would wrongly let 0.01 pass.
    QTest::newRow("half a cent above") << 0.01 << 0.10 << 5.0 << false;
}

void TestDiscountSettings::allows() {
    QFETCH(double, discount);
    QFETCH(double, base);
    QFETCH(double, limit);
    QFETCH(bool, allowed);
    QCOMPARE(DiscountSettings::allows(discount, base, limit), allowed);
}

QTEST_GUILESS_MAIN(TestDiscountSettings)
#include "tst_discountsettings.moc"
