#include <QTest>

#include "common/password.h"
#include "common/settings.h"
#include "data/query.h"
#include "shell/core/useraccounts.h"
#include "shell/core/userregistry.h"
#include "support/fixedclock.h"
#include "support/testdatabase.h"

#include <memory>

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

private:
    QVariant stored(qint64 id, const QString& field) {
        return Query::scalar(
            m_test->db(),
            QStringLiteral("SELECT \"%1\" FROM \"USUARIOS\" WHERE \"ID\" = :id").arg(field),
            {{QStringLiteral("id"), id}});
    }
    // The registry on the row with this login.
    void goTo(const QString& login) {
        QVERIFY(m_registry->cursor().locate(QStringLiteral("LOGIN"), login));
    }

    std::unique_ptr<TestDatabase> m_test;
    Settings m_settings;
    FixedClock m_clock{QDateTime(QDate(2026, 3, 9), QTime(9, 0))};
    std::unique_ptr<UserAccounts> m_accounts;
    std::unique_ptr<UserRegistry> m_registry;
    qint64 m_ana = 0;
    QString m_anaPassword;
};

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
    m_test->db().removePasswords();
    m_accounts = std::make_unique<UserAccounts>(m_test->db(), m_settings, Password::Cost::Minimal);
    m_registry = std::make_unique<UserRegistry>(m_test->db(), *m_accounts, m_clock);
    m_registry->open();
}

void TestUserRegistry::cleanup() {
    m_registry.reset();
    m_accounts.reset();
    m_test.reset();
}

void TestUserRegistry::newUserStartsActiveWithoutLevel() {
    m_registry->append();
    QVERIFY(m_registry->isEditing());
    QVERIFY(!m_registry->isDefaultAdministrator());
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("CAIO")));
    QVERIFY(m_registry->setField(QStringLiteral("LOGIN"), QStringLiteral("CAIO")));
    m_registry->save();
    QVERIFY(!m_registry->isEditing());

    const qint64 id = m_registry->cursor().value(QStringLiteral("ID")).toLongLong();
    QVERIFY(id > m_ana);
    QCOMPARE(stored(id, QStringLiteral("ADMIN")).toString(), QStringLiteral("N"));
    QCOMPARE(stored(id, QStringLiteral("STATUS")).toString(), QStringLiteral("S"));
    QCOMPARE(stored(id, QStringLiteral("DT_INC")).toString(), QStringLiteral("2026-03-09"));
    QVERIFY(stored(id, QStringLiteral("DT_ALT")).isNull());
    QVERIFY(stored(id, QStringLiteral("SENHA")).isNull());
}

void TestUserRegistry::editStampsTheChangeDateAndKeepsThePassword() {
    goTo(QStringLiteral("ANA"));
    QVERIFY(!m_registry->isEditing());
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("ANA MARIA")));
    QVERIFY(m_registry->isEditing());
    QCOMPARE(m_registry->cursor().value(QStringLiteral("DT_ALT")).toDate(), QDate(2026, 3, 9));
    m_registry->setPassword(QString());
    m_registry->save();
    QCOMPARE(stored(m_ana, QStringLiteral("NOME")).toString(), QStringLiteral("ANA MARIA"));
    QCOMPARE(stored(m_ana, QStringLiteral("DT_ALT")).toString(), QStringLiteral("2026-03-09"));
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
    QVERIFY(m_registry->isEditing());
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
    QVERIFY(stored(1, QStringLiteral("SENHA")).isNull());
}

void TestUserRegistry::blockedStoresN() {
    goTo(QStringLiteral("ANA"));
    QVERIFY(m_registry->setBlocked(true));
    m_registry->save();
    QCOMPARE(stored(m_ana, QStringLiteral("STATUS")).toString(), QStringLiteral("N"));
    QVERIFY(m_registry->setBlocked(false));
    m_registry->save();
    QCOMPARE(stored(m_ana, QStringLiteral("STATUS")).toString(), QStringLiteral("S"));
}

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

void TestUserRegistry::defaultAdministratorIsGuarded() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, allowedForSup);

    goTo(QStringLiteral("SUP"));
    QVERIFY(m_registry->isDefaultAdministrator());
    QVERIFY(!m_registry->canDelete());
    const QVariant before = stored(1, field);
    QCOMPARE(m_registry->setField(field, value), allowedForSup);
    // Still guarded while its own edit is pending.
    QVERIFY(m_registry->isDefaultAdministrator());
    QVERIFY(!m_registry->setBlocked(true));
    m_registry->save();
    QCOMPARE(stored(1, field).toString(), allowedForSup ? value : before.toString());
    QCOMPARE(stored(1, QStringLiteral("STATUS")).toString(), QStringLiteral("S"));
    QVERIFY(!m_registry->remove());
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
    QVERIFY(!stored(m_ana, QStringLiteral("ID")).isValid());
    QCOMPARE(m_registry->cursor().recordCount(), 1);
    QVERIFY(m_registry->isDefaultAdministrator());
}

void TestUserRegistry::closeDropsAPendingChange() {
    goTo(QStringLiteral("ANA"));
    QVERIFY(m_registry->setField(QStringLiteral("NOME"), QStringLiteral("OUTRA")));
    m_registry->setPassword(QStringLiteral("nova"));
    m_registry->close();
    QCOMPARE(stored(m_ana, QStringLiteral("NOME")).toString(), QStringLiteral("ANA"));
    QCOMPARE(stored(m_ana, QStringLiteral("SENHA")).toString(), m_anaPassword);
    m_test->db().removePasswords();
    m_registry->open();
    QVERIFY(m_registry->isDefaultAdministrator()); // the first row again
}

QTEST_GUILESS_MAIN(TestUserRegistry)
#include "tst_userregistry.moc"
