#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include "registries/core/employees.h"

class Database;
class Messages;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TableModel;

// "Cadastro Funcionários": the employee registry. The table is opened when the window is
// created and closed when it closes; the rules are the registry's. Enter moves to the next field.
class TFormFuncionario : public QDialog {
    Q_OBJECT

public:
    TFormFuncionario(Database& db, Messages& messages, QWidget* parent = nullptr);
    ~TFormFuncionario() override;

    Employees& employees() { return m_employees; }
    void done(int result) override;

private:
    struct TextBox {
        QLineEdit* box;
        QString field;
        QString mask; // the field's stored edit mask, empty for none
    };

    QLineEdit* textBox(const QString& name, const QString& field);
    QLineEdit* numberBox(const QString& name, const QString& field);
    // Enter leaves a number box only with a number the row took.
    bool mayLeave(QWidget* field);
    void showRow();
    void updateButtons();
    void edit(const QString& field, const QVariant& value);
    // A number box's typed text, when it changed since the row was shown.
    QHash<QString, QString> typedNumbers() const;
    bool commitNumber(QLineEdit* box, bool showRefusal);
    void addNew();
    void save();
    void cancel();
    void remove();
    void move(void (Cursor::*step)());

    Messages& m_messages;
    Employees m_employees;
    QStringList m_roles;
    QList<TextBox> m_texts;
    QHash<QLineEdit*, QString> m_numbers;
    QPushButton* m_new = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_exit = nullptr;
    QList<QToolButton*> m_navigator;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_role = nullptr;
    QComboBox* m_state = nullptr;
    QCheckBox* m_commissioned = nullptr;
    QLineEdit* m_commission = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
};
