/*
 * Edits and checks promissory notes on top of IssuedDocuments, which receives the table and field
 * names through noteLayout. The due date is kept as three fields, Dia, Mes and Ano; dueDate reads
 * them back from the cursor and lets DueDate judge them. Aos holds the same date in words, written
 * on request by writeDueDateInWords and brought into line again by preparePrint before printing.
 * Choosing a payee or an issuer copies values into the note's own fields.
 */
#include "receipts/core/promissorynotes.h"

#include "common/dateinwords.h"
#include "common/messages.h"
#include "registries/core/companydata.h"

namespace {

const QString Dia = QStringLiteral("Dia");
const QString Mes = QStringLiteral("Mes");
const QString Ano = QStringLiteral("Ano");
const QString Aos = QStringLiteral("Aos");

// A function rather than a constant: Table and DeleteQuestion are defined further down, and a
// constant here would be initialised before them and copy empty strings.
IssuedDocuments::Layout noteLayout() {
    return {PromissoryNotes::Table, QStringLiteral("Valor"), QStringLiteral("Ou"),
            QStringLiteral("Data extenso"), PromissoryNotes::DeleteQuestion};
}

// Pads with zeros on the left: 4 at width 2 gives "04". Null must be caught first, since
// toLongLong would turn it into 0 and show "00" for a part not chosen. Longer numbers are not cut.
QString digits(const QVariant& value, int width) {
    if (value.isNull())
        return {};
    return QStringLiteral("%1").arg(value.toLongLong(), width, 10, QLatin1Char('0'));
}

} // namespace

const QString PromissoryNotes::Table = QStringLiteral("BD_NP");
const QString PromissoryNotes::DeleteQuestion =
    QStringLiteral("Deseja realmente apagar essa nota?");

PromissoryNotes::PromissoryNotes(Database& db, const Clock& clock, Messages& messages,
                                 QObject* parent)
    : IssuedDocuments(db, clock, messages, noteLayout(), parent) {}

void PromissoryNotes::setDueDay(const QString& day) {
    setText(Dia, day);
}

void PromissoryNotes::setDueMonth(const QString& month) {
    setText(Mes, month);
}

void PromissoryNotes::setDueYear(const QString& year) {
    setText(Ano, year);
}

QString PromissoryNotes::dueDay() const {
    return cursor().isOpen() ? digits(cursor().value(Dia), 2) : QString();
}

QString PromissoryNotes::dueMonth() const {
    // The month is returned as the field gives it, without the padding applied to day and year.
    return cursor().isOpen() ? cursor().value(Mes).toString() : QString();
}

QString PromissoryNotes::dueYear() const {
    return cursor().isOpen() ? digits(cursor().value(Ano), 4) : QString();
}

DueDate PromissoryNotes::dueDate() const {
    return DueDate::read(dueDay(), dueMonth(), dueYear());
}

bool PromissoryNotes::writeDueDateInWords() {
    const DueDate due = dueDate();
    // The check comes before the write, so an invalid date leaves the earlier words in Aos.
    if (!due.isValid()) {
        m_messages.warn(due.message());
        return false;
    }
    setValue(Aos, DateInWords::write(due.date()));
    return true;
}

void PromissoryNotes::choosePayee(const CompanyData& company) {
    setValue(QStringLiteral("Pagarei"), company.name);
    setValue(QStringLiteral("Cpf"), company.taxNumber);
}

void PromissoryNotes::chooseIssuer(const CustomerChoices::Customer& customer) {
    setValue(QStringLiteral("Emitente"), customer.nome);
    setValue(QStringLiteral("End_emitente"), customer.endereco);
    setValue(QStringLiteral("Cpf_emitente"), customer.cic);
    setValue(QStringLiteral("Rg_emitente"), customer.rg);
    // Cidade and Uf are what NoteTexts::payablePlace prints, so the issuer's city becomes the
    // place of payment.
    setValue(QStringLiteral("Cidade"), customer.cidade);
    setValue(QStringLiteral("Uf"), customer.uf);
}

void PromissoryNotes::search(const QString& text) {
    // Notes have no index on the issuer: the cursor orders by the field itself.
    if (cursor().indexFields() != QStringList{QStringLiteral("Emitente")})
        cursor().setIndexFields(QStringLiteral("Emitente"));
    cursor().findNearest({text});
    Q_EMIT buttonsChanged();
}

QString PromissoryNotes::text(const QString& field) const {
    // Day and year take the padded form here too, so a caller asking by field name gets the same
    // "04" as from dueDay.
    if (field == Dia)
        return dueDay();
    if (field == Ano)
        return dueYear();
    return IssuedDocuments::text(field);
}

// Warns without stopping anything, as there is no result to return; preparePrint is the one that
// refuses an invalid date.
void PromissoryNotes::beforeAmount() {
    const DueDate due = dueDate();
    if (!due.isValid())
        m_messages.warn(due.message());
}

bool PromissoryNotes::preparePrint() {
    const DueDate due = dueDate();
    if (!due.isValid()) {
        m_messages.warn(due.message());
        return false;
    }
    // The note states its due date twice, in figures and in words: the words follow the date.
    const QString words = DateInWords::write(due.date());
    // Writes only when the words differ, so a note whose words already match its date is not
    // touched by printing.
    if (text(Aos) != words)
        setValue(Aos, words);
    return true;
}
