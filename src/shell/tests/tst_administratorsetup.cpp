/*
 * Exercises the first-time setting of the SUP password: whether a new database still needs one,
 * which pairs of entries are refused, and the dialogue that asks for it. Each test works on its
 * own database, created before it and dropped after it. For the dialogue, RecordingMessages is
 * given the expected prompts and the answers to them before run() is called. The result is then
 * read back from the USUARIOS table and checked with Password.
 */
#include <QTest>

#include "common/password.h"
#include "data/query.h"
#include "shell/core/administratorsetup.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

class TestAdministratorSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_test = std::make_unique<TestDatabase>();
        m_test->unlockUsers();
    }
    void cleanup() { m_test.reset(); }

    void newDatabaseNeedsIt();
    void refusal_data();
    void refusal();
    void runAsksTwiceUntilTheyMatchAndStoresTheHash();
    void cancelLeavesNoPassword();

private:
    // Reads the column with plain SQL, so a test sees what was really written and not what
    // AdministratorSetup reports about it.
    QString storedPassword() {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT \"SENHA\" FROM \"USUARIOS\" "
                                                          "WHERE \"LOGIN\" = 'SUP'"))
            .toString();
    }
    std::unique_ptr<TestDatabase> m_test;
    FixedClock m_clock;
};

void TestAdministratorSetup::newDatabaseNeedsIt() {
    RecordingMessages messages;
    AdministratorSetup setup(m_test->db(), messages, m_clock);
    QVERIFY(setup.needed());
    setup.store(QStringLiteral("Segredo"));
    QVERIFY(!setup.needed());
    // Stored as "Segredo" but checked as "segredo": the check must accept the password in another
    // case.
    QVERIFY(Password::check(QStringLiteral("segredo"), storedPassword()).ok);
}

void TestAdministratorSetup::refusal_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    // The text refusal() must return; empty means that the pair is accepted.
    QTest::addColumn<QString>("message");
    QTest::newRow("matching") << "abc"
                              << "abc"
                              << "";
    QTest::newRow("matching in another case") << "abc"
                                              << "ABC"
                                              << "";
    // The two entries match here, so the blank password itself must be refused.
    QTest::newRow("empty") << ""
                           << ""
                           << "A senha não pode ficar em branco.";
    QTest::newRow("different") << "abc"
                               << "abd"
                               << "As senhas digitadas não conferem. Digite novamente.";
    // Both entries are equal, so the length alone causes the refusal; the next row shows that 15
    // is still accepted.
    QTest::newRow("16 characters") << QString(16, QLatin1Char('a')) << QString(16, QLatin1Char('a'))
                                   << "A senha deve ter no máximo 15 caracteres.";
    QTest::newRow("15 characters")
        << QString(15, QLatin1Char('a')) << QString(15, QLatin1Char('a')) << "";
}

void TestAdministratorSetup::refusal() {
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QCOMPARE(AdministratorSetup::refusal(password, confirmation), message);
}

void TestAdministratorSetup::runAsksTwiceUntilTheyMatchAndStoresTheHash() {
    RecordingMessages messages;
    // The first round answers "um" and "dois", which differ, so the refusal appears and both
    // questions come again. The second round answers "certa" twice and ends the loop.
    messages
        .expect(QStringLiteral("Este banco de dados ainda não tem senha para o "
                               "administrador (SUP).\nDefina a senha agora."))
        .expectInput(QStringLiteral("Nova senha do SUP:"), QStringLiteral("um"))
        .expectInput(QStringLiteral("Confirme a senha:"), QStringLiteral("dois"))
        .expect(QStringLiteral("As senhas digitadas não conferem. Digite novamente."))
        .expectInput(QStringLiteral("Nova senha do SUP:"), QStringLiteral("certa"))
        .expectInput(QStringLiteral("Confirme a senha:"), QStringLiteral("certa"));
    AdministratorSetup setup(m_test->db(), messages, m_clock);
    QVERIFY(setup.run());
    QVERIFY2(messages.done(), qPrintable(messages.pending()));
    const QString stored = storedPassword();
    QVERIFY(Password::isProtected(stored));
    QVERIFY(Password::check(QStringLiteral("certa"), stored).ok);
}

void TestAdministratorSetup::cancelLeavesNoPassword() {
    RecordingMessages messages;
    // The missing answer stands for a cancelled input. No confirmation prompt is scripted after
    // it, and run() must return false with the password still needed.
    messages
        .expect(QStringLiteral("Este banco de dados ainda não tem senha para o "
                               "administrador (SUP).\nDefina a senha agora."))
        .expectInput(QStringLiteral("Nova senha do SUP:"), std::nullopt);
    AdministratorSetup setup(m_test->db(), messages, m_clock);
    QVERIFY(!setup.run());
    QVERIFY(setup.needed());
}

// No widgets are involved, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestAdministratorSetup)
#include "tst_administratorsetup.moc"
