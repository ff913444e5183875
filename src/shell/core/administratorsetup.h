#pragma once

#include <QString>

class Database;
class Messages;
class Clock;

// A new database has no usable password for the default administrator "SUP". Before the first
// login on such a database the administrator chooses one, typed twice; it is stored only in its
// protected form.
class AdministratorSetup {
public:
    static constexpr int MaxPasswordLength = 15;

    AdministratorSetup(Database& db, Messages& messages, const Clock& clock);

    // True when the first user row is "SUP" without a usable password. The USUARIOS table
    // password must already be in the session.
    bool needed() const;

    // Checks the two typed passwords; an empty string when they can be stored, otherwise the
    // message to show.
    static QString refusal(const QString& password, const QString& confirmation);

    // Stores the password (lower case, as every typed password) in the protected form.
    void store(const QString& password);

    // Asks until two matching passwords are typed; false when the operator cancels.
    bool run();

private:
    Database& m_db;
    Messages& m_messages;
    const Clock& m_clock;
};
