#pragma once

#include <QDialog>

#include "registries/core/roles.h"

#include <memory>

class Database;
class Messages;
class NameListForm;

// "Cadastro Função": the role list. The table is opened when the window is created and closed
// when it closes; the rules are the list's.
class TFormFuncao : public QDialog {
    Q_OBJECT

public:
    TFormFuncao(Database& db, Messages& messages, QWidget* parent = nullptr);
    ~TFormFuncao() override;

    Roles& roles() { return m_roles; }
    void reject() override;
    void done(int result) override;

private:
    Roles m_roles;
    // Goes before the list's table does.
    std::unique_ptr<NameListForm> m_form;
};
