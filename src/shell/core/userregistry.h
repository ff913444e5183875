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
// A row without a login is never stored. Only an administrator's session changes levels or
// administrators' rows (a password set there would let anyone log in as administrator).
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
    static const QString LoginRequired;

    // sessionLevel is the level (`ADMIN`) of the user logged in.
    UserRegistry(Database& db, UserAccounts& accounts, const Clock& clock,
                 const QString& sessionLevel);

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
    // Whether the session may change the current row at all, and its level.
    bool canChangeRow() const;
    bool canChangeLevel() const;

    // The refusals below are the message to show; empty when done. A new row nothing was typed
    // into is dropped rather than refused, so "Novo" twice leaves one new row.
    // "Novo": stores the row being edited first, then starts a new one.
    QString append();
    // Changes a field of the current row, starting an edit when browsing; false (and nothing
    // changed) for the default administrator's `LOGIN`, `ADMIN` and `STATUS`, for `ADMIN`
    // unless the session may change levels, and for a row the session may not change.
    bool setField(const QString& field, const QVariant& value);
    bool setBlocked(bool blocked);
    // The password typed for the current row, written in protected form when the row is saved;
    // false for a row the session may not change.
    bool setPassword(const QString& typed);
    // "Gravar".
    QString save();
    // The navigator: stores the row being edited first.
    QString move(bool forward);
    // Deletes the current row; false for the default administrator and for a row the session
    // may not change.
    bool remove();

private:
    bool isUntouchedNewRow() const;
    QString storeRefusal() const;
    void stampNewRow();
    void stampEdit();
    bool beforePost();

    UserAccounts& m_accounts;
    const Clock& m_clock;
    const QString m_sessionLevel;
    Cursor m_cursor;
    QString m_pendingPassword;
    bool m_editingDefaultAdministrator = false;
};
