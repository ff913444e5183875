/*
 * Runs the main window, TFormMenu, inside a TestContext that records messages, opened addresses
 * and started programs instead of acting on them. Most tests log a user in through showLoggedIn(),
 * where the first activation of the window asks for the login, and then check what that user's
 * level letter shows, hides or refuses. Command windows are replaced by dialogs that note their
 * command in m_opened and close themselves. They are registered before the main window is built,
 * and expected messages are queued before the action that raises them.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "common/settings.h"
#include "data/database.h"
#include "shell/core/closingrules.h"
#include "shell/ui/alertspanel.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/logopicture.h"
#include "shell/ui/permissionpanel.h"
#include "shell/ui/tformmenu.h"
#include "support/testcontext.h"

namespace {

const QString NoPermission = QStringLiteral("Você não tem permissão de acesso a esse comando!");

// The captions hold accented letters, so the plain literals are decoded as UTF-8 explicitly. The
// long lists below can then be written without a QStringLiteral on each entry.
QStringList utf8List(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The person stays the same and the level alone varies, so a difference between two tests comes
// from the level. The two names differ on purpose: the log-off entry shows "ANA", the status bar
// "ANA SOUZA".
LoggedUser userOfLevel(const QString& level) {
    return {3, QStringLiteral("ANA"), QStringLiteral("ANA SOUZA"), level};
}

// Every caption of a menu and its sub-menus, depth first, sub-menus marked with " >".
void collect(const QMenu* menu, const QString& prefix, QStringList& out) {
    for (const QAction* action : menu->actions()) {
        // Separators have no caption to compare, so their positions are not covered by the
        // expected list.
        if (action->isSeparator())
            continue;
        if (action->menu()) {
            out << prefix + action->text() + QStringLiteral(" >");
            // Each level adds two spaces to the prefix: "  Mensagem Rodapé O.S >" is followed by "
            // Ordem de Serviço".
            collect(action->menu(), prefix + QStringLiteral("  "), out);
        } else {
            out << prefix + action->text();
        }
    }
}

} // namespace

class TestTFormMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void captionsAndMenuOrder();
    void loginFillsTheWindowState();
    void functionKeyOfAHiddenButtonShowsTheMessageAndOpensNothing_data();
    void functionKeyOfAHiddenButtonShowsTheMessageAndOpensNothing();
    void statusBarPanels();
    void commandsWithoutAWindowAreDisabled();
    void unreadableLogoKeepsTheBuiltInPicture();
    void clerkAnsweringNoStays();
    void backupFromTheMenuEndsTheProgram();
    void permissionPanelShowsThePersonalisedViewUntilItCloses();
    void permissionPanelIsReadOnlyUnlessAnAdministratorIsLoggedIn();
    void verAvisosShowsTheAlerts();

private:
    // Shows the window and lets its first activation log this user in.
    void showLoggedIn(const LoggedUser& user);
    void registerCounting(MainCommand command);

    std::unique_ptr<TestContext> m_test;
    std::unique_ptr<CommandWindows> m_windows;
    std::unique_ptr<ClosingRules> m_closing;
    std::unique_ptr<TFormMenu> m_menu;
    // Holds the commands in the order their windows were opened, with repeats kept, so both the
    // count and the sequence can be checked.
    QList<MainCommand> m_opened;
};

void TestTFormMenu::init() {
    m_test = std::make_unique<TestContext>();
    m_windows = std::make_unique<CommandWindows>();
    // Built on the test context's messages and launcher, so the questions asked on closing are
    // answered from the queue and whatever would be started can be read back.
    m_closing = std::make_unique<ClosingRules>(m_test->messages(), m_test->launcher());
    m_opened.clear();
}

// The menu was built with references to the other three objects, so it is destroyed first, and the
// context that supplies the messages and the launcher last.
void TestTFormMenu::cleanup() {
    m_menu.reset();
    m_closing.reset();
    m_windows.reset();
    m_test.reset();
}

// Call this before the main window is built. A command with nothing registered is disabled, and
// its button or key could not be tested.
void TestTFormMenu::registerCounting(MainCommand command) {
    m_windows->add(command, [this, command](AppContext&, const LoggedUser&) {
        m_opened << command;
        auto dialog = std::make_unique<QDialog>();
        // The accept is queued, so it arrives once an event loop runs, after the dialog has been
        // handed over and opened. Called directly it would come too early, and a modal dialog
        // would then wait for a user.
        QMetaObject::invokeMethod(dialog.get(), &QDialog::accept, Qt::QueuedConnection);
        return dialog;
    });
}

void TestTFormMenu::showLoggedIn(const LoggedUser& user) {
    // A window the test has built already is kept, so a test can look at the state before the
    // login and then log in on the same window.
    if (!m_menu)
        m_menu = std::make_unique<TFormMenu>(m_test->context(), *m_windows, *m_closing);
    int prompts = 0;
    // The user is copied into the prompt, but the counter is a local taken by reference, so the
    // prompt must run before this function returns. The checks below make sure that it has run,
    // exactly once.
    m_menu->setLoginPrompt([user, &prompts] {
        ++prompts;
        return std::optional(user);
    });
    m_menu->show();
    m_menu->activateWindow();
    // Showing the window is not enough: the login hangs on its activation, which the window system
    // delivers later.
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    QCoreApplication::processEvents(); // the login runs once the activation is handled
    QCOMPARE(prompts, 1);
    QCOMPARE(m_menu->user().login, user.login);
}

void TestTFormMenu::captionsAndMenuOrder() {
    m_menu = std::make_unique<TFormMenu>(m_test->context(), *m_windows, *m_closing);
    QCOMPARE(m_menu->windowTitle(), QStringLiteral("Menu Inicial"));

    QStringList buttons;
    // The buttons are looked up by object name, so renaming one in the window breaks this list.
    // Passing the name to QVERIFY2 tells which one was not found.
    for (const char* name : {"SpeedButton1", "BtVendas", "BtOrdemServico", "BtRelatorios",
                             "BtFornecedores", "SpeedButton2", "SpeedButton6"}) {
        const auto* button = m_menu->findChild<QToolButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        buttons << button->text();
    }
    QCOMPARE(buttons, utf8List({"&Cadastro Cliente (F2)", "&Vendas (F3)", "Or&dem de Serviço(F4)",
                                "&Relatórios (F5)", "&Fornecedores (F6)", "&Sobre", "&Sair (F7)"}));

    QStringList menus;
    for (const QAction* top : m_menu->menuBar()->actions()) {
        menus << top->text();
        // The menu bar's own captions carry no indent and their entries start with two spaces,
        // which keeps the two levels apart in one flat list.
        collect(top->menu(), QStringLiteral("  "), menus);
    }
    // Captions, order and nesting are compared exactly, with the & that marks the shortcut letter.
    // Nobody is logged in here, so the list covers entries that some levels hide, and "Logoff de:"
    // carries no name yet.
    const QStringList expected = utf8List({
        "&Arquivo",
        "  Logoff de:",
        "  &Sair",
        "Sen&ha de Acesso",
        "  Alterar Senha",
        "Controle de Ac&esso",
        "  Cadastro Usuarios",
        "  Permissão de Acesso",
        "Auxiliar A&dministrativo",
        "  Relatórios &Gerais",
        "  Comis&são Vendedores",
        "  Relatórios de &Produtos",
        "  Relatórios &Vendas",
        "  Relatórios Entradas/Reposições",
        "  Troca e Devoluções",
        "Con&figurações",
        "  Mensagem Rodapé O.S >",
        "    Ordem de Serviço",
        "    Recibo de Entrega",
        "  Impressora Não Fiscal",
        "  Desconto Permtido",
        "  Logo Marca",
        "Ferramen&tas",
        "  Backu-Up",
        "  Checar Atualizações",
        "  Correios Localizador",
        "  Maps Google",
        "  Gera Codigo de Barra",
        "  Emitir Etiquetas",
        "&Empresa",
        "  Cadastro Empresa",
        "  Cadastro de Funcionários",
        "Recibos e &NP",
        "  Recibo",
        "  Nota Promissoria",
        "Contas",
        "  Contas a Pagar",
        "  Contas a Receber",
        "  Fluxo",
        "&Cadastros",
        "  Cadastro Clientes",
        "  Cadastro Fornecedores",
        "  Cadastro de Funcionários",
        "  Cadastro Cate&gorias >",
        "    &Marcas",
        "    M&edidas",
        "    &Categoria",
        "  Cadastro de Função",
        "&Produtos",
        "  Cadastro de Produtos",
        "  Entrada / Reposição",
        "  Gerar Codigo de Barra",
    });
    QCOMPARE(menus, expected);

    const auto* picture = m_menu->findChild<LogoPicture*>(QStringLiteral("Image1"));
    QVERIFY(picture);
    const auto* popup = m_menu->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QVERIFY(popup);
    QCOMPARE(popup->actions().size(), 1);
    QCOMPARE(popup->actions().first()->text(), QStringLiteral("Ver Avisos"));
}

void TestTFormMenu::loginFillsTheWindowState() {
    // The sales window is registered so that the check on BtVendas below tests the level: without
    // a window the button would be disabled for anyone.
    registerCounting(MainCommand::Vendas);
    showLoggedIn(userOfLevel(QStringLiteral("V")));
    QCOMPARE(m_menu->findChild<QAction*>(QStringLiteral("Logoffde1"))->text(),
             QStringLiteral("Logoff de: ANA"));
    QCOMPARE(m_menu->findChild<QLabel*>(QStringLiteral("LabAcesso"))->text(), QStringLiteral("V"));
    QCOMPARE(m_menu->statusText(4), QStringLiteral("Usuário: ANA SOUZA"));
    QVERIFY(!m_menu->findChild<QToolButton*>(QStringLiteral("BtRelatorios"))->isVisible());
    QVERIFY(!m_menu->findChild<QToolButton*>(QStringLiteral("BtOrdemServico"))->isVisible());
    QVERIFY(m_menu->findChild<QToolButton*>(QStringLiteral("BtVendas"))->isEnabled());
    // A menu's own isVisible() tells whether it is popped open. Whether its title shows in the
    // menu bar is held by its menuAction().
    QVERIFY(!m_menu->findChild<QMenu*>(QStringLiteral("Contas1"))->menuAction()->isVisible());
}

void TestTFormMenu::functionKeyOfAHiddenButtonShowsTheMessageAndOpensNothing_data() {
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("key");
    // The key is stored as an int, a type Qt Test can hold in a column without further
    // registration, and is cast back to Qt::Key when it is sent.
    QTest::addColumn<QString>("message");
    // The number of command windows opened. It goes with the message: a refused key shows the text
    // and opens 0, an allowed one has an empty message and opens 1.
    QTest::addColumn<int>("opened");
    QTest::newRow("sales clerk F5") << "V" << int(Qt::Key_F5) << NoPermission << 0;
    QTest::newRow("sales clerk F6") << "V" << int(Qt::Key_F6) << NoPermission << 0;
    QTest::newRow("sales clerk F4") << "V" << int(Qt::Key_F4) << NoPermission << 0;
    QTest::newRow("service-order clerk F5") << "O" << int(Qt::Key_F5) << NoPermission << 0;
    QTest::newRow("administrator F5 opens the reports") << "S" << int(Qt::Key_F5) << "" << 1;
    QTest::newRow("service-order clerk F4 opens the order") << "O" << int(Qt::Key_F4) << "" << 1;
}

void TestTFormMenu::functionKeyOfAHiddenButtonShowsTheMessageAndOpensNothing() {
    QFETCH(QString, level);
    QFETCH(int, key);
    QFETCH(QString, message);
    QFETCH(int, opened);

    // The windows behind F4, F5 and F6 are all registered, so a refusal comes from the user's
    // level and not from a command without a window.
    registerCounting(MainCommand::RelatoriosGerais);
    registerCounting(MainCommand::Fornecedores);
    registerCounting(MainCommand::OrdemServico);
    showLoggedIn(userOfLevel(level));
    if (!message.isEmpty())
        m_test->messages().expect(message);

    // The key works whatever control has the focus.
    auto* focus = m_menu->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key(key));
    // Shows that the refusal was actually given; a key that was silently ignored would leave the
    // message in the queue.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    QCOMPARE(m_opened.size(), opened);
}

void TestTFormMenu::statusBarPanels() {
    m_menu = std::make_unique<TFormMenu>(m_test->context(), *m_windows, *m_closing);
    // Read before the login, so the version text does not depend on a user.
    QCOMPARE(m_menu->statusText(3), QStringLiteral("Versão 2021 - 1.0.0.1"));
    showLoggedIn(userOfLevel(QStringLiteral("S")));
    // The time and the date are compared with fixed texts, which works because the test context
    // does not follow the real clock.
    QCOMPARE(m_menu->statusText(0), QStringLiteral("10:30:00"));
    QCOMPARE(m_menu->statusText(1), QStringLiteral("sexta-feira, 18 de dezembro de 2026"));
    QCOMPARE(m_menu->statusText(2), QString());
    QCOMPARE(m_menu->statusText(4), QStringLiteral("Usuário: ANA SOUZA"));
}

void TestTFormMenu::commandsWithoutAWindowAreDisabled() {
    // Fluxo is the one command given a window. The administrator's level would allow the others
    // too, so what is disabled below is disabled for lack of a window.
    registerCounting(MainCommand::Fluxo);
    showLoggedIn(userOfLevel(QStringLiteral("S")));
    auto* flow = m_menu->findChild<QAction*>(QStringLiteral("Fluxo1"));
    auto* payables = m_menu->findChild<QAction*>(QStringLiteral("ContasaPagar1"));
    QVERIFY(flow->isEnabled());
    QVERIFY(!payables->isEnabled());
    QVERIFY(!m_menu->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->isEnabled());
    // Commands of the main window itself need no window.
    QVERIFY(m_menu->findChild<QAction*>(QStringLiteral("BackuUp1"))->isEnabled());
    QVERIFY(m_menu->findChild<QAction*>(QStringLiteral("LogoMarca1"))->isEnabled());
    flow->trigger();
    // The second trigger shows that the command can be used again after its window has closed;
    // m_opened therefore holds it twice.
    flow->trigger();
    QCOMPARE(m_opened, (QList<MainCommand>{MainCommand::Fluxo, MainCommand::Fluxo}));

    // The footer opens the maker's page.
    m_test->settings().setValue(Settings::MakerSite, QStringLiteral("www.exemplo.com.br"));
    QTest::mouseClick(m_menu->findChild<QPushButton*>(QStringLiteral("LabContato")),
                      Qt::LeftButton);
    QCOMPARE(m_test->urls().opened(),
             QList<QUrl>{QUrl(QStringLiteral("http://www.exemplo.com.br"))});
}

void TestTFormMenu::unreadableLogoKeepsTheBuiltInPicture() {
    const QString path = QDir(m_test->folder()).filePath(QStringLiteral("logo.png"));
    QFile notAPicture(path);
    QVERIFY(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("texto, não imagem");
    notAPicture.close();
    // The path is stored before the window exists. The file is there and has a picture's
    // extension, so it is its content that makes the loading fail.
    m_test->db().insertRow(QStringLiteral("logo"), {{QStringLiteral("LogoCaminho"), path}});

    m_menu = std::make_unique<TFormMenu>(m_test->context(), *m_windows, *m_closing);
    const auto* picture = m_menu->findChild<LogoPicture*>(QStringLiteral("Image1"));
    // The cache key identifies a pixmap's content. The same key after the login means that the
    // built-in picture was not replaced, not even by an empty one.
    const qint64 builtIn = picture->pixmap().cacheKey();
    QImageReader reader(path);
    // The read has to be tried here, as errorString() is filled by the failure. Taking the text
    // from a reader of its own keeps the test independent of how the installed Qt words the error.
    QVERIFY(reader.read().isNull());
    // Queued between building the window and logging in: the logo is loaded during the login, and
    // building the window must not raise a message.
    m_test->messages().expect(QStringLiteral("Não foi possível carregar a imagem \"%1\":\n%2")
                                  .arg(QDir::toNativeSeparators(path), reader.errorString()),
                              QStringLiteral("Erro"), Messages::Icon::Error);
    showLoggedIn(userOfLevel(QStringLiteral("S")));
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    QCOMPARE(picture->pixmap().cacheKey(), builtIn);
    QVERIFY(m_menu->isVisible());
}

void TestTFormMenu::clerkAnsweringNoStays() {
    showLoggedIn(userOfLevel(QStringLiteral("V")));
    QSignalSpy ended(m_menu.get(), &TFormMenu::endRequested);
    m_test->messages().expect(QStringLiteral("Deseja realmente sair do Programa?"),
                              Messages::Button::No);
    // The first attempt uses the F7 key and the second the button, so both ways out have to ask
    // the same question.
    QTest::keyClick(m_menu.get(), Qt::Key_F7);
    QVERIFY(m_test->messages().done());
    QVERIFY(m_menu->isVisible());
    QCOMPARE(ended.count(), 0);

    m_test->messages().expect(QStringLiteral("Deseja realmente sair do Programa?"),
                              Messages::Button::Yes);
    m_menu->findChild<QToolButton*>(QStringLiteral("SpeedButton6"))->click();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!m_menu->isVisible());
    // Even after the Yes nothing was started: this clerk was asked about leaving, not about a
    // backup.
    QVERIFY(m_test->launcher().started().isEmpty());
}

void TestTFormMenu::backupFromTheMenuEndsTheProgram() {
    showLoggedIn(userOfLevel(QStringLiteral("S")));
    QSignalSpy ended(m_menu.get(), &TFormMenu::endRequested);
    // The answer No declines the backup but not the closing: the window still goes and
    // endRequested is still sent once.
    m_test->messages().expect(QStringLiteral("Deseja Fazer Backup da Base de Dados?"),
                              Messages::Button::No);
    m_menu->findChild<QAction*>(QStringLiteral("BackuUp1"))->trigger();
    QVERIFY(m_test->messages().done());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!m_menu->isVisible());
    // finish() is called by hand because the test has no main program to do it after endRequested.
    // The launcher is checked after this call, so a backup put off until the end would show as
    // well.
    m_closing->finish();
    QVERIFY(m_test->launcher().started().isEmpty());
}

void TestTFormMenu::permissionPanelShowsThePersonalisedViewUntilItCloses() {
    showLoggedIn(userOfLevel(QStringLiteral("S")));
    auto* picture = m_menu->findChild<LogoPicture*>(QStringLiteral("Image1"));
    auto* panel = m_menu->findChild<PermissionPanel*>(QStringLiteral("Pan_premissao"));
    auto* reports = m_menu->findChild<QToolButton*>(QStringLiteral("BtRelatorios"));
    QVERIFY(panel && reports->isVisible());

    m_menu->findChild<QAction*>(QStringLiteral("PermissaodeAcesso1"))->trigger();
    QVERIFY(panel->isVisible());
    QVERIFY(!picture->isVisible());

    // The test emits the panel's signals itself, so this covers the window's side of the exchange.
    // Turning flag 01 off hides the reports button although the logged-in level is the
    // administrator's.
    Q_EMIT panel->applyRequested({{QStringLiteral("01"), false}});
    QVERIFY(!reports->isVisible());
    Q_EMIT panel->closeRequested();
    QVERIFY(picture->isVisible());
    QVERIFY(reports->isVisible()); // the administrator's own level again
}

void TestTFormMenu::permissionPanelIsReadOnlyUnlessAnAdministratorIsLoggedIn() {
    // Flags never saved: a personalised user sees "Controle de Ac&esso" and the panel.
    showLoggedIn(userOfLevel(QStringLiteral("P")));
    auto* panel = m_menu->findChild<PermissionPanel*>(QStringLiteral("Pan_premissao"));
    auto* save = panel->findChild<QPushButton*>(QStringLiteral("BtSalvarTestar"));
    auto* open = m_menu->findChild<QAction*>(QStringLiteral("PermissaodeAcesso1"));
    QVERIFY(open->isVisible());
    // Opening is allowed at this level but changing is not, so the panel has to come up with its
    // save button and its flags disabled.
    open->trigger();
    QVERIFY(panel->isVisible());
    QVERIFY(!save->isEnabled());
    QVERIFY(!panel->findChild<QCheckBox*>(QStringLiteral("Flag04"))->isEnabled());
    // The panel is closed before the user changes, so the next trigger opens it anew for the new
    // login.
    panel->findChild<QPushButton*>(QStringLiteral("BtSair"))->click();

    // The login prompt runs on the first activation, which is over by now, so the second user is
    // applied directly. The same panel then has to become editable, so its state cannot be fixed
    // when it is created.
    m_menu->applyLogin(userOfLevel(QStringLiteral("S")));
    open->trigger();
    QVERIFY(save->isEnabled());
    QVERIFY(panel->findChild<QCheckBox*>(QStringLiteral("Flag04"))->isEnabled());
}

void TestTFormMenu::verAvisosShowsTheAlerts() {
    showLoggedIn(userOfLevel(QStringLiteral("V")));
    auto* alerts = m_menu->findChild<AlertsPanel*>();
    QVERIFY(alerts);
    QVERIFY(!alerts->isVisible()); // nothing due at login
    // The action is triggered without opening the popup, which would wait for a choice. It has to
    // show the panel even though there is nothing due.
    m_menu->findChild<QMenu*>(QStringLiteral("PopupMenu1"))->actions().first()->trigger();
    QVERIFY(alerts->isVisible());
}

QTEST_MAIN(TestTFormMenu)
#include "tst_tformmenu.moc"
