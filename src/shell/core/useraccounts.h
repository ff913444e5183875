#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "common/messages.h"
#include "common/password.h"
#include "shell/core/loggeduser.h"

#include <optional>

class Database;
class Settings;

// The users of `USUARIOS`: the one password check (login, password change and the supervisor
// prompts of the till and the service order), the login look-up and the password change. Every
// reading adds the table password of the installation to the session first. Refusals are
// results carrying the message to show; database faults throw DatabaseError.
class UserAccounts {
public:
    static constexpr int MaxPasswordLength = 15;
    static constexpr int MaxLoginLength = 15;

    struct Notice {
        QString text;
        QString title;
        Messages::Icon icon = Messages::Icon::None;
    };

    struct LoginResult {
        enum class Outcome { Accepted, WrongNameOrPassword, Blocked };
        Outcome outcome = Outcome::WrongNameOrPassword;
        std::optional<LoggedUser> user; // when accepted
        Notice notice;                  // when refused
    };

    struct PasswordChange {
        enum class Outcome { Changed, WrongCurrentPassword, Mismatch };
        Outcome outcome = Outcome::WrongCurrentPassword;
        Notice notice; // the refusal, or the confirmation of the change
    };

    // rewriteCost is the cost of the protected form written for a legacy plain password or a
    // new one; tests pass the minimal cost.
    UserAccounts(Database& db, const Settings& settings,
                 Password::Cost rewriteCost = Password::Cost::Interactive);

    // Adds the USUARIOS table password to the session; throws DatabaseError when the table
    // stays locked (a wrong password in the settings).
    void unlock();

    // Every `LOGIN`, in table order.
    QStringList logins();

    // Whether typed is the password of the row (its `ID` and `SENHA`). A legacy plain password
    // that matches is stored in the protected form at once.
    bool checkPassword(const QVariantMap& row, const QString& typed);
    bool checkPassword(qint64 id, const QString& typed);
    // The administrator prompts: typed against the first row in key order (the default
    // administrator "SUP").
    bool checkSupervisorPassword(const QString& typed);

    // Exactly one row with this `LOGIN` (exact match) and this password, and active.
    LoginResult login(const QString& name, const QString& typed);

    // The password change of the user with this login.
    PasswordChange changePassword(const QString& login, const QString& current,
                                  const QString& fresh, const QString& repeated);

    // The protected form of a password as it is stored now.
    QString protect(const QString& typed) const;

private:
    QList<QVariantMap> rows(const QString& where, const QVariantMap& params,
                            const QString& tail = {});
    void storePassword(qint64 id, const QString& typed);

    Database& m_db;
    const Settings& m_settings;
    Password::Cost m_cost;
};
