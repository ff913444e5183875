/*
 * Maintains the role names through one cursor and refuses to rename or delete the two fixed roles.
 * A rename spans several calls: startRename puts the row in edit, rename replaces the name as
 * often as needed, and post or cancel ends it. Meanwhile canAdd, canEdit and canRemove report
 * false, as they all derive from the cursor's state.
 */
#include "registries/core/roles.h"

#include "common/messages.h"

namespace {

const QString Role = QStringLiteral("Funcao");

} // namespace

const QString Roles::Table = QStringLiteral("tbFuncao");
const QString Roles::Technician = QStringLiteral("TÉCNICO");
const QString Roles::Attendant = QStringLiteral("ATENDENTE");
const QString Roles::EmptyName = QStringLiteral("Preencha o nome da Função para adicionar!");
const QString Roles::AlreadyRegistered = QStringLiteral("Função Já Cadastrada");
const QString Roles::ProtectedDelete =
    QStringLiteral("Não pode ser excluído Função Ligada a Ordem de Serviço");
const QString Roles::ProtectedEdit =
    QStringLiteral("Não pode ser Editado função ligada a Ordem de Serviço");
const QString Roles::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString Roles::DeleteTitle = QStringLiteral("Exclusão");

// The comparison is exact: case and accents count.
bool Roles::isProtected(const QString& role) {
    return role == Technician || role == Attendant;
}

Roles::Roles(Database& db, Messages& messages)
    : m_messages(messages)
    , m_cursor(db) {}

void Roles::open() {
    m_cursor.open(Table);
}

void Roles::close() {
    if (!m_cursor.isOpen())
        return;
    m_cursor.cancel();
    m_cursor.close();
}

bool Roles::isRenaming() const {
    // Insert counts as well, since an appended row that is not yet posted is just as pending.
    return m_cursor.state() == Cursor::State::Edit || m_cursor.state() == Cursor::State::Insert;
}

bool Roles::canAdd() const {
    return m_cursor.isOpen() && !isRenaming();
}

bool Roles::canEdit() const {
    return canAdd() && !m_cursor.isEmpty();
}

bool Roles::canRemove() const {
    return canEdit();
}

bool Roles::currentIsProtected() const {
    return isProtected(m_cursor.value(Role).toString());
}

Roles::AddOutcome Roles::add(const QString& typed) {
    // Trimming serves this test only; spaces around a real name are kept.
    if (typed.trimmed().isEmpty()) {
        m_messages.inform(EmptyName);
        return AddOutcome::Empty;
    }
    // Compared as it would be stored, so a name longer than the field cannot slip past.
    const int width = m_cursor.fieldDef(Role).width;
    // With a width of 5, "MOTORISTA" is looked up and stored as "MOTOR". A width of zero or less
    // means no cut.
    const QString name = width > 0 ? typed.left(width) : typed;
    // The partial match works one way: "PINT" is refused when "PINTOR" exists, but "PINTOR" is
    // accepted beside "PINT".
    if (m_cursor.locate(Role, name, {.partial = true, .caseInsensitive = false})) {
        m_messages.inform(AlreadyRegistered);
        return AddOutcome::Duplicate;
    }
    if (!m_cursor.append())
        return AddOutcome::Empty;
    m_cursor.setValue(Role, name);
    m_cursor.post();
    return AddOutcome::Added;
}

bool Roles::remove() {
    if (!canRemove())
        return false;
    // Protection comes before the question, so the user never confirms a delete that is then
    // refused.
    if (currentIsProtected()) {
        m_messages.inform(ProtectedDelete);
        return false;
    }
    if (!m_messages.confirm(DeleteQuestion, DeleteTitle))
        return false;
    return m_cursor.remove();
}

bool Roles::startRename() {
    if (!canEdit())
        return false;
    if (currentIsProtected()) {
        m_messages.inform(ProtectedEdit);
        return false;
    }
    return m_cursor.edit();
}

void Roles::rename(const QString& name) {
    // Outside a rename the name is ignored, so this call cannot start an edit and bypass the
    // protection check.
    if (isRenaming())
        m_cursor.setValue(Role, name);
}

bool Roles::post() {
    // With nothing pending this is a success, so callers can post without testing the state first.
    return !isRenaming() || m_cursor.post();
}

bool Roles::cancel() {
    return m_cursor.cancel();
}
