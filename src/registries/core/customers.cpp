/*
 * Runs the customer screen over one cursor on `tbCliente` and the list of names matching the
 * search text. Position passes both ways: moveToEntry() takes the cursor to a list entry, while
 * syncCurrentName() finds the entry of the row the cursor reached by itself. The list holds keys
 * read earlier, so saving and deleting go through reloadNames(). Listeners hear of a new list
 * first, then of the current entry, then of the buttons. m_saveAfterDelete keeps saving available
 * after a confirmed delete until a save, a cancel, a new row, or closing or opening the table.
 */
#include "registries/core/customers.h"

#include <QDate>

#include "common/clock.h"
#include "common/dates.h"
#include "common/editmask.h"
#include "common/messages.h"
#include "data/database.h"
#include "platform/urlopener.h"
#include "registries/core/stateabbreviations.h"

#include <algorithm>

namespace {

const QString Codigo = QStringLiteral("Codigo");
const QString Data = QStringLiteral("Data");
const QString ByCodigo = QStringLiteral("byCodigo");
const QString ByNome = QStringLiteral("byNome");
const QString ByData = QStringLiteral("byData");

// A date box of the listing: blanks and separators alone count as empty.
bool isBlankDate(const QString& text) {
    // An untouched "__/__/____" counts as blank, and so does an empty text, since all_of holds
    // when there is nothing to test.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.isSpace() || c == u'/' || c == u'_'; });
}

} // namespace

const QString Customers::Table = QStringLiteral("tbCliente");
const QString Customers::AdministratorLevel = QStringLiteral("S");
const QString Customers::DeleteQuestion = QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?");
const QString Customers::DeleteTitle = QStringLiteral("Exclusão");
const QString Customers::FindTitle = QStringLiteral("Procura");
const QString Customers::FindPrompt = QStringLiteral("Entre com o código do cliente!");
const QString Customers::CodeNotFound = QStringLiteral("Código não encontrado");

const QStringList& Customers::states() {
    // The list offers an empty entry first.
    static const QStringList list = QStringList{QString()} + stateAbbreviations();
    return list;
}

Customers::Customers(Database& db, const Clock& clock, Messages& messages, UrlOpener& urls,
                     const QString& userLevel, QObject* parent)
    : QObject(parent)
    , m_db(db)
    , m_clock(clock)
    , m_messages(messages)
    , m_urls(urls)
    , m_userLevel(userLevel)
    , m_cursor(db)
    , m_names(db) {
    // The cursor's own changes announce the buttons too, so one action may emit buttonsChanged
    // several times; a handler should just read buttons() again.
    connect(&m_cursor, &Cursor::stateChanged, this, &Customers::buttonsChanged);
    connect(&m_cursor, &Cursor::afterScroll, this, &Customers::buttonsChanged);
    connect(&m_cursor, &Cursor::viewChanged, this, &Customers::buttonsChanged);
}

void Customers::open() {
    // Starts on the highest code. The name list comes back with the last search text, which
    // closing does not clear.
    m_cursor.setIndexName(ByCodigo);
    m_cursor.open(Table);
    m_cursor.last();
    m_saveAfterDelete = false;
    reloadNames();
}

void Customers::close() {
    m_cursor.close();
    m_saveAfterDelete = false;
    Q_EMIT buttonsChanged();
}

bool Customers::isEditing() const {
    return m_cursor.state() == Cursor::State::Insert || m_cursor.state() == Cursor::State::Edit;
}

bool Customers::canDelete() const {
    return m_userLevel == AdministratorLevel;
}

bool Customers::atListStart() const {
    // Without entries the cursor's own position decides. With entries but none current, the index
    // is -1, which is neither the start nor the end, so all four moves stay available.
    if (m_names.isEmpty())
        return m_cursor.recNo() <= 1;
    return m_names.current() == 0;
}

bool Customers::atListEnd() const {
    if (m_names.isEmpty())
        return m_cursor.recNo() >= m_cursor.recordCount();
    return m_names.current() == m_names.count() - 1;
}

Customers::Buttons Customers::buttons() const {
    Buttons b;
    if (!m_cursor.isOpen())
        return b;
    const bool editing = isEditing();
    // Moving and deleting wait until a pending edit is saved or cancelled.
    const bool browsable = !editing && !m_cursor.isEmpty();
    b.first = b.prior = browsable && !atListStart();
    b.next = b.last = browsable && !atListEnd();
    b.newRow = !editing;
    b.save = editing || m_saveAfterDelete;
    b.cancel = editing;
    b.remove = canDelete() && browsable;
    b.print = true;
    return b;
}

void Customers::addNew() {
    // The highest code is the last one in code order (rows without a code come first).
    m_cursor.setIndexName(ByCodigo);
    // Code order must be set before this step. If the last code is 41 the new row gets 42; an
    // empty table, or a last row without a code, gives 1.
    m_cursor.last();
    const QVariant highest = m_cursor.isEmpty() ? QVariant() : m_cursor.value(Codigo);
    const qlonglong code = highest.isNull() ? 1 : highest.toLongLong() + 1;
    // When the cursor refuses a new row, nothing is written and the pending flag stays as it was.
    if (!m_cursor.append())
        return;
    m_cursor.setValue(Codigo, code);
    m_cursor.setValue(Data, m_clock.today());
    m_saveAfterDelete = false;
    syncCurrentName();
    Q_EMIT buttonsChanged();
}

void Customers::save() {
    m_cursor.refresh();
    if (isEditing())
        m_cursor.post();
    m_saveAfterDelete = false;
    // The saved name may now sort elsewhere or no longer match the search text, so the list is
    // read again.
    reloadNames();
}

void Customers::cancel() {
    m_cursor.cancel();
    m_saveAfterDelete = false;
    syncCurrentName();
    Q_EMIT buttonsChanged();
}

bool Customers::remove() {
    // Checked here as well as in buttons(), so a call that does not come from the button obeys the
    // same conditions.
    if (!canDelete() || isEditing() || m_cursor.isEmpty())
        return false;
    const bool yes = m_messages.confirm(DeleteQuestion, DeleteTitle);
    if (yes) {
        m_cursor.remove();
        m_saveAfterDelete = true;
    }
    reloadNames();
    return yes;
}

QString Customers::boxText(const QString& field) const {
    if (!m_cursor.isOpen())
        return {};
    // Numbers and dates use the cursor's display format, masked texts are laid into their mask,
    // and other texts appear as stored. setBoxText() is the way back.
    const FieldDef& def = m_cursor.fieldDef(field);
    if (def.isNumeric() || def.type == FieldType::Date)
        return m_cursor.displayText(field);
    const QString stored = m_cursor.value(field).toString();
    if (!def.editMask.isEmpty())
        return EditMask(def.editMask).boxText(stored);
    return stored;
}

bool Customers::setBoxText(const QString& field, const QString& text) {
    // False means the text does not fit the field's type, or that the edit was refused; the field
    // is then left unwritten. An empty number or date box stores a null value. In a numeric field
    // " 007 " becomes 7, while "12a" is rejected.
    const FieldDef& def = m_cursor.fieldDef(field);
    QVariant value;
    const QString trimmed = text.trimmed();
    if (def.isNumeric()) {
        bool ok = true;
        if (!trimmed.isEmpty())
            value = trimmed.toLongLong(&ok);
        if (!ok)
            return false;
    } else if (def.type == FieldType::Date) {
        if (!trimmed.isEmpty()) {
            const std::optional<QDate> date = Dates::fromText(trimmed);
            if (!date)
                return false;
            value = *date;
        }
    } else if (!def.editMask.isEmpty()) {
        value = EditMask(def.editMask).storedValue(text);
    } else {
        value = text;
    }
    return setField(def.name, value);
}

bool Customers::setField(const QString& field, const QVariant& value) {
    // Edit is requested only when the row is not already in insert or edit.
    if (!isEditing() && !m_cursor.edit())
        return false;
    m_cursor.setValue(field, value);
    return true;
}

void Customers::search(const QString& text) {
    m_names.search(text);
    Q_EMIT namesReloaded();
    // With no match the cursor stays on its row, and first(), prior(), next() and last() walk the
    // cursor instead of the list.
    if (m_names.isEmpty()) {
        Q_EMIT currentNameChanged(-1);
        Q_EMIT buttonsChanged();
        return;
    }
    moveToEntry(0);
}

void Customers::selectName(int index) {
    moveToEntry(index);
}

void Customers::moveToEntry(int index) {
    // An index outside the list clears the current entry. The cursor then stays put, but listeners
    // are still told.
    m_names.setCurrent(index);
    if (m_names.current() >= 0) {
        // The cursor takes the list's order, and the index is set only when it is not already this
        // one.
        if (m_cursor.indexName().compare(ByNome, Qt::CaseInsensitive) != 0)
            m_cursor.setIndexName(ByNome);
        // The exact entry when it is still there; otherwise the nearest name.
        if (!m_cursor.gotoBookmark(Cursor::Bookmark{m_names.key(m_names.current()), true}))
            m_cursor.findNearest({m_names.name(m_names.current())});
    }
    Q_EMIT currentNameChanged(m_names.current());
    Q_EMIT buttonsChanged();
}

bool Customers::findByCode() {
    // The search looks in the active index, so code order has to be set first. It stays set even
    // when the prompt is cancelled.
    m_cursor.setIndexName(ByCodigo);
    const std::optional<QString> typed = m_messages.input(FindTitle, FindPrompt);
    if (!typed)
        return false;
    bool ok = false;
    const qlonglong code = typed->trimmed().toLongLong(&ok);
    // A text that is not a number and a code nobody has get the same message.
    if (!ok || !m_cursor.findKey({code})) {
        m_messages.inform(CodeNotFound);
        return false;
    }
    syncCurrentName();
    Q_EMIT buttonsChanged();
    return true;
}

void Customers::step(int listIndex, const std::function<void()>& cursorStep) {
    if (m_names.isEmpty()) {
        cursorStep();
        Q_EMIT buttonsChanged();
        return;
    }
    // Clamping absorbs steps past either end: in a list of three, next() on entry 2 asks for 3 and
    // stays on 2. With no current entry, prior() asks for -2 and lands on 0.
    moveToEntry(std::clamp(listIndex, 0, m_names.count() - 1));
}

void Customers::first() {
    step(0, [this] { m_cursor.first(); });
}

void Customers::prior() {
    step(m_names.current() - 1, [this] { m_cursor.prior(); });
}

void Customers::next() {
    step(m_names.current() + 1, [this] { m_cursor.next(); });
}

void Customers::last() {
    step(m_names.count() - 1, [this] { m_cursor.last(); });
}

void Customers::beginAddressLookup() {
    m_cursor.edit();
}

bool Customers::fillAddress(const QVariantMap& fields) {
    // A lookup that brought only blanks leaves the record as it is. Once one value has text, all
    // of them are written, so a blank one replaces what its field held.
    const bool hasAddress = std::any_of(fields.cbegin(), fields.cend(), [](const QVariant& value) {
        return !value.toString().trimmed().isEmpty();
    });
    if (hasAddress) {
        m_cursor.edit();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            m_cursor.setValue(it.key(), it.value().toString().trimmed());
    }
    // Answers for the record and not for the lookup: it is true whenever street, district and city
    // are filled, even if they were typed by hand.
    return !m_cursor.isNull(QStringLiteral("Endereco")) &&
           !m_cursor.isNull(QStringLiteral("CARRO")) && !m_cursor.isNull(QStringLiteral("Cidade"));
}

QString Customers::mailLink() const {
    return QStringLiteral("mailto:") + m_cursor.value(QStringLiteral("Email")).toString() +
           QStringLiteral("?subject=") + QStringLiteral("Ordem de Serviço") +
           QStringLiteral("&Body=") + QStringLiteral("Olâ Sr.(a) ") +
           m_cursor.value(QStringLiteral("Nome")).toString();
}

bool Customers::sendMail() {
    return m_urls.openMail(mailLink());
}

Customers::PeriodResult Customers::setPeriod(const QString& fromText, const QString& toText) {
    // One blank box is enough to leave the present range and order alone.
    if (isBlankDate(fromText) || isBlankDate(toText))
        return {};
    QDate bounds[2];
    const QString texts[2] = {fromText.trimmed(), toText.trimmed()};
    // Both dates are read before the cursor is touched, so a bad second date does not disturb a
    // period already set. The message quotes the text that failed.
    for (int i = 0; i < 2; ++i) {
        const std::optional<QDate> date = Dates::fromText(texts[i]);
        if (!date)
            return {false, QStringLiteral("'%1' não é uma data válida").arg(texts[i])};
        bounds[i] = *date;
    }
    // The range applies to the active index, so date order must come before setRange().
    m_cursor.setIndexName(ByData);
    m_cursor.setRange({bounds[0]}, {bounds[1]});
    syncCurrentName();
    Q_EMIT buttonsChanged();
    return {true, {}};
}

void Customers::cancelPeriod() {
    // Without a period there is nothing to undo, and no signal is sent.
    if (!m_cursor.hasRange())
        return;
    m_cursor.cancelRange();
    syncCurrentName();
    Q_EMIT buttonsChanged();
}

void Customers::reloadNames() {
    // Reloading clears the current entry, so syncCurrentName() must follow. namesReloaded goes out
    // between the two, so the view has its new rows before one of them is announced as current.
    m_names.reload();
    Q_EMIT namesReloaded();
    syncCurrentName();
    Q_EMIT buttonsChanged();
}

void Customers::syncCurrentName() {
    // A row that the search text leaves out gives -1, as does a closed cursor, which is not asked
    // for its row.
    m_names.setCurrent(m_cursor.isOpen() ? m_names.indexOfKey(m_cursor.rowId()) : -1);
    Q_EMIT currentNameChanged(m_names.current());
}
