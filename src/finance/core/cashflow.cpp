/*
 * Adds up the money in and out of a period and keeps cursors on the rows behind the figures.
 * compute() sums four tables, then filters the two payment lists; openDrillDown() filters the
 * sales or the orders by the stored period, and openItems() the items of one of them. Sums and
 * lists take their conditions from the same filter functions, so a change there reaches both.
 * m_mode decides which pair of cursors drillDown() and items() hand out.
 */
#include "finance/core/cashflow.h"

#include "common/numberformat.h"
#include "data/database.h"
#include "finance/core/accountrules.h"
#include "finance/core/cents.h"
#include "finance/core/ledgertotal.h"

namespace {

const QString OrderTotal = QStringLiteral("VrTotal");
const QString SaleTotal = QStringLiteral("VrVenda");

FieldDef subTotalField() {
    FieldDef field;
    field.name = QStringLiteral("SubTotal");
    field.type = FieldType::Money;
    field.displayFormat = QStringLiteral("R$ ###,##0.00");
    return field;
}

// Quantity times unit price, in cents like every amount.
QVariant subTotal(const Cursor& items) {
    // A missing quantity or price leaves the subtotal empty instead of zero.
    if (items.isNull(QStringLiteral("Qtd")) || items.isNull(QStringLiteral("ValorUni")))
        return {};
    // Qtd 0.335 at ValorUni 9.90 gives 3.3165, rounded to 3.32.
    return NumberFormat::round(items.value(QStringLiteral("Qtd")).toDouble() *
                                   items.value(QStringLiteral("ValorUni")).toDouble(),
                               2);
}

} // namespace

CashFlow::CashFlow(Database& db)
    : m_db(db)
    , m_entries(db)
    , m_exits(db)
    , m_salesList(db)
    , m_ordersList(db)
    , m_saleItems(db)
    , m_orderItems(db) {
    m_entries.setIndexFields(AccountRules::PaymentDate);
    m_exits.setIndexFields(AccountRules::PaymentDate);
    m_salesList.setIndexFields(QStringLiteral("CodVenda"));
    m_ordersList.setIndexFields(QStringLiteral("DtOs"));
    m_saleItems.addCalculatedField(subTotalField(), subTotal);
    m_orderItems.addCalculatedField(subTotalField(), subTotal);
    m_saleItems.setIndexName(QStringLiteral("ByLink"));
    m_orderItems.setIndexName(QStringLiteral("ByCodVenda"));
    // Nothing is listed before a period is given.
    Filter none;
    // Asks for rows whose Chave is null, which finds none as long as every row has a key.
    // compute(), openDrillDown() and openItems() replace this filter later.
    none.isNull(QStringLiteral("Chave"));
    for (Cursor* cursor :
         {&m_entries, &m_exits, &m_salesList, &m_ordersList, &m_saleItems, &m_orderItems})
        cursor->setFilter(none);
}

CashFlow::~CashFlow() = default;

void CashFlow::open() {
    m_entries.open(QStringLiteral("tbreceber"));
    m_exits.open(QStringLiteral("tbpagar"));
    m_salesList.open(QStringLiteral("tbVendas"));
    m_ordersList.open(QStringLiteral("TOrdemServico"));
    m_saleItems.open(QStringLiteral("tbItems"));
    m_orderItems.open(QStringLiteral("tbitemsordem"));
}

void CashFlow::close() {
    for (Cursor* cursor :
         {&m_entries, &m_exits, &m_salesList, &m_ordersList, &m_saleItems, &m_orderItems})
        cursor->close();
}

Filter CashFlow::receivedFilter(const QDate& from, const QDate& to) {
    Filter filter;
    // One filter serves receivables and payables, as both tables name the field alike. The lower
    // bound also leaves out unpaid records, whose empty date compares lower than any date.
    filter.greaterOrEqual(AccountRules::PaymentDate, from)
        .lessOrEqual(AccountRules::PaymentDate, to);
    return filter;
}

Filter CashFlow::orderFilter(const QDate& from, const QDate& to) {
    // The dates first: they turn away most rows before the texts are compared.
    Filter filter;
    filter.greaterOrEqual(QStringLiteral("DtOs"), from)
        .lessOrEqual(QStringLiteral("DtOs"), to)
        .equal(QStringLiteral("OsOc"), QStringLiteral("PV"))
        .equal(QStringLiteral("Andamento"), QStringLiteral("FINALIZADO"));
    return filter;
}

Filter CashFlow::saleFilter(const QDate& from, const QDate& to) {
    Filter filter;
    filter.greaterOrEqual(QStringLiteral("DtVenda"), from)
        .lessOrEqual(QStringLiteral("DtVenda"), to)
        .equal(QStringLiteral("VenOs"), QStringLiteral("PV"))
        .equal(QStringLiteral("Finalizada"), QStringLiteral("S"));
    return filter;
}

bool CashFlow::compute(const QDate& from, const QDate& to) {
    // Leaves before anything changes. A start later than the end is not refused: it matches no row
    // and gives zero totals.
    if (!from.isValid() || !to.isValid())
        return false;
    // The sums go to locals first, so a query that throws leaves the members describing the
    // previous period.
    const Filter received = receivedFilter(from, to);
    const Schema& schema = m_db.schema();
    const qint64 receivables = LedgerTotal::sum(m_db, *schema.table(QStringLiteral("tbreceber")),
                                                received, AccountRules::Amount)
                                   .cents;
    const qint64 payables = LedgerTotal::sum(m_db, *schema.table(QStringLiteral("tbpagar")),
                                             received, AccountRules::Amount)
                                .cents;
    const LedgerTotal::Sum orders = LedgerTotal::sum(
        m_db, *schema.table(QStringLiteral("TOrdemServico")), orderFilter(from, to), OrderTotal);
    const LedgerTotal::Sum sales = LedgerTotal::sum(m_db, *schema.table(QStringLiteral("tbVendas")),
                                                    saleFilter(from, to), SaleTotal);
    m_entries.setFilter(received);
    m_exits.setFilter(received);
    // Must be stored before openDrillDown() below, which builds its filter from them.
    m_from = from;
    m_to = to;
    m_receivables = receivables;
    m_payables = payables;
    m_orders = orders.cents;
    m_orderCount = orders.rows;
    m_sales = sales.cents;
    m_saleCount = sales.rows;
    // An open drill-down follows to the new period; the item cursors keep their filter until
    // openItems() is called again.
    if (m_mode != Mode::None)
        openDrillDown(m_mode);
    return true;
}

QString CashFlow::entriesText() const {
    return QStringLiteral("Total das Entradas: ") + Cents::money(entriesTotal());
}

QString CashFlow::exitsText() const {
    return QStringLiteral("Total das Saídas: ") + Cents::money(m_payables);
}

QString CashFlow::balanceText() const {
    // Receivables of 100000 cents, orders of 30000, sales of 20000 and payables of 60000 leave
    // 90000 cents, shown as 900,00.
    return QStringLiteral("Saldo Caixa: ") + Cents::money(balance());
}

QString CashFlow::ordersText() const {
    // Decided by the number of rows, not the amount: orders that add up to zero still show a
    // figure.
    return hasOrders()
               ? NumberFormat::format(Cents::toAmount(m_orders), QStringLiteral("R$ ####,##0.00"))
               : QString();
}

QString CashFlow::salesText() const {
    return hasSales()
               ? NumberFormat::format(Cents::toAmount(m_sales), QStringLiteral("R$ ####,##0.00"))
               : QString();
}

QString CashFlow::generalText() const {
    // Orders and sales only, without the receivables that entriesTotal() includes; shows zero when
    // nothing matched.
    return NumberFormat::format(Cents::toAmount(m_orders + m_sales),
                                QStringLiteral("###,###,##0.00"));
}

// Needs an earlier successful compute(), since the period is invalid until then. Mode::None
// changes only the mode and leaves both lists filtered as they were.
void CashFlow::openDrillDown(Mode mode) {
    m_mode = mode;
    if (mode == Mode::Sales)
        m_salesList.setFilter(saleFilter(m_from, m_to));
    else if (mode == Mode::Orders)
        m_ordersList.setFilter(orderFilter(m_from, m_to));
}

QString CashFlow::modeCode() const {
    switch (m_mode) {
    case Mode::Orders:
        return QStringLiteral("OS");
    case Mode::Sales:
        return QStringLiteral("VE");
    case Mode::None:
        break;
    }
    return {};
}

Cursor& CashFlow::drillDown() {
    // Without an open drill-down this falls back to the sales, as openItems() and items() do, so
    // the three stay matched.
    return m_mode == Mode::Orders ? m_ordersList : m_salesList;
}

void CashFlow::openItems(qint64 key) {
    Filter filter;
    // The items name their parent differently: CodVenda for a service order, Link for a sale. Only
    // the current mode's cursor is refiltered.
    if (m_mode == Mode::Orders) {
        filter.equal(QStringLiteral("CodVenda"), key);
        m_orderItems.setFilter(filter);
    } else {
        filter.equal(QStringLiteral("Link"), key);
        m_saleItems.setFilter(filter);
    }
}

Cursor& CashFlow::items() {
    return m_mode == Mode::Orders ? m_orderItems : m_saleItems;
}
