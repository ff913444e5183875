/*
 * Checks the rules behind the main window's commands without opening that window. Access levels
 * and flags are turned into control states by applyAccessLevel, and MainCommands then answers from
 * those states, plus the database for sales, with a refusal text or a visible and enabled pair.
 * ClosingRules is driven with recorded messages and a recorded launcher to see when the program
 * ends and what it starts. The last tests cover the registry that creates a dialog for a command.
 */
#include <QTest>

#include "data/database.h"
#include "shell/core/accesscontrol.h"
#include "shell/core/closingrules.h"
#include "shell/core/maincommands.h"
#include "shell/core/useraccounts.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/shellwindows.h"
#include "shell/ui/taboutbox.h"
#include "shell/ui/tconfigs.h"
#include "shell/ui/tfalterasenha.h"
#include "shell/ui/tfusuarios.h"
#include "support/testcontext.h"

// Lets addColumn and QFETCH carry these types in the data tables. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MainCommand)
Q_DECLARE_METATYPE(std::optional<MainControl>)

namespace {

using Button = Messages::Button;

// An empty string in a message column means the command is allowed; otherwise one of these texts
// is expected in full.
const QString NoPermission = QStringLiteral("Você não tem permissão de acesso a esse comando!");
const QString Blocked = QStringLiteral("Você foi bloqueado consulte seu gerente!");
const QString NoProduct = QStringLiteral("Cadastre pelo menos um Produto para venda!");

// States of the product table that the sales test tells apart: no rows, a row without a code, and
// a row with one.
enum class Products { None, OnlyWithoutCode, WithCode };

// Builds the flag map from field names such as "01". Fields not listed are absent from the map,
// which is not the same as being false, and a repeated field keeps its last value.
QVariantMap flags(std::initializer_list<std::pair<const char*, bool>> values) {
    QVariantMap map;
    for (const auto& [field, on] : values)
        map.insert(QString::fromLatin1(field), on);
    return map;
}

} // namespace

// Separate from the declarations above because Products must be defined first.
Q_DECLARE_METATYPE(Products)

class TestMainCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_test = std::make_unique<TestContext>(); }
    void cleanup() { m_test.reset(); }

    void functionKeys_data();
    void functionKeys();
    void salesButtonTestsLikeF3();
    void shownState_data();
    void shownState();

    void closing_data();
    void closing();
    void backupFromTheMenuEndsWhateverTheAnswer_data();
    void backupFromTheMenuEndsWhateverTheAnswer();
    void updaterStartsAndTheProgramGoesOn();

    void registryOpensOnlyRegisteredWindows();
    void shellWindowsAreRegistered();

private:
    // Owns the database, settings and builders the tests borrow by reference; objects made inside
    // a test are gone before cleanup() resets it.
    std::unique_ptr<TestContext> m_test;
};

// Each row names a level, its flags, the products on hand and a key, with the expected refusal
// last. NoPermission belongs to controls the level hides, Blocked to a sales control that is
// disabled, and NoProduct to sales that are allowed but have nothing to sell.
void TestMainCommands::functionKeys_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<QVariantMap>("flags");
    QTest::addColumn<Products>("products");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");

    const QVariantMap none;
    QTest::newRow("administrator F5") << "S" << none << Products::None << int(Qt::Key_F5) << "";
    QTest::newRow("administrator F6") << "S" << none << Products::None << int(Qt::Key_F6) << "";
    QTest::newRow("sales clerk F5: reports hidden")
        << "V" << none << Products::None << int(Qt::Key_F5) << NoPermission;
    QTest::newRow("sales clerk F6: suppliers hidden")
        << "V" << none << Products::None << int(Qt::Key_F6) << NoPermission;
    QTest::newRow("sales clerk F4: service orders hidden")
        << "V" << none << Products::None << int(Qt::Key_F4) << NoPermission;
    QTest::newRow("service-order clerk F4")
        << "O" << none << Products::None << int(Qt::Key_F4) << "";
    QTest::newRow("service-order clerk F5: reports hidden")
        << "O" << none << Products::None << int(Qt::Key_F5) << NoPermission;
    QTest::newRow("service-order clerk F3: sales disabled")
        << "O" << none << Products::WithCode << int(Qt::Key_F3) << Blocked;
    QTest::newRow("sales clerk F3 without products")
        << "V" << none << Products::None << int(Qt::Key_F3) << NoProduct;
    // A row in the product table is not enough; a product lacking its code counts as no product.
    QTest::newRow("sales clerk F3 with a product lacking its code")
        << "V" << none << Products::OnlyWithoutCode << int(Qt::Key_F3) << NoProduct;
    QTest::newRow("sales clerk F3 with a product")
        << "V" << none << Products::WithCode << int(Qt::Key_F3) << "";
    QTest::newRow("personalised without flag 01: F5")
        << "P" << flags({{"01", false}}) << Products::None << int(Qt::Key_F5) << NoPermission;
    QTest::newRow("personalised without flag 02: F6")
        << "P" << flags({{"02", false}}) << Products::None << int(Qt::Key_F6) << NoPermission;
    QTest::newRow("personalised without flag 17: F4")
        << "P" << flags({{"17", false}}) << Products::None << int(Qt::Key_F4) << NoPermission;
    QTest::newRow("personalised with flags 01 and 02: F6")
        << "P" << flags({{"01", true}, {"02", true}}) << Products::None << int(Qt::Key_F6) << "";
    // There are no products either, so both refusals could apply. Expecting Blocked fixes the
    // order: access is tested before the product table.
    QTest::newRow("personalised not allowed to sell: blocked before the product test")
        << "P" << flags({{"12", false}}) << Products::None << int(Qt::Key_F3) << Blocked;
    // Level N gives the same answer as P for the same flag, so flags are not reserved for P.
    QTest::newRow("level N takes the flags")
        << "N" << flags({{"01", false}}) << Products::None << int(Qt::Key_F5) << NoPermission;
    QTest::newRow("F2 has no test") << "V" << flags({}) << Products::None << int(Qt::Key_F2) << "";
    QTest::newRow("F7 has no test") << "O" << flags({}) << Products::None << int(Qt::Key_F7) << "";
}

void TestMainCommands::functionKeys() {
    QFETCH(QString, level);
    QFETCH(QVariantMap, flags);
    QFETCH(Products, products);
    QFETCH(int, key);
    QFETCH(QString, message);

    Builders& build = m_test->build();
    // The two conditions overlap on purpose: WithCode inserts a coded product and then the
    // codeless one as well, OnlyWithoutCode just the latter, None neither. The allowed F3 row
    // therefore also shows that a codeless product does no harm beside a coded one.
    if (products == Products::WithCode)
        build.product(7891234567895.0);
    if (products != Products::None)
        m_test->db().insertRow(QStringLiteral("tbProdutos"),
                               {{QStringLiteral("Descricao"), QStringLiteral("SEM CODIGO")}});

    ControlStates states{};
    applyAccessLevel(level, flags, states);
    // An empty refusal would not by itself show that the key is mapped to a command, so that is
    // checked first.
    QVERIFY(MainCommands::commandForKey(key).has_value());
    QCOMPARE(MainCommands::keyRefusal(key, states, m_test->db()), message);
}

// Walks one set of states through the three answers for sales: blocked, no product, allowed.
void TestMainCommands::salesButtonTestsLikeF3() {
    ControlStates states{};
    applyAccessLevel(QStringLiteral("O"), {}, states);
    QCOMPARE(MainCommands::commandRefusal(MainCommand::Vendas, states, m_test->db()), Blocked);
    // Reuses the states left by level O. Getting NoProduct next instead of Blocked shows that
    // applying a level also lifts what the previous one had disabled.
    applyAccessLevel(QStringLiteral("V"), {}, states);
    QCOMPARE(MainCommands::commandRefusal(MainCommand::Vendas, states, m_test->db()), NoProduct);
    m_test->build().product(1.0);
    QCOMPARE(MainCommands::commandRefusal(MainCommand::Vendas, states, m_test->db()), QString());
    // Reports opened from their hidden button's menu entry have no key test.
    QCOMPARE(MainCommands::commandRefusal(MainCommand::RelatoriosGerais, states, m_test->db()),
             QString());
}

// Visibility follows the level alone, while enabling needs both the level and an existing window.
// Vendas at level O with its window is visible but disabled; Fornecedores at level V without a
// window is neither visible nor enabled. Backup is the exception and stays enabled with no window.
void TestMainCommands::shownState_data() {
    QTest::addColumn<std::optional<MainControl>>("control");
    QTest::addColumn<MainCommand>("command");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("windowExists");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");

    // An empty optional marks a command with no control tied to an access level.
    const std::optional<MainControl> free;
    QTest::newRow("window not there yet")
        << free << MainCommand::Clientes << "S" << false << true << false;
    QTest::newRow("window there") << free << MainCommand::Clientes << "S" << true << true << true;
    QTest::newRow("command of the main window needs no window")
        << std::optional(MainControl::EntryBackup) << MainCommand::Backup << "S" << false << true
        << true;
    QTest::newRow("level disables a registered window")
        << std::optional(MainControl::Vendas) << MainCommand::Vendas << "O" << true << true
        << false;
    QTest::newRow("level hides, missing window disables")
        << std::optional(MainControl::Fornecedores) << MainCommand::Fornecedores << "V" << false
        << false << false;
}

void TestMainCommands::shownState() {
    QFETCH(std::optional<MainControl>, control);
    QFETCH(MainCommand, command);
    QFETCH(QString, level);
    QFETCH(bool, windowExists);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);

    ControlStates states{};
    applyAccessLevel(level, {}, states);
    const ControlState shown = MainCommands::shownState(control, command, states, windowExists);
    QCOMPARE(shown.visible, visible);
    QCOMPARE(shown.enabled, enabled);
}

// The level picks the question, and No means different things in each. For V, P and O it cancels
// leaving; for S it only declines the backup, so the program ends anyway.
void TestMainCommands::closing_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QStringList>("started");

    const QString leave = QStringLiteral("Deseja realmente sair do Programa?");
    const QString backup = QStringLiteral("Deseja Fazer Backup da Base de Dados?");
    const QStringList nothing;
    const QStringList backupTool = {QStringLiteral("Back-Up")};
    QTest::newRow("sales clerk answers No and stays") << "V" << leave << false << false << nothing;
    QTest::newRow("sales clerk answers Yes and leaves") << "V" << leave << true << true << nothing;
    QTest::newRow("personalised answers No and stays") << "P" << leave << false << false << nothing;
    QTest::newRow("service-order clerk answers Yes") << "O" << leave << true << true << nothing;
    QTest::newRow("administrator wants the backup") << "S" << backup << true << true << backupTool;
    QTest::newRow("administrator declines the backup and still leaves")
        << "S" << backup << false << true << nothing;
}

void TestMainCommands::closing() {
    QFETCH(QString, level);
    QFETCH(QString, question);
    QFETCH(bool, answerYes);
    QFETCH(bool, ends);
    QFETCH(QStringList, started);

    RecordingMessages messages;
    // Both questions carry the title "Back-Up", including the one about leaving. Text, title and
    // icon are queued together with the button to answer.
    messages.expect(question, QStringLiteral("Back-Up"), Messages::Icon::Question,
                    answerYes ? Button::Yes : Button::No);
    RecordingLauncher launcher;
    ClosingRules rules(messages, launcher);

    QCOMPARE(rules.closeRequested(level), ends);
    QCOMPARE(rules.isEnding(), ends);
    QVERIFY(messages.done());
    // Back-Up only follows once the program has let go of its database.
    QVERIFY(launcher.started().isEmpty());
    // Called in the rows that stay as well, where it must start nothing. Level S with Yes ends up
    // with "Back-Up" in the list, and with No the list stays empty.
    rules.finish();
    QCOMPARE(launcher.started(), started);
}

void TestMainCommands::backupFromTheMenuEndsWhateverTheAnswer_data() {
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QStringList>("started");
    QTest::newRow("No ends without backup") << false << QStringList();
    QTest::newRow("Yes ends, then Back-Up") << true << QStringList{QStringLiteral("Back-Up")};
}

// Unlike a close at level V, the menu command has no answer that keeps the program open: No just
// drops the backup.
void TestMainCommands::backupFromTheMenuEndsWhateverTheAnswer() {
    QFETCH(bool, answerYes);
    QFETCH(QStringList, started);

    RecordingMessages messages;
    messages.expect(QStringLiteral("Deseja Fazer Backup da Base de Dados?"),
                    QStringLiteral("Back-Up"), Messages::Icon::Question,
                    answerYes ? Button::Yes : Button::No);
    RecordingLauncher launcher;
    ClosingRules rules(messages, launcher);
    rules.backupRequested();
    // Already true before any close request. That is why level V, which would normally be asked
    // about leaving, gets through next with no second message queued.
    QVERIFY(rules.isEnding());
    // The window's own close that follows asks nothing more.
    QVERIFY(rules.closeRequested(QStringLiteral("V")));
    rules.finish();
    QCOMPARE(launcher.started(), started);
}

// The updater is launched at once, without waiting for finish() as the backup tool does, and with
// no question queued.
void TestMainCommands::updaterStartsAndTheProgramGoesOn() {
    RecordingMessages messages;
    RecordingLauncher launcher;
    ClosingRules rules(messages, launcher);
    rules.startUpdater();
    QCOMPARE(launcher.started(), QStringList{QStringLiteral("Atualizar")});
    QVERIFY(!rules.isEnding());
}

void TestMainCommands::registryOpensOnlyRegisteredWindows() {
    AppContext& context = m_test->context();
    const LoggedUser user{7, QStringLiteral("ANA"), QStringLiteral("ANA SOUZA"),
                          QStringLiteral("V")};

    CommandWindows windows;
    QVERIFY(!windows.has(MainCommand::Fluxo));
    // Asking for an unregistered command yields a null pointer, so callers can test the result or
    // ask has() beforehand.
    QVERIFY(!windows.create(MainCommand::Fluxo, context, user));

    QString madeFor;
    // The factory writes to madeFor by reference, leaving a trace of the context and user it
    // received. For this user the text starts with "ANA SOUZA@", followed by the database folder.
    windows.add(MainCommand::Fluxo, [&madeFor](AppContext& c, const LoggedUser& u) {
        madeFor = u.name + QLatin1Char('@') + c.db.folder();
        auto dialog = std::make_unique<QDialog>();
        dialog->setWindowTitle(QStringLiteral("Fluxo"));
        return dialog;
    });
    QVERIFY(windows.has(MainCommand::Fluxo));
    QVERIFY(!windows.has(MainCommand::ContasPagar));
    const std::unique_ptr<QDialog> first = windows.create(MainCommand::Fluxo, context, user);
    // The first dialog is still alive here, so the two addresses cannot match through reused
    // memory.
    const std::unique_ptr<QDialog> second = windows.create(MainCommand::Fluxo, context, user);
    QVERIFY(first && second);
    QVERIFY(first.get() != second.get()); // a fresh window every time
    QCOMPARE(first->windowTitle(), QStringLiteral("Fluxo"));
    QCOMPARE(madeFor, QStringLiteral("ANA SOUZA@") + m_test->db().folder());
}

void TestMainCommands::shellWindowsAreRegistered() {
    AppContext& context = m_test->context();
    // Declared before the registry it is passed to, so it is destroyed after it.
    UserAccounts accounts(m_test->db(), m_test->settings(), Password::Cost::Minimal);
    CommandWindows windows;
    ShellWindows::registerIn(windows, accounts);

    const LoggedUser user{1, QStringLiteral("SUP"), QStringLiteral("ADMINISTRADOR"),
                          QStringLiteral("S")};
    // qobject_cast gives null both for a null pointer and for another class, so one check covers
    // registration and type. The temporary owner destroys each dialog at the end of its statement.
    QVERIFY(qobject_cast<TAboutBox*>(windows.create(MainCommand::Sobre, context, user).get()));
    QVERIFY(qobject_cast<TConfigs*>(
        windows.create(MainCommand::DescontoPermitido, context, user).get()));
    QVERIFY(qobject_cast<TFAlteraSenha*>(
        windows.create(MainCommand::AlterarSenha, context, user).get()));
    QVERIFY(qobject_cast<TFUsuarios*>(
        windows.create(MainCommand::CadastroUsuarios, context, user).get()));
    // Clientes is not among the windows registerIn adds, so its command has none to open here.
    QVERIFY(!windows.has(MainCommand::Clientes));
}

// Creates the application object that the dialogs above need before any widget can be constructed.
QTEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
