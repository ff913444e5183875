/*
 * Drives one cursor over a table of numbered documents and keeps a typed amount apart from the row
 * until it has been read. Typing puts the row in edit and stores the raw text; applyTypedAmount(),
 * reached on leaving the box, before a post and before printing, turns it into figure, words and
 * issue date. Box edits pass through beginEdit(), which also numbers a row started on an empty
 * table. The table must be opened before rows are changed, though buttons() and text() also answer
 * while it is closed.
 */
#include "receipts/core/issueddocuments.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/messages.h"
#include "data/query.h"
#include "data/schema.h"
#include "receipts/core/documentamount.h"

namespace {

const QString ByCodigo = QStringLiteral("byCodigo");

} // namespace

const QString IssuedDocuments::DeleteTitle = QStringLiteral("Exclusão");
const QString IssuedDocuments::NumberField = QStringLiteral("Codigo");

IssuedDocuments::IssuedDocuments(Database& db, const Clock& clock, Messages& messages,
                                 Layout layout, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_clock(clock)
    , m_messages(messages)
    , m_layout(std::move(layout))
    , m_cursor(db) {
    connect(&m_cursor, &Cursor::stateChanged, this, &IssuedDocuments::buttonsChanged);
    connect(&m_cursor, &Cursor::afterScroll, this, &IssuedDocuments::buttonsChanged);
    connect(&m_cursor, &Cursor::viewChanged, this, &IssuedDocuments::buttonsChanged);
    // Whatever writes the row (saving, moving, a new search order) reads the typed amount
    // first: the row never holds a text the amount rules did not accept.
    m_cursor.setBeforeHandler(Cursor::Operation::Post, [this](Cursor&) {
        return applyTypedAmount() != AmountStep::Refused;
    });
}

IssuedDocuments::~IssuedDocuments() = default;

void IssuedDocuments::open() {
    m_cursor.setIndexName(ByCodigo);
    m_cursor.open(m_layout.table);
    m_cursor.last();
}

void IssuedDocuments::close() {
    m_typedAmount.reset();
    m_cursor.close();
    Q_EMIT buttonsChanged();
}

bool IssuedDocuments::isEditing() const {
    return m_cursor.state() == Cursor::State::Insert || m_cursor.state() == Cursor::State::Edit;
}

bool IssuedDocuments::hasPendingChanges() const {
    return isEditing() || m_typedAmount.has_value();
}

IssuedDocuments::Buttons IssuedDocuments::buttons() const {
    Buttons b;
    if (!m_cursor.isOpen())
        return b;
    const bool editing = isEditing();
    // A row still being inserted is not in the table yet, so it can be cancelled but not deleted.
    const bool stored = !m_cursor.isEmpty() && m_cursor.state() != Cursor::State::Insert;
    const bool browsable = !editing && !m_cursor.isEmpty();
    b.newRow = !editing;
    b.save = editing;
    b.cancel = editing;
    b.remove = stored;
    b.print = editing || !m_cursor.isEmpty();
    // Record numbers start at 1: on record 3 of 3, first and prior are enabled, next and last are
    // not.
    b.first = b.prior = browsable && m_cursor.recNo() > 1;
    b.next = b.last = browsable && m_cursor.recNo() < m_cursor.recordCount();
    return b;
}

qlonglong IssuedDocuments::nextNumber() const {
    // MAX is null on an empty table. With 17 as the highest the result is 18; gaps below are not
    // filled, but the number of a deleted last document is given again.
    const QVariant highest = Query::scalar(
        m_db, QStringLiteral("SELECT MAX(%1) FROM %2")
                  .arg(quoteIdentifier(NumberField), quoteIdentifier(m_layout.table)));
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

void IssuedDocuments::addNew() {
    if (!m_cursor.append())
        return;
    m_cursor.setValue(NumberField, nextNumber());
}

bool IssuedDocuments::save() {
    if (!isEditing())
        return true;
    // The handler set in the constructor runs before the row is written, so a refused amount makes
    // this false and keeps the text.
    return m_cursor.post();
}

void IssuedDocuments::cancel() {
    m_typedAmount.reset();
    m_cursor.cancel();
    Q_EMIT buttonsChanged();
}

bool IssuedDocuments::remove() {
    // The state is checked first, so no question is asked when there is nothing to delete.
    if (!buttons().remove || !m_messages.confirm(m_layout.deleteQuestion, DeleteTitle))
        return false;
    m_typedAmount.reset();
    m_cursor.remove();
    return true;
}

void IssuedDocuments::beginEdit() {
    if (isEditing())
        return;
    // Read before edit(), because on an empty table that call starts a row and the answer would
    // change.
    const bool empty = m_cursor.isEmpty();
    if (!m_cursor.edit())
        return;
    if (empty)
        m_cursor.setValue(NumberField, nextNumber());
}

void IssuedDocuments::setValue(const QString& field, const QVariant& value) {
    beginEdit();
    m_cursor.setValue(field, value);
}

void IssuedDocuments::setText(const QString& field, const QString& text) {
    const FieldDef& def = m_cursor.fieldDef(field);
    QVariant value;
    if (def.isNumeric()) {
        bool ok = true;
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            value = trimmed.toDouble(&ok);
        if (!ok)
            return;
    } else if (!text.isEmpty()) {
        value = text;
    }
    setValue(def.name, value);
}

QString IssuedDocuments::text(const QString& field) const {
    if (!m_cursor.isOpen())
        return {};
    const FieldDef& def = m_cursor.fieldDef(field);
    if (def.isNumeric())
        return m_cursor.displayText(field);
    return m_cursor.value(field).toString();
}

void IssuedDocuments::typeAmount(const QString& text) {
    beginEdit();
    m_typedAmount = text;
    Q_EMIT buttonsChanged();
}

IssuedDocuments::AmountStep IssuedDocuments::leaveAmount() {
    if (m_typedAmount)
        return applyTypedAmount();
    // No text is waiting here, so the row itself decides: a document in edit without an amount is
    // refused.
    if (isEditing() && m_cursor.isNull(m_layout.value)) {
        m_messages.error(QString::fromUtf8(DocumentAmount::EmptyMessage));
        return AmountStep::Refused;
    }
    return AmountStep::Unchanged;
}

IssuedDocuments::AmountStep IssuedDocuments::applyTypedAmount() {
    if (!m_typedAmount)
        return AmountStep::Unchanged;
    // Runs on each attempt to read the text, including those refused below.
    beforeAmount();
    const DocumentAmount amount = DocumentAmount::read(*m_typedAmount);
    switch (amount.outcome()) {
    case DocumentAmount::Outcome::Empty:
    case DocumentAmount::Outcome::NotANumber:
        m_messages.error(amount.message());
        // Returning before the reset keeps the typed text, and the post that asked for it does not
        // go ahead.
        return AmountStep::Refused;
    case DocumentAmount::Outcome::OutOfRange:
        // Told but not refused: the figure is still written, and the empty words replace any left
        // from an earlier amount.
        m_messages.inform(amount.message(), {}, Messages::Icon::None);
        break;
    case DocumentAmount::Outcome::Accepted:
        break;
    }
    // From here the text counts as read, so a later post finds nothing waiting and passes.
    m_typedAmount.reset();
    beginEdit();
    m_cursor.setValue(m_layout.value, amount.figure());
    m_cursor.setValue(m_layout.words, amount.words());
    // Each amount that gets this far sets the issue date to today, even on a document issued
    // earlier.
    m_cursor.setValue(m_layout.issueDate, issueDateText(m_clock.today()));
    Q_EMIT buttonsChanged();
    return amount.accepted() ? AmountStep::Accepted : AmountStep::OutOfRange;
}

std::optional<DocumentFields> IssuedDocuments::printable() {
    const AmountStep typed = applyTypedAmount();
    // Both outcomes have already shown their message in applyTypedAmount().
    if (typed == AmountStep::Refused || typed == AmountStep::OutOfRange)
        return std::nullopt;
    // Read again from the row, since a stored document may be printed with nothing typed.
    const DocumentAmount amount = DocumentAmount::read(text(m_layout.value));
    if (!amount.accepted()) {
        if (amount.outcome() == DocumentAmount::Outcome::OutOfRange)
            m_messages.inform(amount.message(), {}, Messages::Icon::None);
        else
            m_messages.error(amount.message());
        return std::nullopt;
    }
    // The paper states the amount once, as the figure and as the words of that figure.
    if (text(m_layout.value) != amount.figure())
        setValue(m_layout.value, amount.figure());
    if (text(m_layout.words) != amount.words())
        setValue(m_layout.words, amount.words());
    // Comes before the fields are collected, so whatever a subclass changes in the row is printed
    // too.
    if (!preparePrint())
        return std::nullopt;
    DocumentFields fields;
    for (const FieldDef& def : m_cursor.table().fields)
        fields.insert(def.name, text(def.name));
    return fields;
}

void IssuedDocuments::step(void (Cursor::*move)()) {
    (m_cursor.*move)();
    // Emitted even when the cursor did not move, so the buttons are refreshed after each attempt.
    Q_EMIT buttonsChanged();
}

void IssuedDocuments::first() {
    step(&Cursor::first);
}

void IssuedDocuments::prior() {
    step(&Cursor::prior);
}

void IssuedDocuments::next() {
    step(&Cursor::next);
}

void IssuedDocuments::last() {
    step(&Cursor::last);
}

QString IssuedDocuments::issueDateText(const QDate& date) {
    return QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) + QStringLiteral(" de ") +
           Dates::monthName(date.month()) + QStringLiteral(" de ") +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}
