#pragma once

#include <QDialog>

class Messages;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RecordForm;
class UserRegistry;

// "Cadastro de Usuários...": the user registry. The table is opened when the window is shown
// and closed when it closes; the rules are the registry's. What the session may not change
// (a level, unless an administrator is logged in; an administrator's row) shows disabled.
class TFUsuarios : public QDialog {
    Q_OBJECT

public:
    TFUsuarios(UserRegistry& registry, Messages& messages, QWidget* parent = nullptr);

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bindFields();
    // What the session may change of the row shown; the password is never shown.
    void showRights();
    // Shows a refusal of the registry and puts the focus in "Login:", which every refusal is
    // about; false when there is none.
    bool refused(const QString& refusal);
    void addNew();
    bool save();
    void remove();
    void move(bool forward);

    UserRegistry& m_registry;
    Messages& m_messages;
    RecordForm* m_form = nullptr;
    QPushButton* m_new;
    QPushButton* m_save;
    QPushButton* m_delete;
    QToolButton* m_prior;
    QToolButton* m_next;
    QPushButton* m_exit;
    QLineEdit* m_id;
    QLineEdit* m_included;
    QLineEdit* m_changed;
    QLineEdit* m_name;
    QLineEdit* m_login;
    QLineEdit* m_password;
    QGroupBox* m_levelGroup;
    QButtonGroup* m_levels;
    QGroupBox* m_statusGroup;
    QCheckBox* m_blocked;
    QLabel* m_defaultAdministrator;
};
