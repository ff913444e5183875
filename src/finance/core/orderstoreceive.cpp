/*
 * Lists the orders still to be paid through a filtered cursor and settles the current one by
 * dating it. The filter and index are set in the constructor, before open() names the table. The
 * text getters and settle() work on whichever row the cursor stands on, so moving cursor() changes
 * what they return and what gets settled.
 */
#include "finance/core/orderstoreceive.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/numberformat.h"
#include "data/filter.h"

namespace {

const QString ReceiptDate = QStringLiteral("DtOs");
const QString Total = QStringLiteral("VrTotal");

} // namespace

const QString OrdersToReceive::NothingToSettleMessage =
    QStringLiteral("Não existe valor a ser quitado!");
const QString OrdersToReceive::SettleQuestion =
    QStringLiteral("Confirme o recebimento desda conta!");
const QString OrdersToReceive::SettleTitle = QStringLiteral("Confirmar");
const QString OrdersToReceive::SettledMessage =
    QStringLiteral("Pagamento Contabilizado verique seu fluxo de caixa!");

OrdersToReceive::OrdersToReceive(Database& db, const Clock& clock, Messages& messages)
    : m_clock(clock)
    , m_messages(messages)
    , m_orders(db) {
    Filter filter;
    // The null receipt date is what keeps an order listed: settle() fills this same field, so the
    // posted row stops matching the filter.
    filter.isNull(ReceiptDate)
        .equal(QStringLiteral("Andamento"), QStringLiteral("FINALIZADO"))
        .equal(QStringLiteral("OsOc"), QStringLiteral("PV"));
    m_orders.setFilter(filter);
    m_orders.setIndexName(QStringLiteral("ByChave"));
}

void OrdersToReceive::open() {
    m_orders.open(QStringLiteral("TOrdemServico"));
}

void OrdersToReceive::close() {
    m_orders.close();
}

QString OrdersToReceive::number() const {
    if (!m_orders.isOpen() || m_orders.isEmpty())
        return {};
    return NumberFormat::format(m_orders.value(QStringLiteral("Codigo")).toDouble(),
                                QStringLiteral("000000"));
}

QString OrdersToReceive::customer() const {
    if (!m_orders.isOpen() || m_orders.isEmpty())
        return {};
    return m_orders.value(QStringLiteral("NomeCliente")).toString();
}

// A null total reads as blank, the same condition under which settle() refuses; a total of 0 is
// not null, so it is shown and can be settled.
QString OrdersToReceive::total() const {
    if (!m_orders.isOpen() || m_orders.isEmpty() || m_orders.isNull(Total))
        return {};
    return NumberFormat::currency(m_orders.value(Total).toDouble());
}

bool OrdersToReceive::settle() {
    if (!m_orders.isOpen() || m_orders.isEmpty() || m_orders.isNull(Total)) {
        m_messages.inform(NothingToSettleMessage);
        return false;
    }
    // The steps run in order and the first refusal ends them: no edit without confirmation, and no
    // success message unless post() returned true.
    if (!m_messages.confirm(SettleQuestion, SettleTitle))
        return false;
    if (!m_orders.edit())
        return false;
    m_orders.setValue(ReceiptDate, m_clock.today());
    if (!m_orders.post())
        return false;
    m_messages.inform(SettledMessage);
    return true;
}
