/*
 * Runs the employee table through one cursor whose state decides what may happen: a new row or a
 * delete needs browsing, a save needs a pending insert or edit. Typed numbers pass through one
 * parser that keeps "empty" (stored as no value) apart from "invalid" (refused with a message),
 * and a save checks them together before writing the first. Opening comes first, since adding and
 * deleting do nothing on a closed cursor. The lists of names and roles are read with cursors of
 * their own, so filling a choice leaves the current employee where it was.
 */
#include "registries/core/employees.h"

#include "common/messages.h"
#include "common/moneyparse.h"
#include "data/database.h"
#include "data/filter.h"
#include "registries/core/stateabbreviations.h"

#include <optional>

namespace {

const QString Code = QStringLiteral("Codigo");
const QString Name = QStringLiteral("Nome");
const QString Role = QStringLiteral("Funcao");
const QString Commissioned = QStringLiteral("Comissionario");
const QString ByCode = QStringLiteral("byCodigo");
const QString ByName = QStringLiteral("ByNome");

// A typed number: empty stores nothing; nullopt when the text is not a number.
std::optional<QVariant> parsedNumber(const QString& typed) {
    // The result has two layers: an empty QVariant inside the optional means "clear the field",
    // while nullopt means "refuse the text". Spaces alone count as empty.
    if (typed.trimmed().isEmpty())
        return QVariant();
    if (const std::optional<double> value = MoneyParse::parse(typed))
        return QVariant(*value);
    return std::nullopt;
}

} // namespace

const QString Employees::Table = QStringLiteral("tbFunciocario");
const QString Employees::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString Employees::DeleteTitle = QStringLiteral("Exclusão");

QStringList Employees::namesWithRole(Database& db, const QString& role, NameOrder order) {
    // A local cursor, so this order and filter do not disturb an open registry.
    Cursor cursor(db);
    cursor.setIndexName(order == NameOrder::Name ? ByName : QString());
    cursor.setFilter(Filter().equal(Role, role));
    cursor.open(Table);
    QStringList names;
    for (cursor.first(); !cursor.eof(); cursor.next()) {
        const QString name = cursor.value(Name).toString();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

const QStringList& Employees::states() {
    return stateAbbreviations();
}

bool Employees::isNumber(const QString& typed) {
    return parsedNumber(typed).has_value();
}

// Worded as the data layer words a value its field cannot hold.
QString Employees::invalidNumber(const QString& field, const QString& typed) {
    return QStringLiteral("Valor inválido para o campo %1: %2").arg(field, typed);
}

Employees::Employees(Database& db, Messages& messages)
    : m_db(db)
    , m_messages(messages)
    , m_cursor(db) {}

void Employees::open() {
    m_cursor.setIndexName(ByName);
    m_cursor.open(Table);
}

void Employees::close() {
    if (!m_cursor.isOpen())
        return;
    // Cancelled first, so that closing does not meet a row still pending.
    m_cursor.cancel();
    m_cursor.close();
}

QStringList Employees::roles() const {
    Cursor roles(m_db);
    roles.open(QStringLiteral("tbFuncao"));
    QStringList names;
    for (roles.first(); !roles.eof(); roles.next())
        names << roles.value(Role).toString();
    return names;
}

bool Employees::isEditing() const {
    return m_cursor.state() == Cursor::State::Insert || m_cursor.state() == Cursor::State::Edit;
}

bool Employees::canAddNew() const {
    return m_cursor.isOpen() && !isEditing();
}

bool Employees::canDelete() const {
    return canAddNew() && !m_cursor.isEmpty();
}

void Employees::addNew() {
    if (!canAddNew())
        return;
    QVariant code = 1.0;
    if (!m_cursor.isEmpty() && !m_cursor.isNull(Code)) {
        // In code order the highest code is on the last row: with codes 3, 7 and 12 the new one is
        // 13, whichever row was current. The value is read before the append, which moves to the
        // new row. The cursor stays in code order until a search or a reopening sets the name
        // order.
        m_cursor.setIndexName(ByCode);
        m_cursor.last();
        code = m_cursor.value(Code).toDouble() + 1;
    }
    if (!m_cursor.append())
        return;
    m_cursor.setValue(Code, code);
    m_cursor.setValue(Commissioned, QStringLiteral("N"));
}

void Employees::beginEdit() {
    if (!isEditing())
        m_cursor.edit();
}

void Employees::setField(const QString& field, const QVariant& value) {
    beginEdit();
    m_cursor.setValue(field, value);
}

bool Employees::setNumber(const QString& field, const QString& typed) {
    const std::optional<QVariant> value = parsedNumber(typed);
    if (!value) {
        m_messages.error(invalidNumber(field, typed), QStringLiteral("Erro"));
        return false;
    }
    // A number equal to the stored one must not open an edit: "7,5" over 7.5 while browsing
    // succeeds and leaves the row browsing.
    if (!isEditing() && *value == m_cursor.value(field))
        return true;
    setField(field, *value);
    return true;
}

bool Employees::checkNumbers(const QHash<QString, QString>& typedNumbers) const {
    // Stops at the first invalid text, so one message is shown at most. QHash has no fixed order,
    // so with two invalid texts either may be the one reported.
    for (auto it = typedNumbers.cbegin(); it != typedNumbers.cend(); ++it) {
        if (!parsedNumber(it.value())) {
            m_messages.error(invalidNumber(it.key(), it.value()), QStringLiteral("Erro"));
            return false;
        }
    }
    return true;
}

bool Employees::save(const QHash<QString, QString>& typedNumbers) {
    if (!isEditing() || !checkNumbers(typedNumbers))
        return false;
    // The check above parsed these same texts, so each optional holds a value here; dereferencing
    // an empty one would be undefined behaviour.
    for (auto it = typedNumbers.cbegin(); it != typedNumbers.cend(); ++it)
        m_cursor.setValue(it.key(), *parsedNumber(it.value()));
    return m_cursor.post();
}

void Employees::cancel() {
    m_cursor.cancel();
}

void Employees::locate(const QString& text) {
    // The nearest search compares against the current order, which addNew may have left on the
    // code.
    m_cursor.setIndexName(ByName);
    m_cursor.findNearest({text});
}

bool Employees::remove() {
    // The state is tested before the question, so nobody is asked about a row that cannot be
    // deleted.
    if (!canDelete() || !m_messages.confirm(DeleteQuestion, DeleteTitle))
        return false;
    return m_cursor.remove();
}
