/*
 * Keeps the lines of the current service order and the order's total in step. A typed code goes
 * through add(), which looks up the product, checks quantity and stock in checkAndWrite() and
 * stores the line in write(); addChecked() and addUnchecked() repeat the later stages for the
 * product that add() remembered. Changes made by write(), removeCurrent() and confirmDiscount()
 * end in total(), which posts the line being typed, sums the lines and stores discount and total
 * on the order. The orders cursor belongs to the caller and is shared, so its current row decides
 * which order is worked on.
 */
#include "service_orders/core/orderitems.h"

#include <QStringList>

#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"
#include "products/core/products.h"
#include "products/core/stockbalance.h"
#include "service_orders/core/itemavailability.h"
#include "service_orders/core/ordermoney.h"
#include "service_orders/core/orderstatus.h"
#include "shell/core/discountsettings.h"

const QString OrderItems::SubTotal = QStringLiteral("SubTotal");
const QString OrderItems::DefaultQuantity = QStringLiteral("01");
const QString OrderItems::QuantityRefused = QStringLiteral("A quantidade deve ser maior que zero!");
const QString OrderItems::PriceRefused = QStringLiteral("O preço unitário não pode ser negativo!");
const QString OrderItems::DiscountRefused = QStringLiteral("O desconto não pode ser negativo!");

namespace {

const QString PriceMask = QStringLiteral("#######0.00");

// Null columns count as zero, so a line without quantity or price adds nothing to the sums.
double number(const QVariant& value) {
    return value.isNull() ? 0.0 : value.toDouble();
}

} // namespace

OrderItems::OrderItems(Database& db, Cursor& orders, double discountLimit)
    : m_db(db)
    , m_orders(orders)
    , m_discountLimit(discountLimit)
    , m_lines(std::make_unique<Cursor>(db)) {
    FieldDef subTotal;
    subTotal.name = SubTotal;
    subTotal.type = FieldType::Number;
    subTotal.displayFormat = QStringLiteral("######0.00");
    // The subtotal is worked out from the line's current quantity and price and is not a column of
    // the table, so nothing has to store it.
    m_lines->addCalculatedField(subTotal, [](const Cursor& line) {
        return QVariant(OrderMoney::lineTotal(number(line.value(QStringLiteral("Qtd"))),
                                              number(line.value(QStringLiteral("ValorUni")))));
    });
    m_lines->setIndexName(QStringLiteral("ByCodVenda"));
    // The lines follow the order's Chave through CodVenda. write() sets no CodVenda itself, yet
    // shownLines() selects by it, so new lines depend on this link to be counted in their order.
    m_lines->setMaster(m_orders, {QStringLiteral("Chave")}, {QStringLiteral("CodVenda")});
    m_lines->open(QStringLiteral("tbitemsordem"));
}

OrderItems::~OrderItems() = default;

QString OrderItems::priceText(double price) {
    return NumberFormat::format(price, PriceMask);
}

// The refusal is the result to test: when it is not empty, the value is just a 0 placeholder. Zero
// and negative quantities are refused, fractions pass.
OrderItems::Quantity OrderItems::readQuantity(const QString& typed) {
    const std::optional<double> quantity = MoneyParse::parse(typed);
    if (!quantity)
        return {0, Products::notANumberMessage(typed)};
    if (*quantity <= 0)
        return {0, QuantityRefused};
    return {*quantity, {}};
}

// Turns the text of a grid cell into the value to store, or a refusal. Any field other than
// Descricao and Qtd is treated as a price, so a new column needs its own branch here. A price of 0
// is accepted where a quantity of 0 is not, and only the price is rounded to cents.
OrderItems::Cell OrderItems::cell(const QString& field, const QString& typed) {
    if (field == QLatin1String("Descricao"))
        return {typed.isEmpty() ? QVariant() : QVariant(typed), {}};
    // An emptied number cell is a line still being typed.
    if (typed.trimmed().isEmpty())
        return {};
    if (field == QLatin1String("Qtd")) {
        const Quantity quantity = readQuantity(typed);
        if (!quantity.refusal.isEmpty())
            return {{}, quantity.refusal};
        return {quantity.value, {}};
    }
    const std::optional<double> price = MoneyParse::parse(typed);
    if (!price)
        return {{}, Products::notANumberMessage(typed)};
    if (*price < 0)
        return {{}, PriceRefused};
    return {OrderMoney::cents(*price), {}};
}

// False when there is no order at all, so callers still have to deal with an empty orders cursor
// themselves.
bool OrderItems::finalised() const {
    return !m_orders.isEmpty() &&
           m_orders.value(QStringLiteral("Andamento")).toString() == OrderStatus::Finalised;
}

std::optional<OrderItems::Product> OrderItems::findProduct(double code) const {
    Query query(m_db, QStringLiteral("SELECT \"Codigo\", \"Descricao\", \"Valor\", "
                                     "\"MonitorarEstq\", \"PermiteVenda\" FROM \"tbProdutos\" "
                                     "WHERE \"Codigo\" = :codigo LIMIT 1"));
    query.bind(QStringLiteral("codigo"), code);
    query.exec();
    if (!query.next())
        return std::nullopt;
    return Product{query.value(0).toDouble(), query.value(1).toString(), number(query.value(2)),
                   query.value(3).toString(), query.value(4).toString()};
}

OrderItems::Step OrderItems::add(const QString& codeText, const QString& quantityText) {
    Step step;
    if (finalised()) {
        step.message = QStringList{QStringLiteral("Prezado Operador:"),
                                   QStringLiteral("Registro já finalizada Não Possivel mais "
                                                  "Alteração!"),
                                   QStringLiteral("     Para Inserir um Novo Tecle (F5)!")}
                           .join(QStringLiteral("\r\n"));
        step.selectCode = true;
        return step;
    }
    bool isNumber = false;
    const double code = codeText.trimmed().toDouble(&isNumber);
    const std::optional<Product> product = isNumber ? findProduct(code) : std::nullopt;
    if (!product) {
        step.message = QStringLiteral("Codigo ") + codeText +
                       QStringLiteral(" não cadastrado digite novamente!");
        step.selectCode = true;
        step.resetQuantity = true;
        step.priceText = QStringLiteral("0,00");
        return step;
    }
    // Must be set before checkAndWrite(), which reads the product from here. It stays set when the
    // check refuses, so that addChecked() or addUnchecked() can carry on without another lookup.
    m_lastProduct = product;
    Step checked = checkAndWrite(StockBalance(m_db).balance(code), quantityText);
    // Neither the check nor the write fills in a price, so the product's price is shown both for a
    // stored line and for a refused one.
    if (!checked.priceText)
        checked.priceText = priceText(product->price);
    return checked;
}

OrderItems::Step OrderItems::addChecked(const QString& codeText, const QString& quantityText) {
    if (!m_lastProduct)
        return {};
    return checkAndWrite(StockBalance(m_db).balance(codeText.trimmed().toDouble()), quantityText);
}

// Leaves out the stock check but still refuses a quantity that is not a number above zero. Without
// a remembered product it returns an empty step, not done and without a message.
OrderItems::Step OrderItems::addUnchecked(const QString& quantityText) {
    if (!m_lastProduct)
        return {};
    const Quantity quantity = readQuantity(quantityText);
    if (!quantity.refusal.isEmpty()) {
        Step step;
        step.message = quantity.refusal;
        step.focus = Focus::Quantity;
        return step;
    }
    return write(quantity.value);
}

OrderItems::Step OrderItems::checkAndWrite(double balance, const QString& quantityText) {
    Step step;
    const Quantity quantity = readQuantity(quantityText);
    if (!quantity.refusal.isEmpty()) {
        step.message = quantity.refusal;
        step.focus = Focus::Quantity;
        return step;
    }
    const ItemAvailability::Verdict verdict = ItemAvailability::check(
        balance, quantity.value, m_lastProduct->monitorStock, m_lastProduct->allowsSale);
    if (verdict != ItemAvailability::Verdict::Add) {
        step.message = ItemAvailability::message(verdict);
        // Only a quantity above the balance sends the operator back to that field; with no stock,
        // the step carries the message alone.
        if (verdict == ItemAvailability::Verdict::MoreThanStock)
            step.focus = Focus::Quantity;
        return step;
    }
    return write(quantity.value);
}

// Expects m_lastProduct to be set, which the callers ensure. Without an order nothing is written
// and the step comes back not done.
OrderItems::Step OrderItems::write(double quantity) {
    if (m_orders.isEmpty())
        return {};
    const Product& product = *m_lastProduct;
    // Opened before the line is touched and committed after total(), so that the line and the
    // order's new total are stored together.
    Transaction transaction(m_db);
    // A current line with neither code nor description is filled in place; appending would leave
    // it behind as a blank row.
    const bool emptyLine = !m_lines->isEmpty() && m_lines->isNull(QStringLiteral("CodBarra")) &&
                           m_lines->value(QStringLiteral("Descricao")).toString().isEmpty();
    if (emptyLine)
        m_lines->edit();
    else
        m_lines->append();
    m_lines->setValue(QStringLiteral("CodBarra"), product.code);
    m_lines->setValue(QStringLiteral("Descricao"), product.description);
    m_lines->setValue(QStringLiteral("Monitorar"), product.monitorStock);
    // The price is copied to the line, rounded to cents, and total() works from that copy, so a
    // later change to the product leaves this line as it is.
    m_lines->setValue(QStringLiteral("ValorUni"), OrderMoney::cents(product.price));
    m_lines->setValue(QStringLiteral("Qtd"), quantity);
    m_lines->post();
    total();
    transaction.commit();
    Step step;
    step.done = true;
    step.clearCode = true;
    step.focus = Focus::Code;
    step.resetQuantity = true;
    return step;
}

// Changes nothing: it returns either a refusal or the texts to confirm with. For a line without a
// description, or no line, all of them stay empty.
OrderItems::Removal OrderItems::removal() const {
    Removal removal;
    if (finalised()) {
        removal.refusal = QStringLiteral("Venda Ja finalizada não é Possivel Modificações!");
        return removal;
    }
    const QString description =
        m_lines->isEmpty() ? QString() : m_lines->value(QStringLiteral("Descricao")).toString();
    if (!description.isEmpty()) {
        removal.notice = QStringLiteral("Remover Item: ") + description +
                         QStringLiteral("?   Total de R$ ") + m_lines->displayText(SubTotal) +
                         QStringLiteral(" ?");
        removal.question = QStringLiteral("Comfirme a remoção do item!");
    }
    return removal;
}

// Does not test for a finalised order; that refusal comes from removal(), which has to be asked
// first. The total is redone even when there was no line to remove.
void OrderItems::removeCurrent() {
    Transaction transaction(m_db);
    if (!m_lines->isEmpty())
        m_lines->remove();
    total();
    transaction.commit();
}

void OrderItems::insertLine() {
    m_lines->append();
}

void OrderItems::deleteCurrent() {
    // The state is tested as well, so that a line just started can be dropped when the cursor
    // counts as empty. Unlike removeCurrent(), this leaves the order's total alone.
    if (!m_lines->isEmpty() || m_lines->state() == Cursor::State::Insert)
        m_lines->remove();
}

bool OrderItems::isTyping() const {
    return m_lines->state() == Cursor::State::Insert || m_lines->state() == Cursor::State::Edit;
}

void OrderItems::postLine() {
    m_lines->edit();
    m_lines->post();
}

void OrderItems::editOrder() {
    m_orders.edit();
}

// Gives the lines as the operator sees them, unposted typing included. Rows come from the table
// through a separate query, which leaves the lines cursor where it is; the row being edited is
// replaced by the cursor's values, and a line being inserted is added at the end. With stored
// subtotals of 10 and 5 and the second line edited to 7, grossTotal() gives 17, not 15.
QList<ServiceOrderReportData::Item> OrderItems::shownLines() const {
    QList<ServiceOrderReportData::Item> lines;
    if (m_orders.isEmpty())
        return lines;
    const auto typedLine = [this] {
        return ServiceOrderReportData::Item{m_lines->value(QStringLiteral("Descricao")).toString(),
                                            number(m_lines->value(QStringLiteral("Qtd"))),
                                            number(m_lines->value(QStringLiteral("ValorUni")))};
    };
    const bool editing = m_lines->state() == Cursor::State::Edit;
    // The 0 is never compared with a key, as the loop tests the editing flag first.
    const qint64 edited = editing ? m_lines->value(QStringLiteral("Chave")).toLongLong() : 0;
    Query query(m_db, QStringLiteral(R"(SELECT "Chave", "Descricao", "Qtd", "ValorUni" )"
                                     R"(FROM "tbitemsordem" WHERE "CodVenda" = :chave )"
                                     R"(ORDER BY "Chave")"));
    query.bind(QStringLiteral("chave"), m_orders.value(QStringLiteral("Chave")));
    query.exec();
    while (query.next()) {
        if (editing && query.value(0).toLongLong() == edited)
            lines << typedLine();
        else
            lines << ServiceOrderReportData::Item{query.value(1).toString(), number(query.value(2)),
                                                  number(query.value(3))};
    }
    if (m_lines->state() == Cursor::State::Insert)
        lines << typedLine();
    return lines;
}

double OrderItems::grossTotal() const {
    double gross = 0;
    for (const ServiceOrderReportData::Item& line : shownLines())
        gross += line.subTotal();
    return OrderMoney::cents(gross);
}

// Stores discount and total on the order and returns whether a discount was already there. A null
// discount is written as 0, so the first call on such an order returns false and later ones true.
// m_running follows the total only in the second case.
bool OrderItems::total() {
    if (m_orders.isEmpty())
        return false;
    Transaction transaction(m_db);
    // The typed line is posted before the sum, so the total stored on the order matches rows that
    // are stored too.
    postLine();
    const double gross = grossTotal();
    editOrder();
    const bool hadDiscount = !m_orders.isNull(QStringLiteral("Desconto"));
    const double discount =
        hadDiscount ? OrderMoney::cents(number(m_orders.value(QStringLiteral("Desconto")))) : 0.0;
    m_orders.setValue(QStringLiteral("Desconto"), discount);
    const double total = OrderMoney::orderTotal(gross, discount);
    m_orders.setValue(QStringLiteral("VrTotal"), total);
    m_orders.post();
    transaction.commit();
    if (hadDiscount)
        m_running = total;
    return hadDiscount;
}

QString OrderItems::openDiscount() {
    if (finalised())
        return QStringLiteral("Registro já finalizado não sendo possivel alteração!");
    // Only a confirmed discount writes; the panel checks against the lines as they are shown.
    m_discountBase = grossTotal();
    // The running total starts at the gross sum; total() replaces it once a discount is confirmed.
    m_running = m_discountBase;
    return {};
}

// An empty result means no refusal, which is also the answer when there is no order and nothing
// was written.
QString OrderItems::confirmDiscount(const QString& typed) {
    const std::optional<double> parsed = MoneyParse::parse(typed);
    if (!parsed)
        return Products::notANumberMessage(typed);
    if (*parsed < 0)
        return DiscountRefused;
    if (m_orders.isEmpty())
        return {};
    // Lines may have changed while the panel was open: the limit applies to those shown now.
    m_discountBase = grossTotal();
    // Rounded before the limit is tested, so the amount checked is the amount stored.
    const double discount = OrderMoney::cents(*parsed);
    if (!DiscountSettings::allows(discount, m_discountBase, m_discountLimit))
        return QString::fromUtf8(DiscountSettings::RefusedMessage);
    Transaction transaction(m_db);
    editOrder();
    // The discount waits in the order's open edit until total() reads it back, works out VrTotal
    // and posts both. As it is no longer null by then, total() also updates m_running.
    m_orders.setValue(QStringLiteral("Desconto"), discount);
    total();
    transaction.commit();
    return {};
}
