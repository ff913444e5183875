/*
 * Drives one account list through a single cursor, with the table, wording and options taken from
 * a profile. Choices build a filter and put it on the cursor; typing goes through setField and
 * ends in save, settle, leave or cancel. Choosing, moving and locating first settle a pending
 * edit, and stop if it cannot be stored. The total follows the cursor's signals, but the reminder
 * has its own cursor and must be reloaded after writes. The list has to be opened first, as these
 * operations do nothing on a closed one.
 */
#include "finance/core/ledgerbook.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/messages.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/database.h"
#include "data/filter.h"
#include "data/query.h"
#include "finance/core/accountrules.h"
#include "finance/core/dateentry.h"
#include "finance/core/ledgertotal.h"

using namespace AccountRules;

const QString LedgerBook::PayQuestion = QStringLiteral("Deseja quitar essa conta? ");
const QString LedgerBook::DeleteQuestion = QStringLiteral("Deseja apagar este cadastro? ");
const QString LedgerBook::ConfirmTitle = QStringLiteral("Confirmação");
const QString LedgerBook::NoDueDateMessage =
    QStringLiteral("Data Vencimento em branco ou não cadastrada!");
const QString LedgerBook::CopyQuestion =
    QStringLiteral("Deseja Cadastrar Essa Conta para Mês Seguinte?");
const QString LedgerBook::CopiedMessage =
    QStringLiteral("Conta cadastrada com sucesso! Vencimento para: ");
const QString LedgerBook::CodePrompt = QStringLiteral("Digite aqui, o código a ser localizado:");
const QString LedgerBook::NamePrompt = QStringLiteral("Digite aqui, o nome a ser localizado:");
const QString LedgerBook::ReferenceNotFoundMessage = QStringLiteral("Nome não localizado !!!");
const QString LedgerBook::FilterTitle = QStringLiteral("Filtrar");
const QString LedgerBook::NotPaidCaption = QStringLiteral("Não Paga");
const QString LedgerBook::PayCaption = QStringLiteral("Quitar Agora");
const QString LedgerBook::ReverseCaption = QStringLiteral("Desfazer Pag.");

namespace {

const QString CodeIndex = QStringLiteral("byCodigo");
const QString ReferenceIndex = QStringLiteral("byfantasia");

} // namespace

// The reminder's day is fixed here, while choices and new records ask the clock again each time.
LedgerBook::LedgerBook(const LedgerProfile& profile, Database& db, const Clock& clock,
                       Messages& messages, QObject* parent)
    : QObject(parent)
    , m_profile(profile)
    , m_db(db)
    , m_clock(clock)
    , m_messages(messages)
    , m_list(db)
    , m_reminder(db, profile.table, clock.today()) {
    // Amounts are kept in cents, and a record without amount or reference is never stored,
    // whichever way it is posted.
    m_list.setBeforeHandler(Cursor::Operation::Post, [](Cursor& cursor) {
        // This refusal is silent. checkRecord tests the same two fields before a post so that the
        // user gets a message and a field to go to.
        if (cursor.isNull(Amount) || cursor.value(Reference).toString().trimmed().isEmpty())
            return false;
        cursor.setValue(Amount, NumberFormat::round(cursor.value(Amount).toDouble(), 2));
        return true;
    });
    // Methods that filter, post or delete therefore need not recompute the total themselves.
    for (auto signal : {&Cursor::viewChanged, &Cursor::afterPost, &Cursor::afterDelete})
        connect(&m_list, signal, this, &LedgerBook::recomputeTotal);
}

LedgerBook::~LedgerBook() = default;

void LedgerBook::open() {
    m_list.setIndexName(m_profile.openingIndex);
    m_list.open(m_profile.table);
    m_reminder.open();
    Q_EMIT reminderChanged();
    // The list has just been opened, so there is no pending edit to settle.
    chooseRecordUnchecked(RecordChoice::NotPaid);
}

void LedgerBook::close() {
    m_list.close();
    m_reminder.close();
}

QString LedgerBook::totalText() const {
    return LedgerTotal::text(m_total);
}

int LedgerBook::count() const {
    return m_list.isOpen() ? m_list.recordCount() : 0;
}

void LedgerBook::setRecordDates(const DateBoxes& dates) {
    // Stored only; the new dates take effect at the next choice.
    m_recordDates = dates;
}

void LedgerBook::setSearchDates(const DateBoxes& dates) {
    m_searchDates = dates;
}

// ---- choices ---------------------------------------------------------------------------------

bool LedgerBook::chooseRecord(RecordChoice choice) {
    // The profile is asked before settle, so a choice it does not offer cannot post a pending edit
    // as a side effect.
    if (!m_profile.recordOption(choice) || !m_list.isOpen() || !settle())
        return false;
    return chooseRecordUnchecked(choice);
}

// Applies a choice without settling or asking the profile, for use after opening, copying or
// writing instalments. On false the former filter and label stay in place.
bool LedgerBook::chooseRecordUnchecked(RecordChoice choice) {
    const QDate today = m_clock.today();
    // The boxes must be filled before they are read below: on 10/02/2026 they become 01/02/2026
    // and 28/02/2026, then follow the same path as typed dates.
    if (choice == RecordChoice::CurrentMonth)
        m_recordDates = {Dates::toText(Dates::firstDayOfMonth(today)),
                         Dates::toText(Dates::lastDayOfMonth(today))};
    const DateEntry from(m_recordDates.from);
    const DateEntry to(m_recordDates.to);
    // All and Overdue ignore the boxes, so a malformed date does not block them.
    const bool dated = choice != RecordChoice::All && choice != RecordChoice::Overdue;
    if (dated) {
        const QString refusal = DateEntry::refusalOf({from, to});
        if (!refusal.isEmpty()) {
            m_messages.warn(refusal);
            return false;
        }
    }
    // A range needs both dates. With one box filled, Paid and NotPaid apply without a date limit,
    // and Range returns false without a message.
    const bool range = from.isValid() && to.isValid();

    Filter filter;
    switch (choice) {
    case RecordChoice::NotPaid:
    case RecordChoice::CurrentMonth:
        notPaid(filter);
        break;
    case RecordChoice::Paid:
        paid(filter);
        break;
    case RecordChoice::All:
        // Emptied so that a later Paid or NotPaid is not narrowed by the old range.
        m_recordDates = {};
        break;
    case RecordChoice::Overdue:
        // Taking the reminder's day keeps this choice and the panel in step when the window stays
        // open past midnight.
        overdue(filter, m_reminder.day());
        break;
    case RecordChoice::Range:
        if (!range)
            return false;
        break;
    }
    // The range bounds the due date even for paid records: Paid with 01/03 to 31/03 lists what was
    // due in March, whenever it was paid.
    if (dated && range)
        dueBetween(filter, from.date(), to.date());
    m_list.setFilter(filter);
    setLabel(choice);
    Q_EMIT filterChanged();
    return true;
}

bool LedgerBook::chooseSearch(SearchChoice choice) {
    const LedgerProfile::SearchOption* option = m_profile.searchOption(choice);
    // Finding the option here is also what lets askName use it without a check of its own.
    if (!option || !m_list.isOpen() || !settle())
        return false;
    const DateEntry from(m_searchDates.from);
    const DateEntry to(m_searchDates.to);
    const bool dated = choice != SearchChoice::All && choice != SearchChoice::Overdue;
    if (dated) {
        const QString refusal = DateEntry::refusalOf({from, to});
        if (!refusal.isEmpty()) {
            m_messages.warn(refusal);
            return false;
        }
    }
    const bool range = from.isValid() && to.isValid();

    Filter filter;
    switch (choice) {
    case SearchChoice::Range:
        if (!range)
            return false;
        break;
    case SearchChoice::Paid:
        paid(filter);
        break;
    case SearchChoice::NotPaid:
        notPaid(filter);
        break;
    case SearchChoice::ReferenceAll:
    case SearchChoice::ReferencePaid:
    case SearchChoice::ReferenceNotPaid:
    case SearchChoice::Creditor: {
        // The dates were checked first, so a bad one is refused before the name is asked.
        // Cancelling the prompt leaves the current filter as it was.
        const std::optional<QString> name = askName(choice);
        if (!name)
            return false;
        // Creditor searches Name and the three reference choices search Reference. The status is
        // added on top, for Creditor only when the profile limits it to open records.
        filter.matches(choice == SearchChoice::Creditor ? Name : Reference, *name);
        if (choice == SearchChoice::ReferencePaid)
            paid(filter);
        if (choice == SearchChoice::ReferenceNotPaid ||
            (choice == SearchChoice::Creditor && m_profile.creditorOpenOnly))
            notPaid(filter);
        break;
    }
    case SearchChoice::Overdue:
        overdue(filter, m_reminder.day());
        break;
    case SearchChoice::All:
        m_searchDates = {};
        break;
    }
    if (dated && range)
        dueBetween(filter, from.date(), to.date());
    m_list.setFilter(filter);
    // A record choice and a search choice exclude each other; setLabel resets the search choice in
    // the same way.
    m_recordChoice.reset();
    m_searchChoice = choice;
    Q_EMIT filterChanged();
    return true;
}

// Offers the current record's value as the starting text. Null means the prompt was cancelled,
// which differs from an empty text that was accepted.
std::optional<QString> LedgerBook::askName(SearchChoice choice) {
    const QString field = choice == SearchChoice::Creditor ? Name : Reference;
    const QString current = m_list.isEmpty() ? QString() : m_list.value(field).toString();
    const std::optional<QString> typed =
        m_messages.input(FilterTitle, m_profile.searchOption(choice)->prompt, current);
    if (!typed)
        return std::nullopt;
    // "silva" is searched as "SILVA".
    return typed->toUpper();
}

// The choice is recorded even when the profile has no option for it; the label is then empty.
void LedgerBook::setLabel(RecordChoice choice) {
    const LedgerProfile::RecordOption* option = m_profile.recordOption(choice);
    m_label = option ? option->label : QString();
    m_recordChoice = choice;
    m_searchChoice.reset();
}

void LedgerBook::setOrder(Order order) {
    if (!m_list.isOpen() || !settle())
        return;
    m_list.setIndexName(order == Order::DueDate ? m_profile.dueIndex : ReferenceIndex);
    Q_EMIT filterChanged();
}

void LedgerBook::enterSearchTab() {
    chooseSearch(m_profile.searchTabChoice);
}

void LedgerBook::enterRecordTab() {
    // Besides lifting the filter, this empties the record date boxes. If the pending edit cannot
    // be settled, both stay.
    chooseRecord(RecordChoice::All);
}

// ---- editing ---------------------------------------------------------------------------------

bool LedgerBook::isEditing() const {
    return m_list.state() == Cursor::State::Insert || m_list.state() == Cursor::State::Edit;
}

// Asks the table and not the filtered list, so hidden records count too: a highest code of 57
// gives 58, and an empty table gives 1.
double LedgerBook::nextCode() const {
    const QVariant highest =
        Query::scalar(m_db, QStringLiteral("SELECT MAX(%1) FROM %2")
                                .arg(quoteIdentifier(Code), quoteIdentifier(m_profile.table)));
    return highest.isNull() ? 1 : highest.toDouble() + 1;
}

bool LedgerBook::newRecord() {
    if (!m_list.isOpen() || !settle())
        return false;
    // Once the filter is gone no choice describes the list, so the label and both choices are
    // cleared with it.
    m_list.clearFilter();
    m_label.clear();
    m_recordChoice.reset();
    m_searchChoice.reset();
    const double code = nextCode();
    m_list.setIndexName(CodeIndex);
    m_list.last();
    if (!m_list.append())
        return false;
    const QDate today = m_clock.today();
    m_list.setValue(Code, code);
    if (m_profile.numbersInstalment)
        m_list.setValue(Instalment, 1);
    m_list.setValue(IssueDate, today);
    m_list.setValue(DueDate, today);
    // The values set above are defaults, not typing. The flag stays false until setField is used,
    // which lets settle and leave drop an untouched record.
    m_operatorEdited = false;
    Q_EMIT filterChanged();
    return true;
}

void LedgerBook::setField(const QString& field, const QVariant& value) {
    if (!m_list.isOpen())
        return;
    // Typing into an empty list starts a record, also when it is empty because the filter hides
    // everything. Testing isEditing first avoids starting another while one is pending.
    if (!isEditing() && m_list.isEmpty() && !newRecord())
        return;
    if (!m_list.edit())
        return;
    m_list.setValue(field, value);
    // Only setField raises this flag; values set by newRecord or toggleStatus do not.
    m_operatorEdited = true;
}

// Reports the first missing field and returns where the focus should go. Only a null amount is
// refused, so 0 passes; a reference of blanks counts as missing.
LedgerBook::Focus LedgerBook::checkRecord() {
    if (m_list.isNull(Amount)) {
        m_messages.error(m_profile.blankAmountMessage, QStringLiteral("Erro"));
        return Focus::Amount;
    }
    if (m_list.value(Reference).toString().trimmed().isEmpty()) {
        m_messages.error(m_profile.blankReferenceMessage, QStringLiteral("Erro"));
        return Focus::Name;
    }
    return Focus::None;
}

// None means that no field was refused, not that a record was stored: a closed list, an empty one
// and a failed post return it too. Callers that need to know also test isEditing.
LedgerBook::Focus LedgerBook::save() {
    if (!m_list.isOpen() || m_list.isEmpty())
        return Focus::None;
    const Focus refused = checkRecord();
    if (refused != Focus::None)
        return refused;
    // Taken before the post, because a record just paid may fall outside a not-paid filter and no
    // longer be the current one.
    const Remembered remembered{m_list.value(Name).toString(), m_list.value(Reference).toString(),
                                m_list.value(Amount), m_list.value(DueDate).toDate()};
    const bool wasPaid = isPaid(m_list.value(PaymentDate));
    // A record that is not being edited skips the post but still gets the message and, when paid,
    // the offer of a copy.
    if (isEditing() && !m_list.post())
        return Focus::None;
    m_operatorEdited = false;
    m_messages.inform(m_profile.savedMessage, ConfirmTitle);
    if (wasPaid)
        offerCopy(remembered);
    reloadReminder();
    return Focus::None;
}

void LedgerBook::offerCopy(const Remembered& remembered) {
    if (!remembered.due.isValid()) {
        m_messages.inform(NoDueDateMessage);
        return;
    }
    if (!m_messages.confirm(CopyQuestion, ConfirmTitle))
        return;
    // Counted from the old due date, not from today: a bill due 31/01/2026 and paid in March is
    // copied with 28/02/2026.
    const QDate due = Dates::addMonths(remembered.due, 1);
    // No payment date is carried over, so the copy starts as an open account, with a new code and
    // today's issue date.
    QVariantMap copy{
        {Code, nextCode()},      {Reference, remembered.reference},
        {Name, remembered.name}, {IssueDate, m_clock.today()},
        {DueDate, due},
    };
    // The direct insert below does not pass through the list's post handler, so the amount is
    // rounded here as well.
    if (!remembered.amount.isNull())
        copy.insert(Amount, NumberFormat::round(remembered.amount.toDouble(), 2));
    m_db.insertRow(m_profile.table, copy);
    m_messages.inform(CopiedMessage + Dates::toText(due) + QLatin1Char('!'));
    reloadReminder();
    chooseRecordUnchecked(m_profile.afterCopy);
}

void LedgerBook::cancel() {
    if (!m_list.isOpen())
        return;
    m_list.cancel();
    m_operatorEdited = false;
    // A cancel neither posts nor deletes, so the total is refreshed here instead of relying on
    // those signals.
    recomputeTotal();
}

bool LedgerBook::remove() {
    if (!m_list.isOpen() || m_list.isEmpty())
        return false;
    bool removed = false;
    if (m_messages.confirm(DeleteQuestion, ConfirmTitle)) {
        removed = m_list.remove();
        m_operatorEdited = false;
    }
    reloadReminder();
    return removed;
}

// The two directions end differently. Reversing posts directly, without the saved message or the
// copy offer. Paying goes through save, which finds the date just set, treats the record as paid
// and offers next month's copy.
bool LedgerBook::toggleStatus() {
    if (!m_list.isOpen() || m_list.isEmpty())
        return false;
    if (isPaid(m_list.value(PaymentDate))) {
        if (!m_messages.confirm(m_profile.reverseQuestion, ConfirmTitle))
            return false;
        // Checked before editing starts, so a record lacking an amount or reference gets a message
        // and stays out of edit state.
        if (checkRecord() != Focus::None || !m_list.edit())
            return false;
        m_list.setValue(PaymentDate, QVariant());
        if (!m_list.post())
            return false;
        m_operatorEdited = false;
        reloadReminder();
        return true;
    }
    if (!m_messages.confirm(PayQuestion, ConfirmTitle) || !m_list.edit())
        return false;
    m_list.setValue(PaymentDate, m_clock.today());
    // Both tests are needed: save also returns None when the post fails, and the record is then
    // still being edited.
    return save() == Focus::None && !isEditing();
}

LedgerBook::Status LedgerBook::status() const {
    Status s;
    // With no current row the status reads as not paid, with an empty date and the pay button.
    const bool hasRow = m_list.isOpen() && !m_list.isEmpty();
    s.paid = hasRow && isPaid(m_list.value(PaymentDate));
    s.caption = s.paid ? m_profile.paidCaption : NotPaidCaption;
    s.date = s.paid ? Dates::toText(m_list.value(PaymentDate).toDate()) : QString();
    s.button = s.paid ? ReverseCaption : PayCaption;
    return s;
}

// Ends a pending edit before the list moves or changes. Unlike save it posts without the saved
// message or the copy offer. On false the edit is still open and the caller must stay on the
// record; focus may be null and is written only when the fields were checked.
bool LedgerBook::settle(Focus* focus) {
    if (!isEditing())
        return true;
    // A new record nobody typed into is no record.
    if (m_list.state() == Cursor::State::Insert && !m_operatorEdited) {
        m_list.cancel();
        return true;
    }
    const Focus refused = checkRecord();
    if (focus)
        *focus = refused;
    if (refused != Focus::None)
        return false;
    // A post can fail after the fields passed; focus then holds None although the result is false.
    if (!m_list.post())
        return false;
    m_operatorEdited = false;
    reloadReminder();
    return true;
}

bool LedgerBook::leave(Focus* focus) {
    if (!m_list.isOpen() || !isEditing())
        return true;
    // Wider than the rule in settle: an existing record in edit state is also dropped when nothing
    // was typed, not just a new one.
    if (!m_operatorEdited) {
        m_list.cancel();
        return true;
    }
    // Leaving goes through save, so the user sees the saved message and, for a paid record, the
    // copy offer.
    const Focus refused = save();
    if (focus)
        *focus = refused;
    return refused == Focus::None && !isEditing();
}

void LedgerBook::instalmentsWritten() {
    if (!m_list.isOpen())
        return;
    // The series was written without this list's cursor, so no signal of its own announces the new
    // rows.
    reloadReminder();
    chooseRecordUnchecked(RecordChoice::NotPaid);
}

void LedgerBook::move(void (Cursor::*step)()) {
    // When settle refuses, the step is not taken and the cursor stays on the record to be
    // completed.
    if (m_list.isOpen() && settle())
        (m_list.*step)();
}

void LedgerBook::first() {
    move(&Cursor::first);
}

void LedgerBook::prior() {
    move(&Cursor::prior);
}

void LedgerBook::next() {
    move(&Cursor::next);
}

void LedgerBook::last() {
    move(&Cursor::last);
}

// ---- locating --------------------------------------------------------------------------------

void LedgerBook::locateCode() {
    if (!m_list.isOpen())
        return;
    const std::optional<QString> typed = m_messages.input(m_profile.codeLocateTitle, CodePrompt);
    // Settling waits until the prompt is accepted, so cancelling it leaves the pending edit
    // untouched.
    if (!typed || !settle())
        return;
    // The code is read as a decimal number because codes are kept as doubles.
    const std::optional<double> code = MoneyParse::parse(*typed);
    if (!code) {
        m_messages.warn(QStringLiteral("'%1' não é um número válido").arg(typed->trimmed()));
        return;
    }
    if (!m_list.locate(Code, *code))
        m_messages.inform(m_profile.codeNotFoundMessage);
}

void LedgerBook::locateReference() {
    if (!m_list.isOpen())
        return;
    const std::optional<QString> typed =
        m_messages.input(m_profile.referenceLocateTitle, NamePrompt);
    if (!typed || !settle())
        return;
    if (!m_list.locate(Reference, *typed))
        m_messages.inform(ReferenceNotFoundMessage);
}

void LedgerBook::findNearest(const QString& typed) {
    if (!m_list.isOpen() || !settle())
        return;
    // The typed text is a reference, so the list must be ordered by reference before the nearest
    // search. The order is switched only when another index is active, and remains afterwards.
    if (m_list.indexName().compare(ReferenceIndex, Qt::CaseInsensitive) != 0)
        m_list.setIndexName(ReferenceIndex);
    m_list.findNearest({typed});
}

// ---- totals ----------------------------------------------------------------------------------

void LedgerBook::recomputeTotal() {
    // Summed from the list's own cursor, so the figure belongs to the current filter; the signal
    // goes out even if the sum is unchanged.
    m_total = LedgerTotal::of(m_list);
    Q_EMIT totalChanged();
}

void LedgerBook::reloadReminder() {
    m_reminder.reload();
    Q_EMIT reminderChanged();
}
