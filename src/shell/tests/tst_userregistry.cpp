/*
 * Exercises UserRegistry, the editing of user rows through a cursor on USUARIOS. Each case starts
 * with two users, SUP in row 1 and ANA, and a registry opened with level "S"; some reopen it with
 * another level to see what is refused. Changes go in through setField(), setPassword() or
 * setBlocked(), stay pending until they are saved or dropped, and are then compared with what a
 * separate query finds in the table. Calls that can refuse to leave a row return the refusal as
 * text, and an empty text means success.
 */
#include <QTest>

#include "common/password.h"
#include "common/settings.h"
#include "data/query.h"
#include "shell/core/useraccounts.h"
#include "shell/core/userregistry.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>
#include <utility>

// The private helpers keep two views apart: goTo() and openAs() work on the registry, while
// stored() and storedUsers() ask the database. A pending edit shows in the first and not in the
// second.
class TestUserRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newUserStartsActiveWithoutLevel();
    void editStampsTheChangeDateAndKeepsThePassword();
    void typedPasswordIsStoredProtected_data();
    void typedPasswordIsStoredProtected();
    void blockedStoresN();
    void defaultAdministratorIsGuarded_data();
    void defaultAdministratorIsGuarded();
    void deleteRemovesOtherUsers();
    void closeDropsAPendingChange();
    void aUserWithoutALoginIsNeverStored_data();
    void aUserWithoutALoginIsNeverStored();
    void novoOnAnUntouchedNewRowStartsItAgain();
    void onlyTheAdministratorChangesLevels_data();
    void onlyTheAdministratorChangesLevels();
    void othersCannotTakeOverAnAdministrator();

private:
    // The column name is put into the SQL text because an identifier cannot be bound; the ID is
    // bound. The result is an invalid variant when the row does not exist, which the tests of
    // deletion rely on.
    QVariant stored(qint64 id, const QString& field) {
        return Query::scalar(
            m_test->db(),
            QStringLiteral("SELECT \"%1\" FROM \"USUARIOS\" WHERE \"ID\" = :id").arg(field),
            {{QStringLiteral("id"), id}});
    }
    int storedUsers() {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"USUARIOS\""))
            .toInt();
    }
    // The registry on the row with this login.
    void goTo(const QString& login) {
        QVERIFY(m_registry->cursor().locate(QStringLiteral("LOGIN"), login));
    }
    // The registry as a user of this level opens it.
    void openAs(const QString& level) {
        // The old registry has to be gone before the next one is opened on the same database; a
        // plain assignment would build the new one first.
        m_registry.reset();
        m_registry = std::make_unique<UserRegistry>(m_test->db(), *m_accounts, m_clock, level);
        m_registry->open();
    }

    // The order of declaration follows the dependencies: the registry uses the accounts, the clock
    // and the database, so it is declared after them and destroyed before them.
    std::unique_ptr<TestDatabase> m_test;
    Settings m_settings;
    // Fixes today at 2026-03-09, the date expected in DT_INC for new users and in DT_ALT after an
    // edit.
    FixedClock m_clock{QDateTime(QDate(2026, 3, 9), QTime(9, 0))};
    std::unique_ptr<UserAccounts> m_accounts;
    std::unique_ptr<UserRegistry> m_registry;
    qint64 m_ana = 0;
    // ANA's SENHA exactly as stored, so that a test can tell an untouched password from a
    // rewritten one.
    QString m_anaPassword;
};

// Only ANA gets a password. SUP's SENHA stays NULL, and some tests depend on that to see that
// nothing was written to it.
void TestUserRegistry::init() {
    m_test = std::make_unique<TestDatabase>();
    m_test->unlockUsers();
    m_anaPassword = Password::protect(QStringLiteral("abc"), Password::Cost::Minimal);
    m_ana = m_test->db().insertRow(QStringLiteral("USUARIOS"),
                                   {{QStringLiteral("LOGIN"), QStringLiteral("ANA")},
                                    {QStringLiteral("NOME"), QStringLiteral("ANA")},
                                    {QStringLiteral("STATUS"), QStringLiteral("S")},
                                    {QStringLiteral("ADMIN"), QStringLiteral("V")},
                                    {QStringLiteral("DT_INC"), QDate(2020, 1, 2)},
                                    {QStringLiteral("SENHA"), m_anaPassword}});
    // Locks the table again, so the registry has to open it without help from the inserts above.
    m_test->db().removePasswords();
    m_accounts = std::make_unique<UserAccounts>(m_test->db(), m_settings, Password::Cost::Minimal);
    openAs(QStringLiteral("S"));
}

// Undoes init() in reverse, because each object works on the ones reset after it.
void TestUserRegistry::cleanup() {
    m_registry.reset();
    m_accounts.reset();
    m_test.reset();
}

// Follows a new row from append() to the table and checks the values nobody typed.
void TestUserRegistry::newUserStartsActiveWithoutLevel() {
    m_registry->append();
    QVERIFY(m_registry->isEditing());
    QVERIFY(!m_registry->isDefaultAdministrator());
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("CAIO")));
    QVERIFY(m_registry->setField(QStringLiteral("LOGIN"), QStringLiteral("CAIO")));
    // An empty string means that the row was saved; otherwise save() returns the reason for
    // refusing.
    QCOMPARE(m_registry->save(), QString());
    QVERIFY(!m_registry->isEditing());

    // The cursor stays on the new row after the save, so its ID can be read from there.
    const qint64 id = m_registry->cursor().value(QStringLiteral("ID")).toLongLong();
    QVERIFY(id > m_ana);
    QCOMPARE(stored(id, QStringLiteral("ADMIN")).toString(), QStringLiteral("N"));
    QCOMPARE(stored(id, QStringLiteral("STATUS")).toString(), QStringLiteral("S"));
    QCOMPARE(stored(id, QStringLiteral("DT_INC")).toString(), QStringLiteral("2026-03-09"));
    // The creation date is stamped but the change date is not, and without a typed password SENHA
    // stays NULL.
    QVERIFY(stored(id, QStringLiteral("DT_ALT")).isNull());
    QVERIFY(stored(id, QStringLiteral("SENHA")).isNull());
}

void TestUserRegistry::editStampsTheChangeDateAndKeepsThePassword() {
    goTo(QStringLiteral("ANA"));
    QVERIFY(!m_registry->isEditing());
    // No explicit call starts the edit: the first accepted setField() does.
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("ANA MARIA")));
    QVERIFY(m_registry->isEditing());
    // The change date is set as soon as the edit begins, before anything is saved.
    QCOMPARE(m_registry->cursor().value(QStringLiteral("DT_ALT")).toDate(), QDate(2026, 3, 9));
    // An empty password means "keep the present one", as the comparison with m_anaPassword below
    // shows.
    m_registry->setPassword(QString());
    m_registry->save();
    QCOMPARE(stored(m_ana, QStringLiteral("NOME")).toString(), QStringLiteral("ANA MARIA"));
    QCOMPARE(stored(m_ana, QStringLiteral("DT_ALT")).toString(), QStringLiteral("2026-03-09"));
    // ANA was created with a date other than the clock's, so an edit that stamped DT_INC again
    // would show here.
    QCOMPARE(stored(m_ana, QStringLiteral("DT_INC")).toString(), QStringLiteral("2020-01-02"));
    QCOMPARE(stored(m_ana, QStringLiteral("SENHA")).toString(), m_anaPassword);
}

void TestUserRegistry::typedPasswordIsStoredProtected_data() {
    QTest::addColumn<bool>("saveByMoving");
    QTest::newRow("Gravar") << false;
    QTest::newRow("navigator move posts the edit") << true;
}

void TestUserRegistry::typedPasswordIsStoredProtected() {
    QFETCH(bool, saveByMoving);
    goTo(QStringLiteral("ANA"));
    m_registry->setPassword(QStringLiteral("troca"));
    // A password alone is enough to start an edit, although no field has been touched.
    QVERIFY(m_registry->isEditing());
    // ANA is the second row, so first() leaves her row and posts the pending edit on the way. The
    // typed password must be protected and written on that path too, not just by save().
    if (saveByMoving)
        m_registry->cursor().first();
    else
        m_registry->save();
    QVERIFY(!m_registry->isEditing());
    const QString hash = stored(m_ana, QStringLiteral("SENHA")).toString();
    QVERIFY(Password::isProtected(hash));
    QVERIFY(Password::check(QStringLiteral("troca"), hash).ok);
    QVERIFY(!Password::check(QStringLiteral("abc"), hash).ok);
    QVERIFY(m_accounts->login(QStringLiteral("ANA"), QStringLiteral("troca")).user);

    // The typed password belongs to that save only.
    goTo(QStringLiteral("SUP"));
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("CHEFE")));
    m_registry->save();
    // SUP has had no password since init(), so a value here could only be "troca" carried over
    // from ANA's save.
    QVERIFY(stored(1, QStringLiteral("SENHA")).isNull());
}

// Blocking is stored in STATUS, "N" for blocked and "S" for active. The second half starts from
// the saved "N", so it tests the way back as well.
void TestUserRegistry::blockedStoresN() {
    goTo(QStringLiteral("ANA"));
    QVERIFY(m_registry->setBlocked(true));
    m_registry->save();
    QCOMPARE(stored(m_ana, QStringLiteral("STATUS")).toString(), QStringLiteral("N"));
    QVERIFY(m_registry->setBlocked(false));
    m_registry->save();
    QCOMPARE(stored(m_ana, QStringLiteral("STATUS")).toString(), QStringLiteral("S"));
}

// Each value is valid for an ordinary user; `allowedForSup` tells whether the default
// administrator's row takes it as well.
void TestUserRegistry::defaultAdministratorIsGuarded_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("allowedForSup");
    QTest::newRow("login") << "LOGIN"
                           << "CHEFE" << false;
    QTest::newRow("level") << "ADMIN"
                           << "V" << false;
    QTest::newRow("status") << "STATUS"
                            << "N" << false;
    QTest::newRow("name") << "NOME"
                          << "CHEFE" << true;
}

// Tries the same field and value on SUP and then on ANA, which shows that the guard depends on the
// row and not on the field.
void TestUserRegistry::defaultAdministratorIsGuarded() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, allowedForSup);

    goTo(QStringLiteral("SUP"));
    QVERIFY(m_registry->isDefaultAdministrator());
    QVERIFY(!m_registry->canDelete());
    // Read before the attempt, because a refused change must leave exactly this value.
    const QVariant before = stored(1, field);
    QCOMPARE(m_registry->setField(field, value), allowedForSup);
    // Still guarded while its own edit is pending.
    QVERIFY(m_registry->isDefaultAdministrator());
    // Blocking is refused through its own method as well as through the STATUS field.
    QVERIFY(!m_registry->setBlocked(true));
    // There is something to save only in the row for NOME; in the others the setField() above was
    // refused.
    m_registry->save();
    QCOMPARE(stored(1, field).toString(), allowedForSup ? value : before.toString());
    QCOMPARE(stored(1, QStringLiteral("STATUS")).toString(), QStringLiteral("S"));
    QVERIFY(!m_registry->remove());
    // A missing row would give an invalid variant, so this proves that SUP survived remove().
    QVERIFY(stored(1, QStringLiteral("ID")).isValid());

    goTo(QStringLiteral("ANA"));
    QVERIFY(!m_registry->isDefaultAdministrator());
    QVERIFY(m_registry->setField(field, value));
    m_registry->save();
    QCOMPARE(stored(m_ana, field).toString(), value);
}

void TestUserRegistry::deleteRemovesOtherUsers() {
    goTo(QStringLiteral("ANA"));
    QVERIFY(m_registry->canDelete());
    QVERIFY(m_registry->remove());
    // The query finds no row any more, which is different from a row with a NULL value.
    QVERIFY(!stored(m_ana, QStringLiteral("ID")).isValid());
    // Of the two users only SUP is left, and the cursor has moved on to that row.
    QCOMPARE(m_registry->cursor().recordCount(), 1);
    QVERIFY(m_registry->isDefaultAdministrator());
}

void TestUserRegistry::closeDropsAPendingChange() {
    goTo(QStringLiteral("ANA"));
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("OUTRA")));
    m_registry->setPassword(QStringLiteral("nova"));
    // Drops both the edited field and the typed password, without saving or asking.
    m_registry->close();
    QCOMPARE(stored(m_ana, QStringLiteral("NOME")).toString(), QStringLiteral("ANA"));
    QCOMPARE(stored(m_ana, QStringLiteral("SENHA")).toString(), m_anaPassword);
    // Opening must also work on a locked table, so the access left over from the first open() is
    // taken away.
    m_test->db().removePasswords();
    m_registry->open();
    QVERIFY(m_registry->isDefaultAdministrator()); // the first row again
}

void TestUserRegistry::aUserWithoutALoginIsNeverStored_data() {
    QTest::addColumn<QString>("login");   // typed into the new row, with the name "CAIO"
    QTest::addColumn<QString>("leaving"); // "Gravar", "Novo", "move"
    // A null login tells the test not to touch LOGIN at all, while the spaces below are really
    // typed.
    QTest::newRow("Gravar without a login") << QString() << "Gravar";
    QTest::newRow("Novo without a login") << QString() << "Novo";
    QTest::newRow("moving away without a login") << QString() << "move";
    // Spaces count as no login. setField() accepts them and the refusal comes on saving.
    QTest::newRow("a login of spaces") << QStringLiteral("   ") << "Gravar";
}

void TestUserRegistry::aUserWithoutALoginIsNeverStored() {
    QFETCH(QString, login);
    QFETCH(QString, leaving);

    QCOMPARE(m_registry->append(), QString());
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("CAIO")));
    // Tests for null, not for empty, to tell "never typed" from "typed but blank".
    if (!login.isNull())
        QVERIFY(m_registry->setField(QStringLiteral("LOGIN"), login));
    // The three ways of leaving the row all return their refusal as text, so one comparison serves
    // them all.
    QString refusal;
    if (leaving == QLatin1String("Gravar"))
        refusal = m_registry->save();
    else if (leaving == QLatin1String("Novo"))
        refusal = m_registry->append();
    else
        refusal = m_registry->move(false);
    QCOMPARE(refusal, UserRegistry::LoginRequired);
    // Still just SUP and ANA.
    QCOMPARE(storedUsers(), 2);
    // What was typed stays on the screen to be completed.
    QVERIFY(m_registry->isEditing());
    QCOMPARE(m_registry->cursor().value(QStringLiteral("NOME")).toString(), QStringLiteral("CAIO"));

    // The cursor refuses to write it whichever way it is asked.
    QVERIFY(!m_registry->cursor().post());
    // In typedPasswordIsStoredProtected() this move posts a pending edit. Here it must neither
    // write the row nor leave it, since the login is filled in on the same row below.
    m_registry->cursor().first();
    QCOMPARE(storedUsers(), 2);

    // The refusals did no lasting harm: once the login is there the same row is saved, and the
    // count goes from 2 to 3.
    QVERIFY(m_registry->setField(QStringLiteral("LOGIN"), QStringLiteral("CAIO")));
    QCOMPARE(m_registry->save(), QString());
    QCOMPARE(storedUsers(), 3);
}

// The counterpart of the test above, where a name had been typed. With nothing typed there is
// nothing to lose, so a second append() and a move are allowed without a login.
void TestUserRegistry::novoOnAnUntouchedNewRowStartsItAgain() {
    QCOMPARE(m_registry->append(), QString());
    QCOMPARE(m_registry->append(), QString());
    QVERIFY(m_registry->isEditing());
    QCOMPARE(storedUsers(), 2);
    // Leaving it by the navigator drops it too; "Gravar" asks for the login.
    QCOMPARE(m_registry->save(), UserRegistry::LoginRequired);
    QCOMPARE(m_registry->move(true), QString());
    QVERIFY(!m_registry->isEditing());
    QCOMPARE(storedUsers(), 2);
    // The abandoned row is gone from the cursor too, not just absent from the table.
    QCOMPARE(m_registry->cursor().recordCount(), 2);

    // An existing user's login cannot be emptied either.
    goTo(QStringLiteral("ANA"));
    // Emptying the field is accepted while editing; the rule is applied on saving.
    QVERIFY(m_registry->setField(QStringLiteral("LOGIN"), QString()));
    QCOMPARE(m_registry->save(), UserRegistry::LoginRequired);
    // Drops the refused edit, so the stored login is still "ANA".
    m_registry->close();
    QCOMPARE(stored(m_ana, QStringLiteral("LOGIN")).toString(), QStringLiteral("ANA"));
}

// `session` is the level of whoever opened the registry, not the level of the row being edited.
// Only "S" may change levels.
void TestUserRegistry::onlyTheAdministratorChangesLevels_data() {
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("administrator") << QStringLiteral("S") << true;
    QTest::newRow("personalised") << QStringLiteral("P") << false;
    QTest::newRow("new user's level N") << QStringLiteral("N") << false;
    QTest::newRow("service orders") << QStringLiteral("O") << false;
    QTest::newRow("sales") << QStringLiteral("V") << false;
}

void TestUserRegistry::onlyTheAdministratorChangesLevels() {
    QFETCH(QString, session);
    QFETCH(bool, allowed);

    // Replaces the registry that init() opened as administrator.
    openAs(session);
    goTo(QStringLiteral("ANA"));
    QCOMPARE(m_registry->canChangeLevel(), allowed);
    // The level is locked separately from the row: ANA can still be edited by every session
    // listed.
    QVERIFY(m_registry->canChangeRow());
    QCOMPARE(m_registry->setField(QStringLiteral("ADMIN"), QStringLiteral("S")), allowed);
    // The rest of the row stays open to edit.
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("ANA MARIA")));
    QCOMPARE(m_registry->save(), QString());
    // ANA starts with "V", so that value shows that the refused change did not slip in with the
    // name saved alongside it.
    QCOMPARE(stored(m_ana, QStringLiteral("ADMIN")).toString(),
             allowed ? QStringLiteral("S") : QStringLiteral("V"));
    QCOMPARE(stored(m_ana, QStringLiteral("NOME")).toString(), QStringLiteral("ANA MARIA"));

    // A new user gets "N" unless an administrator chooses another level.
    QCOMPARE(m_registry->append(), QString());
    QCOMPARE(m_registry->canChangeLevel(), allowed);
    QVERIFY(m_registry->setField(QStringLiteral("LOGIN"), QStringLiteral("CAIO")));
    // The rule holds for a new row too, so other sessions cannot create an administrator.
    QCOMPARE(m_registry->setField(QStringLiteral("ADMIN"), QStringLiteral("S")), allowed);
    QCOMPARE(m_registry->save(), QString());
    const qint64 id = m_registry->cursor().value(QStringLiteral("ID")).toLongLong();
    QCOMPARE(stored(id, QStringLiteral("ADMIN")).toString(),
             allowed ? QStringLiteral("S") : QStringLiteral("N"));
}

// For a session below "S" the rows of administrators are closed completely, both SUP and an
// ordinary user with level "S".
void TestUserRegistry::othersCannotTakeOverAnAdministrator() {
    m_test->unlockUsers();
    // A second administrator, who is not the default one, shows that the level in ADMIN closes the
    // row. No password is given, so SENHA must still be NULL after the attempts.
    const qint64 chefe = m_test->db().insertRow(QStringLiteral("USUARIOS"),
                                                {{QStringLiteral("LOGIN"), QStringLiteral("CHEFE")},
                                                 {QStringLiteral("NOME"), QStringLiteral("CHEFE")},
                                                 {QStringLiteral("STATUS"), QStringLiteral("S")},
                                                 {QStringLiteral("ADMIN"), QStringLiteral("S")}});
    m_test->db().removePasswords();
    // Opened after the insert, so that the cursor covers the new row.
    openAs(QStringLiteral("P"));

    // A password set on an administrator's row would let its typist log in as administrator.
    for (const auto& [login, id] :
         {std::pair{QStringLiteral("SUP"), qint64(1)}, std::pair{QStringLiteral("CHEFE"), chefe}}) {
        goTo(login);
        const QString name = stored(id, QStringLiteral("NOME")).toString();
        QVERIFY(!m_registry->canChangeRow());
        QVERIFY(!m_registry->canDelete());
        QVERIFY(!m_registry->setPassword(QStringLiteral("minha")));
        QVERIFY(!m_registry->setField(QStringLiteral("NOME"), QStringLiteral("OUTRO")));
        QVERIFY(!m_registry->setBlocked(true));
        // A refused call must not start an edit either, or the change date would be stamped and a
        // later move would post the row.
        QVERIFY(!m_registry->isEditing());
        QVERIFY(!m_registry->remove());
        // With nothing pending, save() succeeds and does nothing.
        QCOMPARE(m_registry->save(), QString());
        QVERIFY(stored(id, QStringLiteral("SENHA")).isNull());
        QCOMPARE(stored(id, QStringLiteral("NOME")).toString(), name);
        QCOMPARE(stored(id, QStringLiteral("STATUS")).toString(), QStringLiteral("S"));
    }

    // Other users stay theirs to manage.
    goTo(QStringLiteral("ANA"));
    QVERIFY(m_registry->canChangeRow());
    // The same session may still set an ordinary user's password, and the login below proves that
    // it was stored in a usable form.
    QVERIFY(m_registry->setPassword(QStringLiteral("nova")));
    QCOMPARE(m_registry->save(), QString());
    QVERIFY(m_accounts->login(QStringLiteral("ANA"), QStringLiteral("nova")).user);

    // The administrator manages every row.
    openAs(QStringLiteral("S"));
    goTo(QStringLiteral("CHEFE"));
    QVERIFY(m_registry->canChangeRow());
    // The very call refused for "P" above is accepted for "S" on the same row.
    QVERIFY(m_registry->setPassword(QStringLiteral("chefe")));
    QCOMPARE(m_registry->save(), QString());
    QVERIFY(m_accounts->login(QStringLiteral("CHEFE"), QStringLiteral("chefe")).user);
}

// Runs without a GUI application, as the registry is driven by method calls alone. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUserRegistry)
#include "tst_userregistry.moc"
