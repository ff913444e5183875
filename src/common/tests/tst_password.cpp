/*
 * Checks that Password::protect gives a different text each time for the same password, and that
 * Password::check accepts the right password against either text. The table then covers stored
 * values in protected form and in legacy plain text, comparing two answers for each: whether the
 * typed password matches, and whether the stored value should be written again.
 */
#include <QTest>

#include "common/password.h"

class TestPassword : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void protectedFormIsSaltedAndChecks();
    void check_data();
    void check();
};

void TestPassword::protectedFormIsSaltedAndChecks() {
    const QString a = Password::protect(QStringLiteral("segredo"), Password::Cost::Minimal);
    const QString b = Password::protect(QStringLiteral("segredo"), Password::Cost::Minimal);
    QVERIFY(Password::isProtected(a));
    QVERIFY(!a.contains(QStringLiteral("segredo")));
    QVERIFY(a != b); // a fresh salt each time
    QVERIFY(Password::check(QStringLiteral("segredo"), a).ok);
    QVERIFY(Password::check(QStringLiteral("segredo"), b).ok);
}

void TestPassword::check_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("rewrite");
    const QString hash = Password::protect(QStringLiteral("abc123"), Password::Cost::Minimal);
    QTest::newRow("protected, right") << "abc123" << hash << true << false;
    QTest::newRow("protected, wrong") << "abc124" << hash << false << false;
    QTest::newRow("protected, case differs") << "ABC123" << hash << false << false;
    // A match against plain text also asks for a rewrite, so that the caller can store the
    // protected form; a wrong guess, as in the next row, must not trigger one.
    QTest::newRow("legacy plain text, right") << "9517"
                                              << "9517" << true << true;
    QTest::newRow("legacy plain text, wrong") << "951"
                                              << "9517" << false << false;
    QTest::newRow("no password stored, empty typed") << ""
                                                     << "" << false << false;
    QTest::newRow("no password stored, anything typed") << "x"
                                                        << "" << false << false;
    // The two texts are equal, yet this must fail: direct comparison is for legacy values only,
    // otherwise a copied hash would work as the password.
    QTest::newRow("the hash typed as a password") << hash << hash << false << false;
    QTest::newRow("accented") << "ção"
                              << Password::protect(QStringLiteral("ção"), Password::Cost::Minimal)
                              << true << false;
}

void TestPassword::check() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, ok);
    QFETCH(bool, rewrite);
    const Password::Check result = Password::check(typed, stored);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.needsRewrite, rewrite);
}

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
