#include "service_orders/core/orderitems.h"

#include <QStringList>

#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"
#include "products/core/stockbalance.h"
#include "service_orders/core/itemavailability.h"
#include "service_orders/core/orderstatus.h"
#include "shell/core/discountsettings.h"

const QString OrderItems::SubTotal = QStringLiteral("SubTotal");
const QString OrderItems::DefaultQuantity = QStringLiteral("01");

namespace {

const QString PriceMask = QStringLiteral("#######0.00");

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
    m_lines->addCalculatedField(subTotal, [](const Cursor& line) {
        return QVariant(number(line.value(QStringLiteral("ValorUni"))) *
                        number(line.value(QStringLiteral("Qtd"))));
    });
    m_lines->setIndexName(QStringLiteral("ByCodVenda"));
    m_lines->setMaster(m_orders, {QStringLiteral("Chave")}, {QStringLiteral("CodVenda")});
    m_lines->open(QStringLiteral("tbitemsordem"));
}

OrderItems::~OrderItems() = default;

QString OrderItems::priceText(double price) {
    return NumberFormat::format(price, PriceMask);
}

QString OrderItems::invalidNumber(const QString& typed) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(typed);
}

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
    m_lastProduct = product;
    Step checked = checkAndWrite(StockBalance(m_db).balance(code), quantityText);
    if (!checked.priceText)
        checked.priceText = priceText(product->price);
    return checked;
}

OrderItems::Step OrderItems::addChecked(const QString& codeText, const QString& quantityText) {
    if (!m_lastProduct)
        return {};
    return checkAndWrite(StockBalance(m_db).balance(codeText.trimmed().toDouble()), quantityText);
}

OrderItems::Step OrderItems::addUnchecked(const QString& quantityText) {
    if (!m_lastProduct)
        return {};
    const std::optional<double> quantity = MoneyParse::parse(quantityText);
    if (!quantity) {
        Step step;
        step.message = invalidNumber(quantityText);
        return step;
    }
    return write(*quantity);
}

OrderItems::Step OrderItems::checkAndWrite(double balance, const QString& quantityText) {
    Step step;
    const std::optional<double> quantity = MoneyParse::parse(quantityText);
    if (!quantity) {
        step.message = invalidNumber(quantityText);
        return step;
    }
    const ItemAvailability::Verdict verdict = ItemAvailability::check(
        balance, *quantity, m_lastProduct->monitorStock, m_lastProduct->allowsSale);
    if (verdict != ItemAvailability::Verdict::Add) {
        step.message = ItemAvailability::message(verdict);
        if (verdict == ItemAvailability::Verdict::MoreThanStock)
            step.focus = Focus::Quantity;
        return step;
    }
    return write(*quantity);
}

OrderItems::Step OrderItems::write(double quantity) {
    if (m_orders.isEmpty())
        return {};
    const Product& product = *m_lastProduct;
    Transaction transaction(m_db);
    const bool emptyLine = !m_lines->isEmpty() && m_lines->isNull(QStringLiteral("CodBarra")) &&
                           m_lines->value(QStringLiteral("Descricao")).toString().isEmpty();
    if (emptyLine)
        m_lines->edit();
    else
        m_lines->append();
    m_lines->setValue(QStringLiteral("CodBarra"), product.code);
    m_lines->setValue(QStringLiteral("Descricao"), product.description);
    m_lines->setValue(QStringLiteral("Monitorar"), product.monitorStock);
    m_lines->setValue(QStringLiteral("ValorUni"),
                      MoneyParse::parse(priceText(product.price)).value_or(0.0));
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
    if (!m_lines->isEmpty() || m_lines->state() == Cursor::State::Insert)
        m_lines->remove();
}

void OrderItems::postLine() {
    m_lines->edit();
    m_lines->post();
}

void OrderItems::editOrder() {
    m_orders.edit();
}

double OrderItems::grossTotal() const {
    if (m_orders.isEmpty())
        return 0;
    return number(
        Query::scalar(m_db,
                      QStringLiteral("SELECT SUM(\"ValorUni\" * \"Qtd\") FROM "
                                     "\"tbitemsordem\" WHERE \"CodVenda\" = :chave"),
                      {{QStringLiteral("chave"), m_orders.value(QStringLiteral("Chave"))}}));
}

bool OrderItems::total() {
    if (m_orders.isEmpty())
        return false;
    Transaction transaction(m_db);
    postLine();
    const double gross = grossTotal();
    editOrder();
    m_orders.setValue(QStringLiteral("VrTotal"), gross);
    const bool hadDiscount = !m_orders.isNull(QStringLiteral("Desconto"));
    if (!hadDiscount)
        m_orders.setValue(QStringLiteral("Desconto"), 0.0);
    const double discount = number(m_orders.value(QStringLiteral("Desconto")));
    m_orders.setValue(QStringLiteral("VrTotal"), gross - discount);
    m_orders.post();
    transaction.commit();
    if (hadDiscount)
        m_running = gross - discount;
    return hadDiscount;
}

QString OrderItems::openDiscount() {
    if (finalised())
        return QStringLiteral("Registro já finalizado não sendo possivel alteração!");
    // Without an order there is nothing to discount; editing would create a numberless one.
    if (m_orders.isEmpty())
        return {};
    Transaction transaction(m_db);
    postLine();
    const double gross = grossTotal();
    editOrder();
    m_orders.setValue(QStringLiteral("VrTotal"), gross);
    m_orders.post();
    transaction.commit();
    m_running = gross;
    m_discountBase = gross;
    return {};
}

QString OrderItems::confirmDiscount(const QString& typed) {
    const std::optional<double> discount = MoneyParse::parse(typed);
    if (!discount)
        return invalidNumber(typed);
    if (m_orders.isEmpty())
        return {};
    if (!DiscountSettings::allows(*discount, m_discountBase, m_discountLimit)) {
        editOrder();
        m_orders.setValue(QStringLiteral("Desconto"), 0.0);
        return QString::fromUtf8(DiscountSettings::RefusedMessage);
    }
    Transaction transaction(m_db);
    editOrder();
    m_orders.setValue(QStringLiteral("Desconto"), *discount);
    total();
    transaction.commit();
    return {};
}
