/*
 * Exercises UserAccounts: login, password change, the supervisor check and the list of logins. Qt
 * Test calls init() before each test function and each of its data rows, so every case starts from
 * the same USUARIOS rows with the table password removed. A case then calls UserAccounts, compares
 * the outcome and the notice, and where the stored password matters reads the SENHA column
 * directly to see what was really written. The `_data` functions supply the rows that the function
 * of the same name fetches by column name.
 */
#include <QTest>

#include "common/password.h"
#include "common/settings.h"
#include "data/databaseerror.h"
#include "data/query.h"
#include "shell/core/useraccounts.h"
#include "support/testdatabase.h"

#include <memory>

using Outcome = UserAccounts::LoginResult::Outcome;
using ChangeOutcome = UserAccounts::PasswordChange::Outcome;

namespace {

// Expected for an unknown name, a wrong password and an ambiguous login alike, so the notice does
// not tell which of them happened. The \r characters are part of the compared text.
const QString WrongNameOrPassword =
    QStringLiteral("Nome ou senha do usuário inválidos.\r\rSe você esqueceu sua senha, "
                   "consulte\ro administrador do sistema.");
// Expected only when the password typed for a blocked user is right; see the two BETO rows in
// login_data().
const QString BlockedText =
    QStringLiteral("Você foi Bloqueado!\rConsulte o administrador do sistema.");

} // namespace

class TestUserAccounts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void login_data();
    void login();
    void legacyPlainPasswordIsRewrittenOnFirstSuccess_data();
    void legacyPlainPasswordIsRewrittenOnFirstSuccess();
    void wrongPasswordLeavesLegacyPasswordAlone();
    void passwordChange_data();
    void passwordChange();
    void supervisorCheckUsesTheFirstRow_data();
    void supervisorCheckUsesTheFirstRow();
    void supervisorWithoutPasswordMatchesNothing();
    void tablePasswordIsAddedBeforeEachReading();
    void wrongTablePasswordIsADatabaseError();
    void loginsInTableOrder();

private:
    // A user row; passwords are stored protected unless `plain` asks for a legacy row.
    qint64 addUser(const QString& login, const QString& password,
                   const QString& status = QStringLiteral("S"),
                   const QString& level = QStringLiteral("V"), bool plain = false);
    // Reads SENHA with a plain query instead of through UserAccounts. init() leaves the table
    // locked, so callers use it after a UserAccounts call has added the table password.
    QString storedPassword(qint64 id);
    Database& db() { return m_test->db(); }

    // Declared before the accounts object that is built on the database and the settings, so it is
    // also destroyed after it.
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<UserAccounts> m_accounts;
    // Row ID by login. GEMEO maps to the later of its two rows, and DUP has no entry because
    // neither of its rows may be accepted.
    QHash<QString, qint64> m_ids;
};

// Returns the ID of the inserted row. NOME is derived from the login, ANA becoming "NOME DE ANA",
// and login() relies on that to check the name it gets back.
qint64 TestUserAccounts::addUser(const QString& login, const QString& password,
                                 const QString& status, const QString& level, bool plain) {
    return db().insertRow(
        QStringLiteral("USUARIOS"),
        {{QStringLiteral("LOGIN"), login},
         {QStringLiteral("NOME"), QString(QStringLiteral("NOME DE ") + login)},
         {QStringLiteral("STATUS"), status},
         {QStringLiteral("ADMIN"), level},
         {QStringLiteral("SENHA"),
          plain ? password : Password::protect(password, Password::Cost::Minimal)}});
}

// A NULL password comes back as an empty string.
QString TestUserAccounts::storedPassword(qint64 id) {
    return Query::scalar(db(),
                         QStringLiteral("SELECT \"SENHA\" FROM \"USUARIOS\" WHERE \"ID\" = :id"),
                         {{QStringLiteral("id"), id}})
        .toString();
}

// The order matters: the rows can be written only while the table is unlocked, and it has to be
// locked again before a test starts.
void TestUserAccounts::init() {
    m_test = std::make_unique<TestDatabase>();
    m_settings = std::make_unique<Settings>();
    m_test->unlockUsers();
    // Row 1, the SUP user, already exists in the test database and only needs a known password.
    Query::run(db(), QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :senha WHERE \"ID\" = 1"),
               {{QStringLiteral("senha"),
                 Password::protect(QStringLiteral("chefe"), Password::Cost::Minimal)}});
    // One test object serves all the cases, so IDs from the previous database would otherwise
    // remain.
    m_ids.clear();
    m_ids.insert(QStringLiteral("SUP"), 1);
    m_ids.insert(QStringLiteral("ANA"), addUser(QStringLiteral("ANA"), QStringLiteral("abc")));
    // STATUS "N" makes BETO the blocked user.
    m_ids.insert(QStringLiteral("BETO"),
                 addUser(QStringLiteral("BETO"), QStringLiteral("xyz"), QStringLiteral("N")));
    // Two rows that agree in both login and password, so a login cannot tell which one is meant.
    addUser(QStringLiteral("DUP"), QStringLiteral("dup"));
    addUser(QStringLiteral("DUP"), QStringLiteral("dup"));
    // The same login with different passwords. Only the second ID is kept, because the tests log
    // in with "dois" and must get that row, not this one.
    addUser(QStringLiteral("GEMEO"), QStringLiteral("um"));
    m_ids.insert(QStringLiteral("GEMEO"), addUser(QStringLiteral("GEMEO"), QStringLiteral("dois"),
                                                  QStringLiteral("S"), QStringLiteral("O")));
    m_ids.insert(QStringLiteral("NOVO"), addUser(QStringLiteral("NOVO"), QStringLiteral("novo"),
                                                 QStringLiteral("S"), QStringLiteral("N")));
    // The one row whose password is stored as plain text, for the tests of legacy passwords.
    m_ids.insert(QStringLiteral("LEGADO"),
                 addUser(QStringLiteral("LEGADO"), QStringLiteral("velha"), QStringLiteral("S"),
                         QStringLiteral("P"), true));
    // Without this the table would still be unlocked from the inserts, and the tests would not
    // notice if UserAccounts failed to add the table password itself.
    db().removePasswords();
    m_accounts = std::make_unique<UserAccounts>(db(), *m_settings, Password::Cost::Minimal);
}

// The accounts object goes before the database it works on. The settings stay until the next
// init() replaces them, when nothing uses them any more.
void TestUserAccounts::cleanup() {
    m_accounts.reset();
    m_test.reset();
}

// For refused logins `user` and `level` are empty and are not compared.
void TestUserAccounts::login_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("user"); // the key of the row accepted
    QTest::addColumn<QString>("level");

    QTest::newRow("right password") << "ANA"
                                    << "abc" << Outcome::Accepted << "ANA"
                                    << "V";
    QTest::newRow("default administrator") << "SUP"
                                           << "chefe" << Outcome::Accepted << "SUP"
                                           << "S";
    QTest::newRow("user without a level keeps N") << "NOVO"
                                                  << "novo" << Outcome::Accepted << "NOVO"
                                                  << "N";
    QTest::newRow("wrong password") << "ANA"
                                    << "abd" << Outcome::WrongNameOrPassword << ""
                                    << "";
    QTest::newRow("password in another case") << "ANA"
                                              << "ABC" << Outcome::WrongNameOrPassword << ""
                                              << "";
    QTest::newRow("unknown name") << "ZECA"
                                  << "abc" << Outcome::WrongNameOrPassword << ""
                                  << "";
    // Names are matched exactly: "ana" does not find ANA, and neither does the name with a space
    // after it in the next row.
    QTest::newRow("name in another case (exact match)")
        << "ana"
        << "abc" << Outcome::WrongNameOrPassword << ""
        << "";
    QTest::newRow("name with a trailing space") << "ANA "
                                                << "abc" << Outcome::WrongNameOrPassword << ""
                                                << "";
    // Pasted into a quoted SQL literal, this name would turn the condition into LOGIN = 'ANA' OR
    // '1'='1', which is true for every row. As a bound value it is just a login nobody has.
    QTest::newRow("name that would be SQL") << "ANA' OR '1'='1"
                                            << "abc" << Outcome::WrongNameOrPassword << ""
                                            << "";
    // The password is judged before the block. BETO with "xyz" learns that he is blocked, while
    // with "xya" he gets the same answer as anybody else who mistypes.
    QTest::newRow("blocked, right password") << "BETO"
                                             << "xyz" << Outcome::Blocked << ""
                                             << "";
    QTest::newRow("blocked, wrong password") << "BETO"
                                             << "xya" << Outcome::WrongNameOrPassword << ""
                                             << "";
    // Both rows match, and a login needs exactly one match, so it is refused although the password
    // is right.
    QTest::newRow("two rows with the same login and password")
        << "DUP"
        << "dup" << Outcome::WrongNameOrPassword << ""
        << "";
    // The first GEMEO row has the password "um", so the search must not stop at the first row with
    // the name. Level "O" belongs to the second row only.
    QTest::newRow("same login, the later row's password") << "GEMEO"
                                                          << "dois" << Outcome::Accepted << "GEMEO"
                                                          << "O";
}

void TestUserAccounts::login() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(Outcome, outcome);
    QFETCH(QString, user);
    QFETCH(QString, level);

    const UserAccounts::LoginResult result = m_accounts->login(name, password);
    QCOMPARE(result.outcome, outcome);
    // The expected outcome equals the actual one here, since QCOMPARE leaves the function when it
    // fails.
    switch (outcome) {
    case Outcome::Accepted:
        // Has to come before the lines that dereference the user.
        QVERIFY(result.user);
        QCOMPARE(result.user->id, m_ids.value(user));
        QCOMPARE(result.user->login, user);
        QCOMPARE(result.user->level, level);
        // SUP comes with the test database and has its own name; the other names were made by
        // addUser().
        QCOMPARE(result.user->name, user == QLatin1String("SUP")
                                        ? QStringLiteral("SUPERVISOR")
                                        : QStringLiteral("NOME DE ") + user);
        break;
    case Outcome::WrongNameOrPassword:
    case Outcome::Blocked:
        QVERIFY(!result.user);
        QCOMPARE(result.notice.text,
                 outcome == Outcome::Blocked ? BlockedText : WrongNameOrPassword);
        QCOMPARE(result.notice.title, QStringLiteral("Login não autorizado"));
        QCOMPARE(result.notice.icon, Messages::Icon::Error);
        break;
    }
}

void TestUserAccounts::legacyPlainPasswordIsRewrittenOnFirstSuccess_data() {
    QTest::addColumn<QString>("check");
    QTest::newRow("login") << "login";
    QTest::newRow("check of the row") << "row";
    QTest::newRow("password change") << "change";
}

// Three ways of proving the old password, each of which must leave SENHA in protected form. The
// change uses "velha" as the new password too, so the checks that follow suit all three.
void TestUserAccounts::legacyPlainPasswordIsRewrittenOnFirstSuccess() {
    QFETCH(QString, check);
    const qint64 id = m_ids.value(QStringLiteral("LEGADO"));
    const QString velha = QStringLiteral("velha");
    if (check == QLatin1String("login"))
        QVERIFY(m_accounts->login(QStringLiteral("LEGADO"), velha).user);
    else if (check == QLatin1String("row"))
        QVERIFY(m_accounts->checkPassword(id, velha));
    else
        QCOMPARE(m_accounts->changePassword(QStringLiteral("LEGADO"), velha, velha, velha).outcome,
                 ChangeOutcome::Changed);

    const QString stored = storedPassword(id);
    QVERIFY(Password::isProtected(stored));
    QVERIFY(Password::check(velha, stored).ok);
    // The protected form keeps working, and plain text typed as the hash does not.
    QVERIFY(m_accounts->login(QStringLiteral("LEGADO"), velha).user);
    // Would succeed if the typed text were still compared with the column as plain text.
    QVERIFY(!m_accounts->login(QStringLiteral("LEGADO"), stored).user);
}

// One attempt differs in the last letter and the other only in case. The column must still hold
// the bare text, since a failed check may not convert it.
void TestUserAccounts::wrongPasswordLeavesLegacyPasswordAlone() {
    const qint64 id = m_ids.value(QStringLiteral("LEGADO"));
    QVERIFY(!m_accounts->login(QStringLiteral("LEGADO"), QStringLiteral("velho")).user);
    QVERIFY(!m_accounts->checkPassword(id, QStringLiteral("VELHA")));
    QCOMPARE(storedPassword(id), QStringLiteral("velha"));
}

void TestUserAccounts::passwordChange_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<ChangeOutcome>("outcome");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Messages::Icon>("icon");
    // The plain password the stored value must accept afterwards: the new one after a change, the
    // old one after a refusal.
    QTest::addColumn<QString>("passwordAfter");

    const QString wrongCurrent = QStringLiteral("Senha Atual Incorreta");
    const QString mismatch = QStringLiteral("A Nova Senha não confere com Repetir Nova Senha!");
    const QString changed = QStringLiteral("Senha Alterada com Sucesso!");
    QTest::newRow("changed") << "ANA"
                             << "abc"
                             << "nova"
                             << "nova" << ChangeOutcome::Changed << changed << "Confiração"
                             << Messages::Icon::Information << "nova";
    // An empty new password is stored in protected form like any other, not as NULL;
    // passwordChange() checks that with isProtected().
    QTest::newRow("empty new password is stored")
        << "ANA"
        << "abc"
        << ""
        << "" << ChangeOutcome::Changed << changed << "Confiração" << Messages::Icon::Information
        << "";
    QTest::newRow("wrong current password")
        << "ANA"
        << "abd"
        << "nova"
        << "nova" << ChangeOutcome::WrongCurrentPassword << wrongCurrent << "Erro"
        << Messages::Icon::Error << "abc";
    // Both things are wrong here, and the answer about the current password wins.
    QTest::newRow("wrong current comes before mismatch")
        << "ANA"
        << "abd"
        << "nova"
        << "outra" << ChangeOutcome::WrongCurrentPassword << wrongCurrent << "Erro"
        << Messages::Icon::Error << "abc";
    QTest::newRow("new passwords differ") << "ANA"
                                          << "abc"
                                          << "nova"
                                          << "novo" << ChangeOutcome::Mismatch << mismatch << "Erro"
                                          << Messages::Icon::Error << "abc";
    QTest::newRow("new passwords differ in case") << "ANA"
                                                  << "abc"
                                                  << "nova"
                                                  << "NOVA" << ChangeOutcome::Mismatch << mismatch
                                                  << "Erro" << Messages::Icon::Error << "abc";
    // No row matches "ana", which is reported as a wrong current password. The ANA row is then
    // checked to be untouched.
    QTest::newRow("login in another case has no row")
        << "ana"
        << "abc"
        << "nova"
        << "nova" << ChangeOutcome::WrongCurrentPassword << wrongCurrent << "Erro"
        << Messages::Icon::Error << "abc";
    // STATUS "N" stops a login but not a change of password.
    QTest::newRow("blocked user may change")
        << "BETO"
        << "xyz"
        << "nova"
        << "nova" << ChangeOutcome::Changed << changed << "Confiração"
        << Messages::Icon::Information << "nova";
}

void TestUserAccounts::passwordChange() {
    QFETCH(QString, login);
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, repeated);
    QFETCH(ChangeOutcome, outcome);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(Messages::Icon, icon);
    QFETCH(QString, passwordAfter);

    const UserAccounts::PasswordChange change =
        m_accounts->changePassword(login, current, fresh, repeated);
    QCOMPARE(change.outcome, outcome);
    QCOMPARE(change.notice.text, text);
    QCOMPARE(change.notice.title, title);
    QCOMPARE(change.notice.icon, icon);

    // Turns "ana" into "ANA" so that the row that must not have changed can be looked up; m_ids
    // has no entry in lower case.
    const QString owner = login.toUpper();
    const QString stored = storedPassword(m_ids.value(owner));
    // Holds for refusals as well, because init() stored these users' passwords protected.
    QVERIFY(Password::isProtected(stored));
    QVERIFY(Password::check(passwordAfter, stored).ok);
    // The old password must stop working. This needs every Changed row to have a new password
    // different from the current one.
    if (outcome == ChangeOutcome::Changed)
        QVERIFY(!Password::check(current, stored).ok);
}

void TestUserAccounts::supervisorCheckUsesTheFirstRow_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the first row's password") << "chefe" << true;
    QTest::newRow("another user's password") << "abc" << false;
    // Belongs to a second SUP row that the test itself adds after init().
    QTest::newRow("a later SUP row's password") << "segundo" << false;
    QTest::newRow("upper case") << "CHEFE" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUserAccounts::supervisorCheckUsesTheFirstRow() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // init() removed the table password, and the insert below does not go through UserAccounts.
    m_test->unlockUsers();
    addUser(QStringLiteral("SUP"), QStringLiteral("segundo"), QStringLiteral("S"),
            QStringLiteral("S"));
    QCOMPARE(m_accounts->checkSupervisorPassword(typed), accepted);
}

// No stored password is not the same as an empty one: with SENHA NULL, an empty typed password
// must be refused by both the supervisor check and the login.
void TestUserAccounts::supervisorWithoutPasswordMatchesNothing() {
    m_test->unlockUsers();
    Query::run(db(), QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = NULL WHERE \"ID\" = 1"));
    QVERIFY(!m_accounts->checkSupervisorPassword(QString()));
    QVERIFY(!m_accounts->login(QStringLiteral("SUP"), QString()).user);
}

void TestUserAccounts::tablePasswordIsAddedBeforeEachReading() {
    // Confirms the starting point, a table still locked when the first call is made.
    QVERIFY(!db().isUnlocked(QStringLiteral("USUARIOS")));
    QVERIFY(m_accounts->login(QStringLiteral("ANA"), QStringLiteral("abc")).user);
    // Each call leaves the table unlocked, so it is locked again before the next one; otherwise
    // only the login would be tested.
    db().removePasswords();
    QVERIFY(m_accounts->checkSupervisorPassword(QStringLiteral("chefe")));
    db().removePasswords();
    QCOMPARE(m_accounts
                 ->changePassword(QStringLiteral("ANA"), QStringLiteral("abc"), QStringLiteral("x"),
                                  QStringLiteral("x"))
                 .outcome,
             ChangeOutcome::Changed);
    QVERIFY(db().isUnlocked(QStringLiteral("USUARIOS")));
}

void TestUserAccounts::wrongTablePasswordIsADatabaseError() {
    // The accounts object was built in init(), so the new value takes effect only because the
    // setting is read when the table is needed. The error reaches the caller as an exception and
    // is not turned into a failed login.
    m_settings->setValue(Settings::UsersTablePassword, QStringLiteral("errada"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             m_accounts->login(QStringLiteral("ANA"), QStringLiteral("abc")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_accounts->logins());
}

// Rows come in the order of insertion, with SUP first. Repeated logins are not merged and the
// blocked BETO is listed too.
void TestUserAccounts::loginsInTableOrder() {
    QCOMPARE(
        m_accounts->logins(),
        QStringList({QStringLiteral("SUP"), QStringLiteral("ANA"), QStringLiteral("BETO"),
                     QStringLiteral("DUP"), QStringLiteral("DUP"), QStringLiteral("GEMEO"),
                     QStringLiteral("GEMEO"), QStringLiteral("NOVO"), QStringLiteral("LEGADO")}));
}

// Runs without a GUI application; notices are returned as values and compared, not shown. The moc
// file is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUserAccounts)
#include "tst_useraccounts.moc"
