#pragma once

#include <QList>
#include <QMainWindow>
#include <QTimer>

#include "shell/core/accesscontrol.h"
#include "shell/core/loggeduser.h"
#include "shell/core/maincommands.h"

#include <functional>
#include <memory>
#include <optional>

class AlertsPanel;
class ClosingRules;
class CommandWindows;
class LogoPanel;
class LogoPicture;
class LogoSettings;
class PermissionFlags;
class PermissionPanel;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
struct AppContext;

// "Menu Inicial", the hub of the program: the button bar, the main menu and the function keys
// open every other window, modally and fresh each time; the access level of the logged-in user
// decides which of them are shown and enabled. The window keeps the user, the permission flags
// and the logo for its whole life.
class TFormMenu : public QMainWindow {
    Q_OBJECT

public:
    // Shows the login dialog; nullopt when the operator cancels it (the program ends).
    using LoginPrompt = std::function<std::optional<LoggedUser>()>;

    TFormMenu(AppContext& context, const CommandWindows& windows, ClosingRules& closing,
              QWidget* parent = nullptr);
    ~TFormMenu() override;

    void setLoginPrompt(LoginPrompt prompt) { m_loginPrompt = std::move(prompt); }

    // The login dialog, then the user's level, alerts and status bar. False when cancelled.
    bool login();
    // Takes over a successful login.
    void applyLogin(const LoggedUser& user);

    // Runs a command as its button or menu entry does.
    void runCommand(MainCommand command);
    // A function key, whatever control has the focus.
    void keyPressedAnywhere(int key);

    const LoggedUser& user() const { return m_user; }
    const ControlStates& controlStates() const { return m_states; }
    QString statusText(int panel) const;

Q_SIGNALS:
    // The window became active for the first time: the splash can go.
    void firstActivated();
    // The program ends (closing, the backup hand-over or a cancelled login).
    void endRequested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Binding {
        std::optional<MainControl> control;
        std::optional<MainCommand> command;
        QAction* action = nullptr;
        QAbstractButton* button = nullptr;
    };

    QWidget* buildButtonBar();
    void buildMenu(QMenu* parent, const MainMenuEntry& entry);
    QWidget* buildClientArea();
    QWidget* buildFooter();
    void buildStatusBar();
    void installKeys();

    void firstActivation();
    void refreshClock();
    void applyLevel();
    void applyPermissions(const QVariantMap& flags);
    void refreshControls();
    void perform(MainCommand command);
    void openWindow(MainCommand command);
    void showPermissionPanel();
    void hidePermissionPanel();
    void endProgram();
    void loadLogoPicture(const QString& path);

    AppContext& m_context;
    const CommandWindows& m_windows;
    ClosingRules& m_closing;
    LoginPrompt m_loginPrompt;

    LoggedUser m_user;
    ControlStates m_states{};
    std::unique_ptr<PermissionFlags> m_flags;
    std::unique_ptr<LogoSettings> m_logo;

    QList<Binding> m_bindings;
    QAction* m_logoff = nullptr;
    QLabel* m_labAcesso = nullptr;
    LogoPicture* m_picture = nullptr;
    LogoPanel* m_logoPanel = nullptr;
    PermissionPanel* m_permissionPanel = nullptr;
    AlertsPanel* m_alertsPanel = nullptr;
    QMenu* m_pictureMenu = nullptr;
    QList<QLabel*> m_panels;
    QTimer m_clock;
    bool m_activated = false;
    bool m_ended = false;
};
