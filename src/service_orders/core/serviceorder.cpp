/*
 * Takes a service order from creation to finalisation on one cursor over the orders table, which
 * it shares with the item lines object it owns. Field changes put the current row into edit and
 * leave it pending until save(), a move to another record or a finalising step posts it.
 * finalise() chooses the path: a quote is completed there, while an order gets a question back and
 * is closed by confirmFinalisation(). The methods act on the cursor's current row, so moving the
 * cursor changes what they read and write.
 */
#include "service_orders/core/serviceorder.h"

#include <QTime>

#include "common/clock.h"
#include "common/dates.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"
#include "products/core/products.h"
#include "registries/core/employees.h"
#include "service_orders/core/orderitems.h"
#include "service_orders/core/orderstatus.h"

const QString ServiceOrder::DeleteQuestion = QStringLiteral("Deseja apagar este registro?");
const QString ServiceOrder::DeleteTitle = QStringLiteral("Exclusão");
const QString ServiceOrder::UnknownCustomer =
    QStringLiteral("Este código de cliente não foi cadastrado, cadastrar agora?");
const QString ServiceOrder::UnknownCustomerTitle = QStringLiteral("Erro");
const QString ServiceOrder::NotStarted =
    QStringLiteral("Atenção! Clique no botão Nova OS para iniciar uma Ordem de Serviço");
const QString ServiceOrder::SaveFirst = QStringLiteral("Salve para finalizar!");
const QString ServiceOrder::ChooseType =
    QStringLiteral("Selecione se é Orçamento ou Ordem de Serviço");
const QString ServiceOrder::FinaliseQuestion = QStringLiteral("Deseja Mesmo Finalizar essa O.S?");
const QString ServiceOrder::FinaliseTitle = QStringLiteral("Comfirmar");
const QString ServiceOrder::QuoteFinalised = QStringLiteral("Orçamento finalizado com sucesso!");
const QString ServiceOrder::OrderFinalised = QStringLiteral("O.S finalizada com sucesso!");
const QString ServiceOrder::NoTotal = QStringLiteral("Valor total à pagar da O.S é nulo!");
const QString ServiceOrder::LockedNotice =
    QStringLiteral("Essa O.S foi finalizada para alterá-la clique no botão alterar abaixo!");
const QString ServiceOrder::WrongSupervisor =
    QStringLiteral("Senha Do Administrador Errada! Digite a Senha do Usuário SUP Corretamente "
                   "para continuar!");
const QString ServiceOrder::LeaveQuestion =
    QStringLiteral("Deseja mesmo sair da tela de Ordem de Serviço?");
const QString ServiceOrder::LeaveTitle = QStringLiteral("SAIR");

namespace {

const QString ChangeMask = QStringLiteral("#####0.00");

} // namespace

ServiceOrder::ServiceOrder(Database& db, const Clock& clock, double discountLimit)
    : m_db(db)
    , m_clock(clock)
    , m_orders(std::make_unique<Cursor>(db)) {
    // Key order is what lets last() land on the order with the highest key.
    m_orders->setIndexName(QStringLiteral("ByChave"));
    m_orders->open(QStringLiteral("TOrdemServico"));
    // Every edit of an order stamps the time of its last change.
    QObject::connect(m_orders.get(), &Cursor::afterEdit, m_orders.get(),
                     [this] { m_orders->setValue(QStringLiteral("HrAlteracao"), m_clock.time()); });
    // Built last, because the items work on the opened orders cursor by reference and must not
    // outlive it.
    m_items = std::make_unique<OrderItems>(db, *m_orders, discountLimit);
}

ServiceOrder::~ServiceOrder() = default;

bool ServiceOrder::isUpperCaseField(const QString& field) {
    static const QStringList fields{QStringLiteral("Equopamento"), QStringLiteral("NumSerie"),
                                    QStringLiteral("DefeitoReclama"), QStringLiteral("Obs"),
                                    QStringLiteral("Andamento")};
    return fields.contains(field);
}

void ServiceOrder::open() {
    // A range still set on the cursor would make last() stop at the end of that range instead of
    // the whole table.
    m_orders->cancelRange();
    m_orders->last();
}

bool ServiceOrder::hasOrder() const {
    // A new row that is not posted yet counts as an order even while the view is empty.
    return !m_orders->isEmpty() || m_orders->state() == Cursor::State::Insert;
}

// The lock rests on the status word alone. setField() does not consult it, so the check belongs to
// the caller.
bool ServiceOrder::isLocked() const {
    return hasOrder() &&
           m_orders->value(QStringLiteral("Andamento")).toString() == OrderStatus::Finalised;
}

bool ServiceOrder::isEditing() const {
    return m_orders->state() == Cursor::State::Edit || m_orders->state() == Cursor::State::Insert;
}

QStringList ServiceOrder::technicians() const {
    return Employees::namesWithRole(m_db, QStringLiteral("TÉCNICO"), Employees::NameOrder::Key);
}

QStringList ServiceOrder::attendants() const {
    return Employees::namesWithRole(m_db, QStringLiteral("ATENDENTE"), Employees::NameOrder::Name);
}

void ServiceOrder::refresh() {
    // Reading the table again posts a pending edit first, so a number just typed counts.
    m_orders->refresh();
}

// Opening an edit runs the handler connected in the constructor, which writes HrAlteracao.
void ServiceOrder::editRow() {
    m_orders->edit();
}

// The number follows the order with the highest key, not the highest number: if that order is 120
// the next is 121, even when an older one holds 500. It is read from the table because the cursor
// may stand on another order. An empty view, or a current row without a number, gives 1.
double ServiceOrder::nextNumber() const {
    if (m_orders->isEmpty() || m_orders->isNull(QStringLiteral("Codigo")))
        return 1;
    return Query::scalar(m_db, QStringLiteral("SELECT \"Codigo\" FROM \"TOrdemServico\" "
                                              "ORDER BY \"Chave\" DESC LIMIT 1"))
               .toDouble() +
           1;
}

void ServiceOrder::newOrder() {
    refresh();
    // The number, the new row and its first totalling are stored as one unit. A pending edit of
    // the previous order was posted before it, so a number typed there counts in nextNumber().
    Transaction transaction(m_db);
    const double number = nextNumber();
    m_orders->append();
    m_orders->setValue(QStringLiteral("Andamento"), OrderStatus::Open);
    m_orders->setValue(QStringLiteral("Codigo"), number);
    m_orders->setValue(QStringLiteral("Data"), m_clock.today());
    m_orders->setValue(QStringLiteral("HrOs"), m_clock.time());
    m_orders->setValue(QStringLiteral("DataEntrega"), m_clock.today());
    m_orders->setValue(QStringLiteral("ForPagamento"), OrderStatus::DefaultPayment);
    // The lines need the order's key, which exists once the row is stored.
    m_orders->post();
    // Must follow the post: totalling gives the new order its one empty line, which is linked by
    // the order's key.
    m_items->total();
    transaction.commit();
}

void ServiceOrder::first() {
    refresh();
    m_orders->first();
}

void ServiceOrder::prior() {
    refresh();
    m_orders->prior();
}

void ServiceOrder::next() {
    refresh();
    m_orders->next();
}

void ServiceOrder::last() {
    refresh();
    m_orders->last();
}

bool ServiceOrder::goToNumber(double number) {
    return m_orders->locate(QStringLiteral("Codigo"), number);
}

void ServiceOrder::setField(const QString& field, const QVariant& value) {
    // Without an order there is nothing to type into; F5 starts one.
    if (!hasOrder())
        return;
    editRow();
    // Only strings are raised, so "placa queimada" in Obs becomes "PLACA QUEIMADA", while dates,
    // numbers and the null that clears a field pass through unchanged.
    const bool upper = isUpperCaseField(field) && value.typeId() == QMetaType::QString;
    m_orders->setValue(field, upper ? QVariant(value.toString().toUpper()) : value);
}

QString ServiceOrder::invalidDate(const QString& typed) {
    return QStringLiteral("'%1' não é uma data válida").arg(typed);
}

// Returns the refusal to show, or an empty text when the input was accepted. An untouched mask
// such as "__/__/____" clears the field, whereas a partly filled one such as "1_/03/2024" is
// refused and the field keeps its value.
QString ServiceOrder::setDateText(const QString& field, const QString& typed) {
    QString digits = typed;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    if (digits.trimmed().isEmpty()) {
        if (!m_orders->isNull(field))
            setField(field, QVariant());
        return {};
    }
    // A date half typed still shows blanks of the mask.
    const std::optional<QDate> date =
        typed.contains(QLatin1Char('_')) ? std::nullopt : Dates::fromText(typed);
    if (!date)
        return invalidDate(typed);
    // An unchanged date is not written, because setField() would open an edit and make an
    // untouched order look pending.
    if (m_orders->value(field).toDate() != *date)
        setField(field, *date);
    return {};
}

QString ServiceOrder::invalidTime(const QString& typed) {
    return QStringLiteral("'%1' não é uma hora válida").arg(typed);
}

QString ServiceOrder::setTimeText(const QString& field, const QString& typed) {
    QString digits = typed;
    // Unlike in setDateText(), mask blanks are dropped rather than refused: "_9:30" is read as
    // 9:30, and "__:__" shrinks to ":" and clears the field.
    digits.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (QString(digits).remove(QLatin1Char(':')).isEmpty()) {
        if (!m_orders->isNull(field))
            setField(field, QVariant());
        return {};
    }
    const QTime time = QTime::fromString(digits, QStringLiteral("H:mm"));
    if (!time.isValid())
        return invalidTime(typed);
    if (m_orders->value(field).toTime() != time)
        setField(field, time);
    return {};
}

void ServiceOrder::save() {
    Transaction transaction(m_db);
    m_items->total();
    // The result of total() is not needed here: if it stopped early because the discount was
    // empty, a row still in edit is posted by this call.
    postIfEditing();
    transaction.commit();
}

void ServiceOrder::saveTyped() {
    // With neither the order nor a line pending nothing is written, so an order that was only
    // looked at stays as it is.
    if (hasOrder() && (isEditing() || m_items->isTyping()))
        save();
}

void ServiceOrder::cancel() {
    if (isEditing())
        m_orders->cancel();
}

void ServiceOrder::postIfEditing() {
    if (isEditing())
        m_orders->post();
}

// Deletes without asking; putting DeleteQuestion to the user is up to the caller.
void ServiceOrder::remove() {
    if (hasOrder())
        m_orders->remove();
}

// False covers both text that is not a number and a code no customer has, and the order is
// untouched in either case. The selected columns are handed over by position, so their sequence
// must match the fields of Customer.
bool ServiceOrder::customerByCode(const QString& typed) {
    bool isNumber = false;
    const double code = typed.trimmed().toDouble(&isNumber);
    if (!isNumber)
        return false;
    Query query(m_db, QStringLiteral("SELECT \"Codigo\", \"Nome\", \"CIC\", \"Fone\", \"Celular\" "
                                     "FROM \"tbCliente\" WHERE \"Codigo\" = :codigo LIMIT 1"));
    query.bind(QStringLiteral("codigo"), code);
    query.exec();
    if (!query.next())
        return false;
    takeCustomer({query.value(0), query.value(1).toString(), query.value(2).toString(),
                  query.value(3).toString(), query.value(4).toString()});
    return true;
}

// Tells whether the typed code is the one the order already holds. With CodCliente 15, " 15 "
// matches and "abc" does not; an empty box matches only when there is no order or it has no
// customer.
bool ServiceOrder::isCurrentCustomer(const QString& typed) const {
    const QString text = typed.trimmed();
    const bool noCustomer = !hasOrder() || m_orders->isNull(QStringLiteral("CodCliente"));
    if (text.isEmpty())
        return noCustomer;
    bool isNumber = false;
    const double code = text.toDouble(&isNumber);
    return isNumber && !noCustomer &&
           m_orders->value(QStringLiteral("CodCliente")).toDouble() == code;
}

QString ServiceOrder::notStartedRefusal() {
    if (hasOrder() &&
        (!m_orders->isNull(QStringLiteral("Data")) || !m_orders->isNull(QStringLiteral("Codigo"))))
        return {};
    // A date or a number alone is enough to count as started. Without both, the pending edit is
    // dropped before the refusal is returned, so this check can discard what was typed.
    cancel();
    return NotStarted;
}

void ServiceOrder::takeCustomer(const CustomerPick::Customer& customer) {
    CustomerPick::copyInto(*m_orders, customer, CustomerPick::Mode::ServiceOrder);
}

ServiceOrder::Finalising ServiceOrder::finalise() {
    // Pending changes have to be saved first, so finalising starts from the stored row.
    if (isEditing())
        return {Finalising::Next::Refused, SaveFirst};
    const QString type = m_orders->value(QStringLiteral("OsOc")).toString();
    if (type.isEmpty())
        return {Finalising::Next::Refused, ChooseType};
    if (type == OrderStatus::Quote) {
        Transaction transaction(m_db);
        editRow();
        m_orders->setValue(QStringLiteral("Andamento"), OrderStatus::Finalised);
        // The status is set before totalling because total() posts the order, which stores status
        // and total together. When the discount was empty it returns false, and the caller gets
        // Stopped with no message.
        const bool complete = m_items->total();
        transaction.commit();
        if (!complete)
            return {Finalising::Next::Stopped, {}};
        return {Finalising::Next::QuoteDone, QuoteFinalised};
    }
    // Any type other than a quote ends here with nothing written; the status changes only in
    // confirmFinalisation().
    return {Finalising::Next::AskReceipt, FinaliseQuestion};
}

// Keeps a DtOs that is already there, unlike setPaid(true), which replaces it with today. A date
// set here stays pending until the row is posted.
void ServiceOrder::startReceipt() {
    if (m_orders->isNull(QStringLiteral("DtOs"))) {
        editRow();
        m_orders->setValue(QStringLiteral("DtOs"), m_clock.today());
    }
}

void ServiceOrder::setPaid(bool paid) {
    editRow();
    m_orders->setValue(QStringLiteral("DtOs"), paid ? QVariant(m_clock.today()) : QVariant());
}

// The change is the received amount minus VrTotal, with a null total counting as 0: 100 received
// on 87.50 leaves 12.50, and 50 received gives a negative 37.50. Unreadable text gives an empty
// result.
QString ServiceOrder::changeText(const QString& received) const {
    const std::optional<double> amount = MoneyParse::parse(received);
    if (received.isEmpty() || !amount)
        return {};
    const QVariant total = m_orders->value(QStringLiteral("VrTotal"));
    return NumberFormat::format(*amount - (total.isNull() ? 0.0 : total.toDouble()), ChangeMask);
}

// The total is checked first, so an order with a null VrTotal is refused even when the box is
// blank. A total of zero passes, and so does a blank box.
QString ServiceOrder::receivedLeftRefusal(const QString& received) const {
    if (m_orders->isNull(QStringLiteral("VrTotal")))
        return NoTotal;
    if (!received.trimmed().isEmpty() && !MoneyParse::parse(received))
        return Products::notANumberMessage(received);
    return {};
}

// Text that cannot be read as an amount comes back as typed, so the user's input is not lost.
QString ServiceOrder::receivedText(const QString& received) {
    const std::optional<double> amount = MoneyParse::parse(received);
    return amount ? NumberFormat::format(*amount, ChangeMask) : received;
}

QString ServiceOrder::confirmFinalisation() {
    if (!hasOrder())
        return {};
    Transaction transaction(m_db);
    // When the discount was empty, what total() changed is still committed, but the order is not
    // finalised. The empty text tells the caller so.
    if (!m_items->total()) {
        transaction.commit();
        return {};
    }
    // total() has posted the row, so the status needs a new edit and its own post, both inside the
    // same transaction.
    editRow();
    m_orders->setValue(QStringLiteral("Andamento"), OrderStatus::Finalised);
    m_orders->post();
    transaction.commit();
    return OrderFinalised;
}

// The lines come from shownLines(), so a line still being typed is printed although it is not
// stored yet.
ServiceOrderReportData ServiceOrder::printData() const {
    return ServiceOrderReportData::shown(m_db, *m_orders, m_items->shownLines());
}

QString ServiceOrder::unlock(const std::function<bool(const QString&)>& supervisorCheck,
                             const QString& typed) {
    if (!supervisorCheck(typed))
        return WrongSupervisor;
    // Reopening also clears DtOs, so the order no longer counts as paid. The row is left in edit:
    // the unlocking is stored only by a later post, and cancel() can still drop it.
    editRow();
    m_orders->setValue(QStringLiteral("Andamento"), OrderStatus::Open);
    m_orders->setValue(QStringLiteral("DtOs"), QVariant());
    return {};
}
