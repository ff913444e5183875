/*
 * Runs one name list on its own cursor, with the table and field taken from the kind. Adding,
 * editing and deleting are gated by the cursor's state: canEdit() builds on canAdd(), and
 * canRemove() on canEdit(). A rename runs from startRename() through rename() to post(), or is
 * dropped by close().
 */
#include "products/core/productlist.h"

#include "common/messages.h"

// The same text in the three lists.
const QString ProductList::EmptyName = QStringLiteral("Preencha o nome da marca para adicionar!");
const QString ProductList::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString ProductList::DeleteTitle = QStringLiteral("Exclusão");

// Uses a separate cursor, so a list open in a window keeps its place and any pending edit.
QStringList ProductList::names(Database& db, const ProductListKind& kind) {
    Cursor cursor(db);
    cursor.open(kind.table);
    QStringList names;
    for (cursor.first(); !cursor.eof(); cursor.next())
        names << cursor.value(kind.field).toString();
    return names;
}

ProductList::ProductList(Database& db, Messages& messages, const ProductListKind& kind)
    : m_messages(messages)
    , m_kind(kind)
    , m_cursor(db) {}

void ProductList::open() {
    m_cursor.open(m_kind.table);
}

void ProductList::close() {
    if (!m_cursor.isOpen())
        return;
    // Cancelled first so that the unsaved edit is dropped before the table closes.
    m_cursor.cancel();
    m_cursor.close();
}

// An unsaved new record counts as well, so it also holds back adding, editing and deleting.
bool ProductList::isRenaming() const {
    return m_cursor.state() == Cursor::State::Edit || m_cursor.state() == Cursor::State::Insert;
}

bool ProductList::canAdd() const {
    return m_cursor.isOpen() && !isRenaming();
}

bool ProductList::canEdit() const {
    return canAdd() && !m_cursor.isEmpty();
}

bool ProductList::canRemove() const {
    return canEdit();
}

bool ProductList::add(const QString& typed) {
    if (typed.trimmed().isEmpty()) {
        m_messages.inform(EmptyName);
        return false;
    }
    if (!canAdd() || !m_cursor.append())
        return false;
    // Only the blank test trims: " kg" is stored as " KG", with its space.
    m_cursor.setValue(m_kind.field, typed.toUpper());
    return m_cursor.post();
}

bool ProductList::startRename() {
    return canEdit() && m_cursor.edit();
}

void ProductList::rename(const QString& name) {
    if (isRenaming())
        m_cursor.setValue(m_kind.field, name.toUpper());
}

bool ProductList::post() {
    // True when nothing is pending, so callers may post without checking first.
    return !isRenaming() || m_cursor.post();
}

bool ProductList::remove() {
    // The question is asked only when there is a record that can be deleted.
    if (!canRemove() || !m_messages.confirm(DeleteQuestion, DeleteTitle))
        return false;
    return m_cursor.remove();
}
