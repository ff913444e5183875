#pragma once

#include <QDialog>

#include "shell/core/loggeduser.h"

#include <optional>

class LoginNameBox;
class Messages;
class QLineEdit;
class QPushButton;
class UserAccounts;

// The login dialog "Login do Sistema". The main window creates it once and runs it at its
// first activation and at every log-off. It cannot be dismissed but by a successful login or
// by "Cancelar", which ends the program.
class TFLogin : public QDialog {
    Q_OBJECT

public:
    TFLogin(UserAccounts& accounts, Messages& messages, QWidget* parent = nullptr);

    // Prepares and shows the dialog modally: the user of the successful login, or nullopt when
    // "Cancelar" was pressed (the caller ends the program).
    std::optional<LoggedUser> run();
    // What each showing does first: the table password, no user, empty boxes, the focus in
    // "Usuário :".
    void prepare();
    const std::optional<LoggedUser>& user() const { return m_user; }

    // Esc and the window manager's close are refused until a login succeeded.
    void reject() override;

private:
    void confirm();
    void cancel();
    void fillLogins();

    UserAccounts& m_accounts;
    Messages& m_messages;
    LoginNameBox* m_name;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::optional<LoggedUser> m_user;
    bool m_loginsFilled = false;
};
