/*
 * Gives the default administrator's row its first password. needed() inspects the row with the
 * lowest ID; run() asks twice, lets refusal() judge the pair and hands an accepted one to store(),
 * which updates that same row. Neither run() nor store() repeats the test in needed(), so calling
 * them without it replaces an existing password.
 */
#include "shell/core/administratorsetup.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/password.h"
#include "data/database.h"
#include "data/query.h"

namespace {

const QString Title = QStringLiteral("Senha do Administrador");

} // namespace

AdministratorSetup::AdministratorSetup(Database& db, Messages& messages, const Clock& clock)
    : m_db(db)
    , m_messages(messages)
    , m_clock(clock) {}

bool AdministratorSetup::needed() const {
    Query q(m_db, QStringLiteral("SELECT \"LOGIN\", \"SENHA\" FROM \"USUARIOS\" "
                                 "ORDER BY \"ID\" LIMIT 1"));
    q.exec();
    // With no user rows there is nobody to give a password to.
    if (!q.next())
        return false;
    return q.value(0).toString() == QLatin1String("SUP") &&
           !Password::isUsable(q.value(1).toString());
}

// An empty result means acceptance, so each refusal needs a text. Fifteen characters pass, sixteen
// do not.
QString AdministratorSetup::refusal(const QString& password, const QString& confirmation) {
    if (password.isEmpty())
        return QStringLiteral("A senha não pode ficar em branco.");
    if (password.size() > MaxPasswordLength)
        return QStringLiteral("A senha deve ter no máximo %1 caracteres.").arg(MaxPasswordLength);
    // Case is ignored because store() lowers it anyway: "Abc" and "aBC" match and are both stored
    // as "abc".
    if (password.toLower() != confirmation.toLower())
        return QStringLiteral("As senhas digitadas não conferem. Digite novamente.");
    return {};
}

// Checks nothing itself; the password must have passed refusal() first.
void AdministratorSetup::store(const QString& password) {
    Query::run(m_db,
               QStringLiteral("UPDATE \"USUARIOS\" SET \"SENHA\" = :senha, \"DT_ALT\" = :hoje "
                              "WHERE \"ID\" = (SELECT MIN(\"ID\") FROM \"USUARIOS\")"),
               {{QStringLiteral("senha"), Password::protect(password.toLower())},
                {QStringLiteral("hoje"), m_clock.today()}});
}

bool AdministratorSetup::run() {
    m_messages.inform(QStringLiteral("Este banco de dados ainda não tem senha para o "
                                     "administrador (SUP).\nDefina a senha agora."),
                      Title);
    // Cancelling either prompt leaves before store(), so the database stays untouched. After a
    // refusal both entries are asked for again.
    for (;;) {
        const auto first = m_messages.input(Title, QStringLiteral("Nova senha do SUP:"), {},
                                            Messages::Echo::Password);
        if (!first)
            return false;
        const auto second = m_messages.input(Title, QStringLiteral("Confirme a senha:"), {},
                                             Messages::Echo::Password);
        if (!second)
            return false;
        const QString why = refusal(*first, *second);
        if (why.isEmpty()) {
            store(*first);
            return true;
        }
        m_messages.warn(why, Title);
    }
}
