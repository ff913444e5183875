/*
 * Turns one panel of typed text into a run of monthly rows in tbreceber. The count and the entry
 * choice are set beforehand and persist between calls. Generating checks the input in a fixed
 * order, stops at the first message, then takes numbers and due dates from the series and inserts
 * the rows inside one transaction.
 */
#include "finance/core/instalmentplan.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/messages.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/database.h"
#include "data/transaction.h"
#include "finance/core/accountrules.h"
#include "finance/core/dateentry.h"

using namespace AccountRules;

const QString InstalmentPlan::MissingFieldsMessage =
    QStringLiteral("Campo Data, Nº Documento, Cliente(Credor), Referência Não pode ser nulo!");
const QString InstalmentPlan::TooFewMessage =
    QStringLiteral("So é possivel gerar parcelas ! se campo Nº Parcelas for Igual ou Maior que 2 "
                   "! \n Cadastre esse numero de parcela desejada manualmente!");
const QString InstalmentPlan::GeneratedMessage = QStringLiteral("Parcelas Geradas Com Sucesso!");
const QString InstalmentPlan::InvalidDateMessage = QStringLiteral("Data Inválida!");

InstalmentPlan::InstalmentPlan(Database& db, const Clock& clock, Messages& messages)
    : m_db(db)
    , m_clock(clock)
    , m_messages(messages) {}

void InstalmentPlan::setCountText(const QString& text) {
    // Text that is not a whole number keeps the former count, while "0" or "-3" is stored and
    // refused later by generate.
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    if (ok)
        m_count = count;
}

QString InstalmentPlan::summary(Entry entry, const QString& countText) {
    const QString start =
        entry == Entry::No ? QStringLiteral("Sem Entrada + ") : QStringLiteral("Entrada + ");
    return start + countText + QStringLiteral(" Parcela(s)");
}

QList<InstalmentPlan::Instalment> InstalmentPlan::series(const QDate& start) const {
    QList<Instalment> list;
    // With a count of 3 from 31/01/2026, an entry gives numbers 0 to 3 due 31/01, 28/02, 31/03 and
    // 30/04. Counting from the start, not from the previous due date, brings back day 31 after
    // February.
    for (int k = firstNumber(); k <= m_count; ++k)
        list.append({k, Dates::addMonths(start, k)});
    return list;
}

bool InstalmentPlan::generate(const Input& input) {
    const DateEntry date(input.date);
    // A blank date counts as a missing field; a malformed one passes here and is reported after
    // the count check.
    if (date.isEmpty() || input.document.trimmed().isEmpty() ||
        input.customer.trimmed().isEmpty() || input.reference.trimmed().isEmpty()) {
        m_messages.inform(MissingFieldsMessage);
        return false;
    }
    if (m_count <= 1) {
        m_messages.inform(TooFewMessage);
        return false;
    }
    if (!date.isValid()) {
        m_messages.warn(InvalidDateMessage);
        return false;
    }
    const std::optional<double> amount = MoneyParse::parse(input.amount);
    // Zero is accepted; unreadable text and negative amounts are refused.
    if (!amount || *amount < 0) {
        m_messages.warn(QStringLiteral("'%1' não é um valor de parcela válido").arg(input.amount));
        return false;
    }
    bool numbered = false;
    const qlonglong document = input.document.trimmed().toLongLong(&numbered);
    if (!numbered) {
        m_messages.warn(QStringLiteral("'%1' não é um número de documento válido")
                            .arg(input.document.trimmed()));
        return false;
    }

    // Read once, so the rows share an issue date even if midnight passes during the loop.
    const QDate today = m_clock.today();
    Transaction transaction(m_db);
    for (const Instalment& instalment : series(date.date())) {
        QVariantMap row{
            {Code, double(document)},
            {Name, input.customer},
            {Reference, input.reference},
            {AccountRules::Instalment, instalment.number},
            {IssueDate, today},
            {DueDate, instalment.due},
            {Amount, NumberFormat::round(*amount, 2)},
        };
        // Without notes the column is left out of the row.
        if (!input.notes.isEmpty())
            row.insert(QStringLiteral("Observacoes"), input.notes);
        m_db.insertRow(QStringLiteral("tbreceber"), row);
    }
    transaction.commit();
    m_messages.inform(GeneratedMessage);
    return true;
}
