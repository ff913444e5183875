/*
 * Keeps a separate cursor on the orders table and narrows it for the status search screen. The
 * filter methods replace one another's filter through filterBy() and leave a period in force,
 * while setPeriod() and showAll() drop both before going on. The count and amount are stored by
 * computeTotals(), so they describe the view as it was at the last call, not necessarily the
 * current one. The report is built from the cursor itself.
 */
#include "service_orders/core/statussearch.h"

#include <QRegularExpression>

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "registries/core/employees.h"
#include "service_orders/core/statussearchreport.h"

#include <optional>

namespace {

const QString Table = QStringLiteral("TOrdemServico");

} // namespace

const QString StatusSearch::Caption = QStringLiteral("Pesquisa Andamento das O.S");
const QString StatusSearch::InitialStatus = QStringLiteral("EM ABERTO");
const QString StatusSearch::LeaveQuestion = QStringLiteral("Deseja sair da tela de pesquisa?");
const QString StatusSearch::LeaveTitle = QStringLiteral("SAIR");
const QString StatusSearch::TechnicianRole = QStringLiteral("TÉCNICO");

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid.
const QStringList& StatusSearch::statuses() {
    static const QStringList list{
        QStringLiteral("EM ABERTO"),
        QStringLiteral("PENDENTE"),
        QStringLiteral("CANCELADO"),
        QStringLiteral("FINALIZADO"),
        QStringLiteral("ABANDONADA PELO CLIENTE"),
        QStringLiteral("ENTREGUE"),
        QStringLiteral("RETORNOU"),
        QStringLiteral("NA BANCADA"),
        QStringLiteral("FALTANDO PEÇAS"),
        QStringLiteral("AGUARDANDO PEÇAS"),
    };
    return list;
}

QList<TableModel::Column> StatusSearch::gridColumns() {
    return {
        {QStringLiteral("Data"), QStringLiteral("Data OS")},
        {QStringLiteral("Codigo"), QStringLiteral("Nº OS")},
        {QStringLiteral("DataEntrega"), QStringLiteral("Previsão Entrega")},
        {QStringLiteral("NomeCliente"), QStringLiteral("Nome do Cliente")},
        {QStringLiteral("Andamento"), QStringLiteral("Situação")},
        {QStringLiteral("Tecnico"), QStringLiteral("Técnico")},
        {QStringLiteral("VrTotal"), QStringLiteral("VrTotal")},
        {QStringLiteral("DefeitoReclama"), QStringLiteral("Defeito Reclamado")},
    };
}

// A box holding nothing but separators, such as "  /  /    ", counts as empty, while "12/  /    "
// counts as typed and must then parse as a date.
bool StatusSearch::isDateTyped(const QString& text) {
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return text.contains(digit);
}

// The table must be open and its index chosen before the first filter is applied, because
// filterBy() searches the cursor at once.
StatusSearch::StatusSearch(Database& db)
    : m_orders(std::make_unique<Cursor>(db)) {
    m_orders->open(Table);
    m_orders->setIndexName(QStringLiteral("ByChave"));
    filterByStatus(InitialStatus);
}

StatusSearch::~StatusSearch() = default;

QStringList StatusSearch::technicians() const {
    return Employees::namesWithRole(m_orders->database(), TechnicianRole,
                                    Employees::NameOrder::Name);
}

void StatusSearch::filterByStatus(const QString& text) {
    filterBy(QStringLiteral("Andamento"), text, true);
    computeTotals();
}

// Unlike the status and customer searches, moving to the first match here respects upper and lower
// case.
void StatusSearch::filterByTechnician(const QString& name) {
    filterBy(QStringLiteral("Tecnico"), name, false);
    computeTotals();
}

void StatusSearch::filterByCustomer(const QString& text) {
    filterBy(QStringLiteral("NomeCliente"), text, true);
}

// The old filter is cleared first so that the search can reach orders it was hiding. The match is
// remembered as a bookmark because setting the new filter may move the cursor.
void StatusSearch::filterBy(const QString& field, const QString& text, bool ignoreCaseWhenMoving) {
    m_orders->clearFilter();
    std::optional<Cursor::Bookmark> found;
    if (m_orders->locate(field, text, {true, ignoreCaseWhenMoving}))
        found = m_orders->bookmark();
    m_orders->setFilter(Filter().startsWith(field, text));
    // The order found stays current when the filter keeps it; otherwise the view's first.
    if (found && m_orders->bookmarkValid(*found))
        m_orders->gotoBookmark(*found);
}

QString StatusSearch::setPeriod(const QString& fromText, const QString& toText) {
    // With just one of the two dates typed there is no period: the view is cleared of range and
    // filter and shows the orders without limits.
    const bool both = isDateTyped(fromText) && isDateTyped(toText);
    QDate bounds[2];
    if (both) {
        const QString texts[2] = {fromText.trimmed(), toText.trimmed()};
        for (int i = 0; i < 2; ++i) {
            // Both dates are parsed before the cursor is touched, so a bad second date cannot
            // leave the view half changed.
            const std::optional<QDate> date = Dates::fromText(texts[i]);
            if (!date)
                return QStringLiteral("'%1' não é uma data válida").arg(texts[i]);
            bounds[i] = *date;
        }
    }
    m_orders->cancelRange();
    m_orders->clearFilter();
    if (both) {
        // The range bounds are dates, so the date index has to be current before the range is set.
        m_orders->setIndexName(QStringLiteral("byData"));
        m_orders->setRange({bounds[0]}, {bounds[1]});
    }
    computeTotals();
    // An empty text means the command was carried out.
    return {};
}

void StatusSearch::showAll() {
    m_orders->cancelRange();
    m_orders->clearFilter();
    computeTotals();
}

// Reads the rows by number, starting at 1, instead of stepping the cursor through them. A null
// amount adds 0.
void StatusSearch::computeTotals() {
    m_count = m_orders->recordCount();
    m_amount = 0;
    for (int row = 1; row <= m_count; ++row)
        m_amount += m_orders->valueAt(row, QStringLiteral("VrTotal")).toDouble();
}

QString StatusSearch::amountText() const {
    return NumberFormat::format(m_amount, QStringLiteral("R$ ###,###,##0.00"));
}

QString StatusSearch::countText() const {
    return QStringLiteral("Total de Registro: %1").arg(m_count);
}

// The caller owns the report. It takes its rows from the cursor as it stands now, so it does not
// depend on the stored count and amount.
std::unique_ptr<StatusSearchReport> StatusSearch::report(const QString& fromText,
                                                         const QString& toText) const {
    return std::make_unique<StatusSearchReport>(*m_orders, fromText, toText);
}
