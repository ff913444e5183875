#pragma once

#include <QDialog>
#include <QList>

#include "registries/core/roles.h"

class Database;
class Messages;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class TableModel;

// "Cadastro Função": the role list. The table is opened when the window is created and closed
// when it closes; the rules are the list's.
class TFormFuncao : public QDialog {
    Q_OBJECT

public:
    TFormFuncao(Database& db, Messages& messages, QWidget* parent = nullptr);
    ~TFormFuncao() override;

    Roles& roles() { return m_roles; }
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add();
    void startRename();
    void remove();
    void updateState();
    void navigate(void (Cursor::*step)());

    Messages& m_messages;
    Roles m_roles;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_rename = nullptr;
    QStackedWidget* m_nameStack = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_edit = nullptr;
    QList<QToolButton*> m_moves;
    QToolButton* m_post = nullptr;
    QToolButton* m_cancel = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
};
