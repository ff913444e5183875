#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "data/cursor.h"

class Clock;
class Database;
class UserAccounts;

// The rules of the user registry over a cursor on `USUARIOS`: a new user starts active with
// the level "N" and today's inclusion date, an edit stamps today's change date, a typed
// password replaces the stored one in its protected form (no password typed keeps it), and the
// default administrator "SUP" keeps its login, level and status and cannot be deleted.
class UserRegistry {
public:
    struct Level {
        QString value;
        QString caption;
    };
    // The levels the registry offers, in the order of the choice.
    static const QList<Level>& levels();

    static const QString DefaultAdministrator;
    static const QString DefaultAdministratorNotice;
    static const QString DeleteQuestion;
    static const QString DeleteTitle;

    UserRegistry(Database& db, UserAccounts& accounts, const Clock& clock);

    // Adds the table password and opens the table on its first row.
    void open();
    // Closes the table; a pending change is dropped.
    void close();
    // Moving, the fields and the signals the window shows.
    Cursor& cursor() { return m_cursor; }

    bool isEditing() const;
    // The current row is the default administrator's (as stored, not as being typed).
    bool isDefaultAdministrator() const;
    bool canDelete() const;

    void append();
    // Changes a field of the current row, starting an edit when browsing; false (and nothing
    // changed) for the default administrator's `LOGIN`, `ADMIN` and `STATUS`.
    bool setField(const QString& field, const QVariant& value);
    bool setBlocked(bool blocked);
    // The password typed for the current row, written in protected form when the row is saved.
    void setPassword(const QString& typed);
    void save();
    // Deletes the current row; false for the default administrator.
    bool remove();

private:
    void stampNewRow();
    void stampEdit();
    bool writePendingPassword();

    UserAccounts& m_accounts;
    const Clock& m_clock;
    Cursor m_cursor;
    QString m_pendingPassword;
    bool m_editingDefaultAdministrator = false;
};
