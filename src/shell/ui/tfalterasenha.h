#pragma once

#include <QDialog>

class Messages;
class QLineEdit;
class QPushButton;
class UserAccounts;

// "Alteração de Senha": changes the password of the logged-in user.
class TFAlteraSenha : public QDialog {
    Q_OBJECT

public:
    TFAlteraSenha(UserAccounts& accounts, Messages& messages, const QString& login,
                  QWidget* parent = nullptr);

    // Closing, by "&Cancelar" or after a change, empties the three boxes.
    void done(int result) override;

private:
    void confirm();

    UserAccounts& m_accounts;
    Messages& m_messages;
    QString m_login;
    QLineEdit* m_current;
    QLineEdit* m_fresh;
    QLineEdit* m_repeated;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
