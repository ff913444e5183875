#pragma once

#include <QString>

#include "data/cursor.h"

class Database;
class Messages;

// The rules of the role list `tbFuncao`: a name is added only when typed and when no role
// already begins with it (case counts), and the two roles the service order relies on,
// 'TÉCNICO' and 'ATENDENTE', can be neither renamed nor deleted. A rename changes no employee.
class Roles {
public:
    static const QString Table;
    static const QString Technician;
    static const QString Attendant;
    static const QString EmptyName;
    static const QString AlreadyRegistered;
    static const QString ProtectedDelete;
    static const QString ProtectedEdit;
    static const QString DeleteQuestion;
    static const QString DeleteTitle;

    enum class AddOutcome {
        Added,
        Empty,     // nothing typed: the box keeps its text
        Duplicate, // a role begins with the name: the box is cleared
    };

    static bool isProtected(const QString& role);

    Roles(Database& db, Messages& messages);

    // Opens the table on its first role.
    void open();
    // Closes the table; a pending rename is dropped.
    void close();
    Cursor& cursor() { return m_cursor; }
    const Cursor& cursor() const { return m_cursor; }

    bool isRenaming() const;
    // "Adicionar" and "Editar" wait while a role is being renamed.
    bool canAdd() const;
    bool canEdit() const;
    bool canRemove() const;

    // The typed name, cut to the field's width; shows the refusal when there is one.
    AddOutcome add(const QString& typed);
    // Refuses a protected role, otherwise asks first and deletes on Yes.
    bool remove();
    // Refuses a protected role, otherwise puts the current role in edit.
    bool startRename();
    void rename(const QString& name);
    // Saves or drops the rename.
    bool post();
    bool cancel();

private:
    bool currentIsProtected() const;

    Messages& m_messages;
    Cursor m_cursor;
};
