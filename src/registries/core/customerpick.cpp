/*
 * Lets a host screen pick a customer from a private cursor on `tbCliente`. search() moves that
 * cursor, current() takes a snapshot of its row, and choose() passes the snapshot and then the
 * focus target to the receiver. The host can then write the snapshot with copyInto(), so its
 * record holds copied values and not a link to this cursor.
 */
#include "registries/core/customerpick.h"

#include "data/cursor.h"
#include "registries/core/customerpickreceiver.h"

CustomerPick::CustomerPick(Database& db, Mode mode, CustomerPickReceiver& receiver)
    : m_mode(mode)
    , m_receiver(receiver)
    , m_customers(std::make_unique<Cursor>(db)) {
    // The pick's own cursor never leaves the name order, which typing searches.
    m_customers->setIndexName(QStringLiteral("byNome"));
    m_customers->open(QStringLiteral("tbCliente"));
}

CustomerPick::~CustomerPick() = default;

QString CustomerPick::caption() const {
    return m_mode == Mode::Till ? QStringLiteral("Pesquisar Cliente - Caixa")
                                : QStringLiteral("Pesquisar Cliente");
}

QList<TableModel::Column> CustomerPick::gridColumns() {
    return {
        {QStringLiteral("Codigo"), QStringLiteral("Código")},
        {QStringLiteral("Nome"), {}},
        {QStringLiteral("CIC"), {}},
        {QStringLiteral("RG"), {}},
        {QStringLiteral("Fone"), {}},
        {QStringLiteral("Celular"), {}},
    };
}

void CustomerPick::search(const QString& text) {
    if (text.isEmpty())
        m_customers->first();
    else
        m_customers->findNearest({text});
}

bool CustomerPick::hasCurrent() const {
    return !m_customers->isEmpty();
}

CustomerPick::Customer CustomerPick::current() const {
    // With no row the snapshot is empty, so currentName() needs no check of its own.
    if (!hasCurrent())
        return {};
    const auto text = [this](const char* field) {
        return m_customers->value(QString::fromLatin1(field)).toString();
    };
    // The values fill Customer by position and must follow the order of its members.
    return {m_customers->value(QStringLiteral("Codigo")), text("Nome"), text("CIC"), text("Fone"),
            text("Celular")};
}

QString CustomerPick::currentCodeText() const {
    return hasCurrent() ? m_customers->displayText(QStringLiteral("Codigo")) : QString();
}

QString CustomerPick::currentName() const {
    return current().nome;
}

bool CustomerPick::choose(Trigger trigger) {
    if (!hasCurrent())
        return false;
    // The receiver relies on this order: data first, then focus.
    m_receiver.takeCustomer(current());
    m_receiver.focusAfterPick(focusAfter(m_mode, trigger));
    return true;
}

CustomerPick::Focus CustomerPick::focusAfter(Mode mode, Trigger trigger) {
    // The trigger matters only for the till; a service order goes to the equipment either way.
    if (mode == Mode::ServiceOrder)
        return Focus::Equipment;
    return trigger == Trigger::Row ? Focus::CustomerCode : Focus::SellerCode;
}

bool CustomerPick::copyInto(Cursor& record, const Customer& customer, Mode mode) {
    // A refused edit returns before any field is written, so the record is not left half filled.
    if (!record.edit())
        return false;
    record.setValue(QStringLiteral("CodCliente"), customer.codigo);
    record.setValue(QStringLiteral("NomeCliente"), customer.nome);
    if (mode == Mode::ServiceOrder) {
        record.setValue(QStringLiteral("CPFCNPJ"), customer.cic);
        record.setValue(QStringLiteral("Fone"), customer.fone);
        record.setValue(QStringLiteral("Celular"), customer.celular);
    }
    return true;
}
