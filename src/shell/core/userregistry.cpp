/*
 * Guards editing of the user table by wrapping a cursor: the calls of the window are checked here
 * first, and hooks on the cursor repeat the vital rules for changes made directly through
 * cursor(). Starting an insert or edit stamps the row, a typed password waits in
 * m_pendingPassword, and beforePost() writes it in protected form just before the row is stored.
 * After a post, cancel or scroll the waiting password and the default-administrator mark are
 * dropped. open() must come before the row operations.
 */
#include "shell/core/userregistry.h"

#include "common/clock.h"
#include "shell/core/accesscontrol.h"
#include "shell/core/useraccounts.h"

namespace {

const QString NameField = QStringLiteral("NOME");
const QString LoginField = QStringLiteral("LOGIN");
const QString StatusField = QStringLiteral("STATUS");
const QString LevelField = QStringLiteral("ADMIN");

} // namespace

const QString UserRegistry::DefaultAdministrator = QStringLiteral("SUP");
const QString UserRegistry::DefaultAdministratorNotice =
    QStringLiteral("Esse Usuario não pode ser deletado Administrador Padrão!");
const QString UserRegistry::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString UserRegistry::DeleteTitle = QStringLiteral("Exclusão");
const QString UserRegistry::LoginRequired = QStringLiteral("Informe o Login do Usuário!");

const QList<UserRegistry::Level>& UserRegistry::levels() {
    // A new row gets "N", which is not in this list, so it matches no choice until a level is
    // picked.
    static const QList<Level> list = {
        {QStringLiteral("S"), QStringLiteral("ADMINISTRADOR")},
        {QStringLiteral("P"), QStringLiteral("PERSONALIZADO*")},
        {QStringLiteral("O"), QStringLiteral("ORDEM DE SERVIÇO")},
        {QStringLiteral("V"), QStringLiteral("VENDAS")},
    };
    return list;
}

UserRegistry::UserRegistry(Database& db, UserAccounts& accounts, const Clock& clock,
                           const QString& sessionLevel)
    : m_accounts(accounts)
    , m_clock(clock)
    , m_sessionLevel(sessionLevel)
    , m_cursor(db) {
    // The cursor is both sender and context, as this class is no QObject; being a member, it ends
    // the connections when it is destroyed.
    QObject::connect(&m_cursor, &Cursor::afterInsert, &m_cursor, [this] { stampNewRow(); });
    QObject::connect(&m_cursor, &Cursor::afterEdit, &m_cursor, [this] { stampEdit(); });
    // Without this, a password typed for one user could be written to the next row edited.
    const auto forgetPassword = [this] {
        m_pendingPassword.clear();
        m_editingDefaultAdministrator = false;
    };
    QObject::connect(&m_cursor, &Cursor::afterPost, &m_cursor, forgetPassword);
    QObject::connect(&m_cursor, &Cursor::afterCancel, &m_cursor, forgetPassword);
    QObject::connect(&m_cursor, &Cursor::afterScroll, &m_cursor, forgetPassword);
    // Every way a row is written (Gravar, Novo, a move) passes here.
    m_cursor.setBeforeHandler(Cursor::Operation::Post, [this](Cursor&) { return beforePost(); });
    // Covers deletions asked of the cursor directly, which skip the canDelete() test in remove().
    m_cursor.setBeforeHandler(Cursor::Operation::Delete,
                              [this](Cursor&) { return !isDefaultAdministrator(); });
}

void UserRegistry::open() {
    m_accounts.unlock();
    m_cursor.open(QStringLiteral("USUARIOS"));
}

void UserRegistry::close() {
    m_cursor.close();
    m_pendingPassword.clear();
    m_editingDefaultAdministrator = false;
}

bool UserRegistry::isEditing() const {
    return m_cursor.state() == Cursor::State::Insert || m_cursor.state() == Cursor::State::Edit;
}

bool UserRegistry::isDefaultAdministrator() const {
    switch (m_cursor.state()) {
    case Cursor::State::Browse:
        return !m_cursor.isEmpty() && m_cursor.value(LoginField).toString() == DefaultAdministrator;
    case Cursor::State::Edit:
        // Uses the mark taken when the edit began, so the row still counts as SUP's if LOGIN has
        // since been overwritten through the cursor.
        return m_editingDefaultAdministrator;
    case Cursor::State::Insert:
    case Cursor::State::Inactive:
        break;
    }
    return false;
}

bool UserRegistry::canDelete() const {
    if (isDefaultAdministrator() || !canChangeRow())
        return false;
    return m_cursor.state() == Cursor::State::Insert || (m_cursor.isOpen() && !m_cursor.isEmpty());
}

bool UserRegistry::canChangeRow() const {
    if (mayChangeRights(m_sessionLevel))
        return true;
    const bool hasRow = m_cursor.isOpen() && (isEditing() || !m_cursor.isEmpty());
    return !hasRow || !mayChangeRights(m_cursor.value(LevelField).toString());
}

bool UserRegistry::canChangeLevel() const {
    return mayChangeRights(m_sessionLevel) && !isDefaultAdministrator();
}

QString UserRegistry::append() {
    if (isUntouchedNewRow())
        m_cursor.cancel();
    // Must follow the cancel above: an untouched new row has no login and would be refused here.
    if (const QString refusal = storeRefusal(); !refusal.isEmpty())
        return refusal;
    m_cursor.append();
    return {};
}

bool UserRegistry::setField(const QString& field, const QVariant& value) {
    if (!canChangeRow() || (field == LevelField && !mayChangeRights(m_sessionLevel)))
        return false;
    const bool guarded = field == LoginField || field == LevelField || field == StatusField;
    // These refusals come before edit(), so a refused change does not leave the row in edit state
    // or stamp its change date.
    if (guarded && isDefaultAdministrator())
        return false;
    if (!isEditing() && !m_cursor.edit())
        return false;
    m_cursor.setValue(field, value);
    return true;
}

bool UserRegistry::setBlocked(bool blocked) {
    return setField(StatusField, blocked ? QStringLiteral("N") : QStringLiteral("S"));
}

bool UserRegistry::setPassword(const QString& typed) {
    if (!canChangeRow())
        return false;
    // Only a non-empty password starts an edit, giving save() something to post; an empty one just
    // clears the pending text and leaves SENHA as stored.
    if (!typed.isEmpty() && !isEditing())
        m_cursor.edit();
    m_pendingPassword = typed;
    return true;
}

QString UserRegistry::save() {
    // Asked before post() so the user gets a message; beforePost() could only return false.
    if (const QString refusal = storeRefusal(); !refusal.isEmpty())
        return refusal;
    if (isEditing())
        m_cursor.post();
    return {};
}

QString UserRegistry::move(bool forward) {
    if (isUntouchedNewRow())
        m_cursor.cancel();
    if (const QString refusal = storeRefusal(); !refusal.isEmpty())
        return refusal;
    if (forward)
        m_cursor.next();
    else
        m_cursor.prior();
    return {};
}

bool UserRegistry::remove() {
    if (!canDelete())
        return false;
    return m_cursor.remove();
}

void UserRegistry::stampNewRow() {
    m_editingDefaultAdministrator = false;
    // Written straight to the cursor, because setField() would refuse the level in a session that
    // may not change levels.
    m_cursor.setValue(LevelField, QStringLiteral("N"));
    m_cursor.setValue(StatusField, QStringLiteral("S"));
    m_cursor.setValue(QStringLiteral("DT_INC"), m_clock.today());
}

void UserRegistry::stampEdit() {
    m_editingDefaultAdministrator = m_cursor.value(LoginField).toString() == DefaultAdministrator;
    m_cursor.setValue(QStringLiteral("DT_ALT"), m_clock.today());
}

bool UserRegistry::isUntouchedNewRow() const {
    // A pending password counts as typed input, but a changed level or status alone does not keep
    // the new row.
    return m_cursor.state() == Cursor::State::Insert &&
           m_cursor.value(NameField).toString().isEmpty() &&
           m_cursor.value(LoginField).toString().isEmpty() && m_pendingPassword.isEmpty();
}

QString UserRegistry::storeRefusal() const {
    // A login of blanks alone, such as "   ", is trimmed to nothing and refused too.
    if (isEditing() && m_cursor.value(LoginField).toString().trimmed().isEmpty())
        return LoginRequired;
    return {};
}

bool UserRegistry::beforePost() {
    if (!storeRefusal().isEmpty())
        return false;
    if (!m_pendingPassword.isEmpty())
        m_cursor.setValue(QStringLiteral("SENHA"), m_accounts.protect(m_pendingPassword));
    return true;
}
