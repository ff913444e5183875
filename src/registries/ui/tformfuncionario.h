#pragma once

#include <QDialog>
#include <QList>

#include "registries/core/employees.h"

#include <functional>

class Database;
class Messages;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class RecordForm;
class TableModel;

// "Cadastro Funcionários": the employee registry. The table is opened when the window is
// created and closed when it closes; the rules are the registry's. Enter moves to the next field.
class TFormFuncionario : public QDialog {
    Q_OBJECT

public:
    TFormFuncionario(Database& db, Messages& messages, QWidget* parent = nullptr);
    ~TFormFuncionario() override;

    Employees& employees() { return m_employees; }
    void reject() override;
    void done(int result) override;

private:
    QLineEdit* textBox(const QString& name, const QString& field);
    QLineEdit* numberBox(const QString& name, const QString& field);
    void addNew();
    bool save();
    void run(const std::function<void()>& command);

    Messages& m_messages;
    Employees m_employees;
    RecordForm* m_form = nullptr;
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
