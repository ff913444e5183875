/*
 * Builds the main window from the tables in MainCommands and carries out the commands its menus,
 * buttons and keys give. Every control that depends on access rights is kept in m_bindings; a
 * login or a change of permissions recomputes m_states, and refreshControls() brings the controls
 * in line with it. A command passes a refusal check in runCommand() or keyPressedAnywhere() before
 * perform() acts on it or opens its dialog. The first activation starts the login, and every way
 * out of the program ends in endProgram().
 */
#include "shell/ui/tformmenu.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/messages.h"
#include "common/settings.h"
#include "data/databaseerror.h"
#include "platform/urlopener.h"
#include "shell/core/appcontext.h"
#include "shell/core/closingrules.h"
#include "shell/core/logosettings.h"
#include "shell/core/permissionflags.h"
#include "shell/core/statusbartexts.h"
#include "shell/ui/alertspanel.h"
#include "shell/ui/builtinpictures.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/logopanel.h"
#include "shell/ui/logopicture.h"
#include "shell/ui/permissionpanel.h"

namespace {

const QString ErrorTitle = QStringLiteral("Erro");

// The same icon for the same command wherever it shows; the desktop theme first.
QIcon iconFor(MainCommand command, const QStyle* style) {
    struct Choice {
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    // The starting values are never used: each case sets its own pair and the default returns an
    // empty icon.
    Choice choice{nullptr, QStyle::SP_CustomBase};
    switch (command) {
    case MainCommand::Clientes:
        choice = {"system-users", QStyle::SP_DirHomeIcon};
        break;
    case MainCommand::Vendas:
        choice = {"accessories-calculator", QStyle::SP_DialogApplyButton};
        break;
    case MainCommand::OrdemServico:
        choice = {"document-properties", QStyle::SP_FileDialogDetailedView};
        break;
    case MainCommand::RelatoriosGerais:
        choice = {"x-office-document", QStyle::SP_FileIcon};
        break;
    case MainCommand::Fornecedores:
        choice = {"package-x-generic", QStyle::SP_DirOpenIcon};
        break;
    case MainCommand::Sobre:
        choice = {"help-about", QStyle::SP_MessageBoxInformation};
        break;
    case MainCommand::Sair:
        choice = {"application-exit", QStyle::SP_DialogCloseButton};
        break;
    default:
        return {};
    }
    // The standard icon is used when the desktop theme has none of that name.
    return QIcon::fromTheme(QString::fromLatin1(choice.theme),
                            style->standardIcon(choice.fallback));
}

} // namespace

TFormMenu::TFormMenu(AppContext& context, const CommandWindows& windows, ClosingRules& closing,
                     QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_windows(windows)
    , m_closing(closing)
    , m_flags(std::make_unique<PermissionFlags>(context.db))
    , m_logo(std::make_unique<LogoSettings>(context.db)) {
    setObjectName(QStringLiteral("FormMenu"));
    setWindowTitle(QStringLiteral("Menu Inicial"));

    // The menus come first and fill m_bindings and m_logoff; the button bar then adds its own
    // bindings. refreshControls() at the end of the constructor needs them all.
    for (const MainMenuEntry& menu : MainCommands::menus())
        buildMenu(nullptr, menu);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildButtonBar());
    auto* rule = new QFrame(central);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    layout->addWidget(buildClientArea(), 1);
    layout->addWidget(buildFooter());
    setCentralWidget(central);
    buildStatusBar();
    installKeys();

    // Never shown: it holds the access level of the current user, which applyLogin() writes and
    // closeEvent() reads.
    m_labAcesso = new QLabel(this);
    m_labAcesso->setObjectName(QStringLiteral("LabAcesso"));
    m_labAcesso->hide();

    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &TFormMenu::refreshClock);
    m_clock.start();

    refreshControls();
    resize(1024, 720);
}

// The panels work on the flags and the logo row: they go before them.
TFormMenu::~TFormMenu() {
    // takeCentralWidget() hands the widget to the caller, so it is deleted here. Left to the base
    // class, the panels would be destroyed after the members they refer to.
    delete takeCentralWidget();
}

QWidget* TFormMenu::buildButtonBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelBotoes"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    for (const MainButton& item : MainCommands::buttons()) {
        auto* button = new QToolButton(bar);
        button->setObjectName(item.objectName);
        button->setText(item.caption);
        button->setIcon(iconFor(item.command, style()));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setMinimumWidth(118);
        button->setAutoRaise(true);
        const MainCommand command = item.command;
        connect(button, &QToolButton::clicked, this, [this, command] { runCommand(command); });
        row->addWidget(button);
        // A binding has either an action or a button, and the other pointer is null;
        // refreshControls() relies on that.
        m_bindings.append({item.control, item.command, nullptr, button});
    }
    row->addStretch();
    return bar;
}

void TFormMenu::buildMenu(QMenu* parent, const MainMenuEntry& entry) {
    // Recursive: a menu adds its children to itself, and a command becomes an action of its
    // parent. A top-level entry must therefore be a menu, since a command there would have no
    // parent to go into.
    if (entry.isMenu()) {
        QMenu* menu = parent ? parent->addMenu(entry.caption) : menuBar()->addMenu(entry.caption);
        menu->setObjectName(entry.objectName);
        menu->menuAction()->setObjectName(entry.objectName + QStringLiteral("Action"));
        for (const MainMenuEntry& child : entry.entries)
            buildMenu(menu, child);
        // A menu runs no command, so its state is worked out from its control alone.
        m_bindings.append({entry.control, std::nullopt, menu->menuAction(), nullptr});
        return;
    }
    QAction* action = parent->addAction(entry.caption);
    action->setObjectName(entry.objectName);
    action->setIcon(iconFor(*entry.command, style()));
    // Copied so that the slot holds the command itself and not a reference to the table entry.
    const MainCommand command = *entry.command;
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    m_bindings.append({entry.control, entry.command, action, nullptr});
    // applyLogin() writes the user's name into this entry through m_logoff, so the menus must
    // contain one Logoff command.
    if (command == MainCommand::Logoff)
        m_logoff = action;
}

QWidget* TFormMenu::buildClientArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("PanelCliente"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(12, 12, 12, 12);

    m_picture = new LogoPicture(area);
    m_picture->setPixmap(BuiltInPictures::logo(QSize(560, 340), devicePixelRatioF()));
    m_pictureMenu = new QMenu(this);
    m_pictureMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // These entries are not added to m_bindings, so refreshControls() leaves them as they are; the
    // check in runCommand() still applies to them.
    for (const MainMenuEntry& entry : MainCommands::logoMenu()) {
        QAction* action = m_pictureMenu->addAction(entry.caption);
        action->setObjectName(entry.objectName);
        const MainCommand command = *entry.command;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    }
    connect(m_picture, &LogoPicture::menuRequested, this,
            [this](const QPoint& at) { m_pictureMenu->popup(at); });

    m_permissionPanel = new PermissionPanel(*m_flags, m_context.messages, area);
    m_permissionPanel->hide();
    connect(m_permissionPanel, &PermissionPanel::applyRequested, this,
            &TFormMenu::applyPermissions);
    connect(m_permissionPanel, &PermissionPanel::closeRequested, this,
            &TFormMenu::hidePermissionPanel);

    m_logoPanel = new LogoPanel(*m_logo, m_context.messages, area);
    connect(m_logoPanel, &LogoPanel::pictureChosen, this, &TFormMenu::loadLogoPicture);

    m_alertsPanel = new AlertsPanel(m_context.db, m_context.clock, m_context.messages, area);
    m_alertsPanel->hide();

    // All four share one grid cell and lie on top of each other. Which one is seen depends on
    // hiding and on the order set by raise(), not on the layout.
    grid->addWidget(m_picture, 0, 0);
    grid->addWidget(m_permissionPanel, 0, 0);
    grid->addWidget(m_logoPanel, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(m_alertsPanel, 0, 0);
    return area;
}

QWidget* TFormMenu::buildFooter() {
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("PanelRodape"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(8, 2, 8, 2);
    const QString contact = m_context.settings.text(Settings::MakerContactLine);
    const QString site = m_context.settings.text(Settings::MakerSite);
    // One link shows the contact line, or the site when there is none. A click opens the site in
    // both cases, read again from the settings at that moment.
    auto* link = new QPushButton(contact.isEmpty() ? site : contact, footer);
    link->setObjectName(QStringLiteral("LabContato"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(site);
    link->setFocusPolicy(Qt::NoFocus);
    link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; "
                                       "text-decoration: underline; padding: 2px; }"));
    connect(link, &QPushButton::clicked, this,
            [this] { m_context.urls.openWebPage(m_context.settings.text(Settings::MakerSite)); });
    row->addStretch();
    row->addWidget(link);
    return footer;
}

void TFormMenu::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // The minimum widths in panel order. The empty panel takes the stretch, so it absorbs the
    // spare width and pushes those after it to the right.
    const int widths[StatusBarTexts::PanelCount] = {80, 280, 0, 170, 240};
    for (int panel = 0; panel < StatusBarTexts::PanelCount; ++panel) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setMinimumWidth(widths[panel]);
        label->setContentsMargins(4, 0, 4, 0);
        bar->addWidget(label, panel == StatusBarTexts::EmptyPanel ? 1 : 0);
        m_panels.append(label);
    }
    m_panels[StatusBarTexts::VersionPanel]->setText(StatusBarTexts::version());
}

void TFormMenu::installKeys() {
    for (const MainButton& item : MainCommands::buttons()) {
        // A key of 0 marks a button without a shortcut.
        if (item.key == 0)
            continue;
        auto* shortcut = new QShortcut(QKeySequence(item.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        const int key = item.key;
        // Goes to keyPressedAnywhere() and not to runCommand(), because a key has its own refusal
        // check.
        connect(shortcut, &QShortcut::activated, this, [this, key] { keyPressedAnywhere(key); });
    }
}

QString TFormMenu::statusText(int panel) const {
    // value() gives a null pointer for a number out of range, which becomes an empty text.
    return m_panels.value(panel) ? m_panels.value(panel)->text() : QString();
}

bool TFormMenu::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // The time is also refreshed every second by m_clock; the date is set here, at each
        // activation.
        refreshClock();
        m_panels[StatusBarTexts::DatePanel]->setText(StatusBarTexts::date(m_context.clock.today()));
        if (!m_activated) {
            // Set before the signal and the timer, so that an activation arriving meanwhile, such
            // as the one after the login closes, does not start a second login.
            m_activated = true;
            Q_EMIT firstActivated();
            // The login is modal: it runs after the activation has been handled.
            QTimer::singleShot(0, this, &TFormMenu::firstActivation);
        }
    }
    return QMainWindow::event(event);
}

void TFormMenu::firstActivation() {
    // Without a login the program is already ending, so no picture is loaded.
    if (!login())
        return;
    const QString path = m_logo->path();
    if (!path.isEmpty())
        loadLogoPicture(path);
}

void TFormMenu::refreshClock() {
    m_panels[StatusBarTexts::TimePanel]->setText(StatusBarTexts::time(m_context.clock.time()));
}

bool TFormMenu::login() {
    // A prompt that is not set counts as a cancelled login. Since log-off comes here too,
    // cancelling then also ends the program.
    const std::optional<LoggedUser> user = m_loginPrompt ? m_loginPrompt() : std::nullopt;
    if (!user) {
        m_closing.endWithoutBackup();
        endProgram();
        return false;
    }
    applyLogin(*user);
    return true;
}

void TFormMenu::applyLogin(const LoggedUser& user) {
    // The user and the session level are stored first, because applyLevel() at the end reads the
    // level from m_user and the permission values from m_flags.
    m_user = user;
    m_flags->setSessionLevel(user.level);
    m_labAcesso->setText(user.level);
    const QString caption = MainCommands::logoffCaption(user.login);
    m_logoff->setText(caption);
    m_logoff->setToolTip(caption);
    m_logoff->setStatusTip(caption);
    m_panels[StatusBarTexts::UserPanel]->setText(StatusBarTexts::user(user.name));
    m_alertsPanel->showAfterLogin();
    applyLevel();
}

void TFormMenu::applyLevel() {
    try {
        // Reads the flags from m_flags again on each call, which is how hidePermissionPanel() gets
        // back to the user's own rights.
        applyAccessLevel(m_user.level, m_flags->values(), m_states);
    } catch (const DatabaseError& e) {
        m_context.messages.error(e.message(), ErrorTitle);
    }
    refreshControls();
}

void TFormMenu::applyPermissions(const QVariantMap& flags) {
    // Uses the fixed level "P" and not that of the logged-in user, so the main window shows what
    // the given flags do to that level. This lasts until the panel closes and applyLevel() runs.
    applyAccessLevel(QStringLiteral("P"), flags, m_states);
    refreshControls();
}

void TFormMenu::refreshControls() {
    for (const Binding& binding : m_bindings) {
        // The test of binding.command comes first, as a menu has none to look up. A command
        // without a registered window, such as Logoff, gives false here, and shownState() weighs
        // that together with the command.
        const bool windowExists = binding.command && m_windows.has(*binding.command);
        const ControlState shown =
            MainCommands::shownState(binding.control, binding.command, m_states, windowExists);
        if (binding.action) {
            binding.action->setVisible(shown.visible);
            binding.action->setEnabled(shown.enabled);
        } else {
            binding.button->setVisible(shown.visible);
            binding.button->setEnabled(shown.enabled);
        }
    }
}

void TFormMenu::runCommand(MainCommand command) {
    QString refusal;
    try {
        // An empty refusal means the command may run. When the check itself fails with a database
        // error the command is not run either.
        refusal = MainCommands::commandRefusal(command, m_states, m_context.db);
    } catch (const DatabaseError& e) {
        m_context.messages.error(e.message(), ErrorTitle);
        return;
    }
    if (!refusal.isEmpty()) {
        m_context.messages.inform(refusal);
        return;
    }
    perform(command);
}

void TFormMenu::keyPressedAnywhere(int key) {
    // A key that belongs to no command is ignored silently.
    const std::optional<MainCommand> command = MainCommands::commandForKey(key);
    if (!command)
        return;
    QString refusal;
    try {
        refusal = MainCommands::keyRefusal(key, m_states, m_context.db);
    } catch (const DatabaseError& e) {
        m_context.messages.error(e.message(), ErrorTitle);
        return;
    }
    if (!refusal.isEmpty()) {
        m_context.messages.inform(refusal);
        return;
    }
    // The check for the key has been made, so this skips runCommand() and its own check.
    perform(*command);
}

void TFormMenu::perform(MainCommand command) {
    switch (command) {
    case MainCommand::Sair:
        // Goes through closeEvent(), where the closing rules can still refuse.
        close();
        break;
    case MainCommand::Logoff:
        // The result can be ignored, because login() itself ends the program when it is cancelled.
        login();
        break;
    case MainCommand::PermissaoAcesso:
        showPermissionPanel();
        break;
    case MainCommand::LogoMarca:
        m_logoPanel->open();
        break;
    case MainCommand::Backup:
        // The request is noted before the program is told to end. This path does not pass through
        // closeEvent(), so closeRequested() is not asked.
        m_closing.backupRequested();
        endProgram();
        break;
    case MainCommand::ChecarAtualizacoes:
        m_closing.startUpdater();
        break;
    case MainCommand::VerAvisos:
        m_alertsPanel->showOnRequest();
        break;
    default:
        // Every command without a case of its own is taken to be one that opens a dialog.
        openWindow(command);
        break;
    }
}

void TFormMenu::openWindow(MainCommand command) {
    try {
        std::unique_ptr<QDialog> window = m_windows.create(command, m_context, m_user);
        if (!window)
            return;
        // setParent() resets the window flags to those it is given, so the dialog's own are passed
        // on, which keeps the about box frameless. Qt::Dialog keeps it a separate window instead
        // of a child drawn inside this one.
        window->setParent(this, window->windowFlags() | Qt::Dialog);
        window->setWindowModality(Qt::ApplicationModal);
        // Blocks until the dialog closes; unique_ptr then frees it, which also removes it from
        // this window's children.
        window->exec();
        // The program's end leaves the loop with the window still shown: it goes before it is
        // freed, so that leaving its focused field runs the handlers on a whole window.
        window->hide();
    } catch (const DatabaseError& e) {
        m_context.messages.error(e.message(), ErrorTitle);
    }
}

void TFormMenu::showPermissionPanel() {
    m_picture->hide();
    m_permissionPanel->show();
    // The last one raised lies on top: the alerts above the logo panel, and that above the
    // permissions.
    m_permissionPanel->raise();
    m_logoPanel->raise();
    m_alertsPanel->raise();
}

void TFormMenu::hidePermissionPanel() {
    m_permissionPanel->hide();
    m_picture->show();
    // Undoes what applyPermissions() showed while the panel was open.
    applyLevel();
}

void TFormMenu::endProgram() {
    // Several paths can lead here for one exit, for instance a cancelled login followed by a
    // close. The flag makes endRequested() go out once, while hiding again does no harm.
    if (!m_ended) {
        m_ended = true;
        m_clock.stop();
        Q_EMIT endRequested();
    }
    hide();
}

void TFormMenu::closeEvent(QCloseEvent* event) {
    // Before the first login the label is empty, so the closing rules must accept an empty level.
    if (!m_closing.closeRequested(m_labAcesso->text())) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

void TFormMenu::loadLogoPicture(const QString& path) {
    QImageReader reader(path);
    // Turns the picture as its stored orientation says, which matters for photographs taken with
    // the camera held upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        // Both values go in with one arg() call, so a "%2" inside the path is not taken for the
        // place of the error text. The picture shown before stays.
        m_context.messages.error(QStringLiteral("Não foi possível carregar a imagem \"%1\":\n%2")
                                     .arg(QDir::toNativeSeparators(path), reader.errorString()),
                                 ErrorTitle);
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
}
