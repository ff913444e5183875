/*
 * Reads users from the USUARIOS table and settles logins, password checks and password changes on
 * what it finds. Reads go through rows(), which unlocks the table first and returns each user as a
 * map keyed by field name; the public checks pick a row from that and hand it to one
 * checkPassword, which may also rewrite the stored password. Nothing is cached between calls, so
 * each answer reflects the table at that moment.
 */
#include "shell/core/useraccounts.h"

#include <QSqlRecord>

#include "common/settings.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "data/query.h"

namespace {

const QString Users = QStringLiteral("USUARIOS");
const QString Active = QStringLiteral("S");
const QString LoginRefusedTitle = QStringLiteral("Login não autorizado");
const QString ErrorTitle = QStringLiteral("Erro");

// One text covers both an unknown name and a wrong password, so the answer does not tell which of
// the two failed.
UserAccounts::Notice loginRefused() {
    return {QStringLiteral("Nome ou senha do usuário inválidos.\r\rSe você esqueceu sua senha, "
                           "consulte\ro administrador do sistema."),
            LoginRefusedTitle, Messages::Icon::Error};
}

UserAccounts::Notice blocked() {
    return {QStringLiteral("Você foi Bloqueado!\rConsulte o administrador do sistema."),
            LoginRefusedTitle, Messages::Icon::Error};
}

// The stored SENHA is left out, so it does not travel on with the logged-in user.
LoggedUser loggedUser(const QVariantMap& row) {
    return {row.value(QStringLiteral("ID")).toLongLong(),
            row.value(QStringLiteral("LOGIN")).toString(),
            row.value(QStringLiteral("NOME")).toString(),
            row.value(QStringLiteral("ADMIN")).toString()};
}

} // namespace

UserAccounts::UserAccounts(Database& db, const Settings& settings, Password::Cost rewriteCost)
    : m_db(db)
    , m_settings(settings)
    , m_cost(rewriteCost) {}

void UserAccounts::unlock() {
    m_db.addPassword(m_settings.text(Settings::UsersTablePassword));
    // A wrong table password shows up here, before the SELECT in rows() is tried.
    if (!m_db.isUnlocked(Users))
        throw DatabaseError(
            QStringLiteral("A tabela %1 é protegida por senha: a senha configurada não confere.")
                .arg(Users));
}

// where and tail go into the SQL as plain text, so values belong in params. tail follows ORDER BY,
// which makes LIMIT 1 pick the smallest ID.
QList<QVariantMap> UserAccounts::rows(const QString& where, const QVariantMap& params,
                                      const QString& tail) {
    unlock();
    Query q(m_db, QStringLiteral("SELECT \"ID\", \"STATUS\", \"NOME\", \"LOGIN\", \"SENHA\", "
                                 "\"ADMIN\" FROM \"USUARIOS\" ") +
                      where + QStringLiteral(" ORDER BY \"ID\" ") + tail);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    QList<QVariantMap> list;
    const QSqlRecord record = q.raw().record();
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), q.value(i));
        list << row;
    }
    return list;
}

QStringList UserAccounts::logins() {
    QStringList list;
    for (const QVariantMap& row : rows({}, {}))
        list << row.value(QStringLiteral("LOGIN")).toString();
    return list;
}

QString UserAccounts::protect(const QString& typed) const {
    return Password::protect(typed, m_cost);
}

// Does not unlock the table itself: the row must have been read through rows() before.
void UserAccounts::storePassword(qint64 id, const QString& typed) {
    Query::run(m_db,
               QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :senha WHERE \"ID\" = :id"),
               {{QStringLiteral("senha"), protect(typed)}, {QStringLiteral("id"), id}});
}

bool UserAccounts::checkPassword(const QVariantMap& row, const QString& typed) {
    const Password::Check check =
        Password::check(typed, row.value(QStringLiteral("SENHA")).toString());
    // What gets stored is the typed text, so this relies on needsRewrite being set only when typed
    // matched.
    if (check.needsRewrite)
        storePassword(row.value(QStringLiteral("ID")).toLongLong(), typed);
    return check.ok;
}

bool UserAccounts::checkPassword(qint64 id, const QString& typed) {
    const QList<QVariantMap> found =
        rows(QStringLiteral("WHERE \"ID\" = :id"), {{QStringLiteral("id"), id}});
    // An unknown id is a plain false; the emptiness test must come first because constFirst()
    // needs a non-empty list.
    return !found.isEmpty() && checkPassword(found.constFirst(), typed);
}

bool UserAccounts::checkSupervisorPassword(const QString& typed) {
    const QList<QVariantMap> first = rows({}, {}, QStringLiteral("LIMIT 1"));
    return !first.isEmpty() && checkPassword(first.constFirst(), typed);
}

UserAccounts::LoginResult UserAccounts::login(const QString& name, const QString& typed) {
    // LOGIN may repeat, so the password picks the user: two rows named ANA with different
    // passwords leave one match, while equal passwords leave two and the login is refused.
    QList<QVariantMap> matching;
    for (const QVariantMap& row :
         rows(QStringLiteral("WHERE \"LOGIN\" = :login"), {{QStringLiteral("login"), name}}))
        if (checkPassword(row, typed))
            matching << row;
    LoginResult result;
    if (matching.size() != 1) {
        result.notice = loginRefused();
        return result;
    }
    const QVariantMap& row = matching.constFirst();
    // Tested after the password, so only someone who typed the right one learns of the block. Any
    // STATUS other than "S" blocks, an empty one included.
    if (row.value(QStringLiteral("STATUS")).toString() != Active) {
        result.outcome = LoginResult::Outcome::Blocked;
        result.notice = blocked();
        return result;
    }
    result.outcome = LoginResult::Outcome::Accepted;
    result.user = loggedUser(row);
    return result;
}

UserAccounts::PasswordChange UserAccounts::changePassword(const QString& login,
                                                          const QString& current,
                                                          const QString& fresh,
                                                          const QString& repeated) {
    const QList<QVariantMap> found =
        rows(QStringLiteral("WHERE \"LOGIN\" = :login"), {{QStringLiteral("login"), login}},
             QStringLiteral("LIMIT 1"));
    PasswordChange change;
    if (found.isEmpty() || !checkPassword(found.constFirst(), current)) {
        change.notice = {QStringLiteral("Senha Atual Incorreta"), ErrorTitle,
                         Messages::Icon::Error};
        return change;
    }
    if (fresh != repeated) {
        change.outcome = PasswordChange::Outcome::Mismatch;
        change.notice = {QStringLiteral("A Nova Senha não confere com Repetir Nova Senha!"),
                         ErrorTitle, Messages::Icon::Error};
        return change;
    }
    // If the current password was still in its legacy form, checkPassword has just rewritten it;
    // this second UPDATE replaces that with the new one.
    storePassword(found.constFirst().value(QStringLiteral("ID")).toLongLong(), fresh);
    change.outcome = PasswordChange::Outcome::Changed;
    change.notice = {QStringLiteral("Senha Alterada com Sucesso!"), QStringLiteral("Confiração"),
                     Messages::Icon::Information};
    return change;
}
