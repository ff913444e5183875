/*
 * Gathers what a service order or quote printout needs into one plain struct, so that laying it
 * out needs no further database access. There are two ways in: read() finds a stored order by its
 * key with a cursor of its own, and shown() takes the row and lines a screen is holding. Both hand
 * over to fromOrder(), which copies the order row, looks up its customer and adds the shop data.
 * Without an order the shop data is still read and found stays false. The money and PIX methods
 * then work on the copied values alone.
 */
#include "service_orders/core/serviceorderreportdata.h"

#include "data/cursor.h"
#include "data/query.h"
#include "pix/core/pixsettings.h"
#include "registries/core/company.h"
#include "service_orders/core/fieldlabels.h"
#include "service_orders/core/footermessages.h"
#include "service_orders/core/ordermoney.h"
#include "service_orders/core/orderstatus.h"

namespace {

// The order of this list is also the order of the SELECT columns, and customerRow() reads the
// results back by that position.
const QStringList& customerColumns() {
    static const QStringList columns{
        QStringLiteral("Codigo"),   QStringLiteral("Nome"),  QStringLiteral("CIC"),
        QStringLiteral("Endereco"), QStringLiteral("CARRO"), QStringLiteral("CEP"),
        QStringLiteral("Cidade"),   QStringLiteral("UF"),    QStringLiteral("Fone"),
        QStringLiteral("Celular"),  QStringLiteral("RG"),
    };
    return columns;
}

// Keeps each field twice: the typed value for sums and null tests, and the display text for
// printing.
ServiceOrderReportData::Row currentRow(const Cursor& cursor) {
    ServiceOrderReportData::Row row;
    for (const QString& field : cursor.fieldNames()) {
        row.values.insert(field, cursor.value(field));
        row.texts.insert(field, cursor.displayText(field));
    }
    return row;
}

// Several customers may share a code; the one with the lowest `Chave` is taken. When none matches,
// the row stays empty and isNull() is true for its fields.
ServiceOrderReportData::Row customerRow(Database& db, const QVariant& code) {
    ServiceOrderReportData::Row row;
    QStringList quoted;
    for (const QString& column : customerColumns())
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
    Query query(db, QStringLiteral("SELECT %1 FROM \"tbCliente\" WHERE \"Codigo\" = :codigo "
                                   "ORDER BY \"Chave\" LIMIT 1")
                        .arg(quoted.join(QLatin1Char(','))));
    query.bind(QStringLiteral(":codigo"), code);
    query.exec();
    if (!query.next())
        return row;
    for (int i = 0; i < customerColumns().size(); ++i) {
        const QString& column = customerColumns().at(i);
        row.values.insert(column, query.value(i));
        // These are plain conversions of the stored values, without the display formatting that
        // currentRow() gets from the cursor.
        row.texts.insert(column, query.value(i).toString());
    }
    return row;
}

QList<ServiceOrderReportData::Item> itemLines(Database& db, qint64 orderKey) {
    QList<ServiceOrderReportData::Item> items;
    Query query(db, QStringLiteral(R"(SELECT "Descricao", "Qtd", "ValorUni" FROM "tbitemsordem" )"
                                   R"(WHERE "CodVenda" = :venda ORDER BY "Chave")"));
    query.bind(QStringLiteral(":venda"), orderKey);
    query.exec();
    // A null quantity or price becomes 0, so such a line prints with a zero subtotal.
    while (query.next())
        items << ServiceOrderReportData::Item{query.value(0).toString(), query.value(1).toDouble(),
                                              query.value(2).toDouble()};
    return items;
}

// The rows every printout reads besides the order and its lines.
void readShop(ServiceOrderReportData& data, Database& db) {
    data.company = Company::read(db);
    data.storedLabels = FieldLabels::stored(db);
    const FooterMessages::Texts footers = FooterMessages::read(db);
    data.orderFooter = footers.order;
    data.deliveryFooter = footers.delivery;
    const PixSettings pix(db);
    const PixSettings::Values values = pix.read();
    if (values.onPrintouts) {
        data.pixReceiver.key = values.key.trimmed();
        data.pixReceiver.receiverName = pix.receiverName(values);
        data.pixReceiver.receiverCity = pix.receiverCity(values);
    }
}

ServiceOrderReportData fromOrder(Database& db, const Cursor& orders,
                                 const QList<ServiceOrderReportData::Item>& items) {
    ServiceOrderReportData data;
    data.found = true;
    data.order = currentRow(orders);
    // A null code skips the lookup and leaves the customer row empty.
    if (!data.order.isNull(QStringLiteral("CodCliente")))
        data.customer = customerRow(db, data.order.values.value(QStringLiteral("CodCliente")));
    data.items = items;
    readShop(data, db);
    return data;
}

} // namespace

// Rounds each line by itself, so 1 x 0.495 counts as 0.50 both on its line and in the sum.
double ServiceOrderReportData::Item::subTotal() const {
    return OrderMoney::lineTotal(quantity, unitPrice);
}

ServiceOrderReportData ServiceOrderReportData::read(Database& db, qint64 orderKey) {
    Cursor orders(db);
    orders.open(QStringLiteral("TOrdemServico"));
    orders.setIndexName(QStringLiteral("ByChave"));
    if (orders.findKey({orderKey}))
        return fromOrder(db, orders, itemLines(db, orderKey));
    ServiceOrderReportData data;
    readShop(data, db);
    return data;
}

ServiceOrderReportData ServiceOrderReportData::shown(Database& db, const Cursor& orders,
                                                     const QList<Item>& items) {
    // A first order still being inserted may sit in an empty view. It has typed values to print,
    // so the insert state counts as an order.
    if (orders.isEmpty() && orders.state() != Cursor::State::Insert) {
        ServiceOrderReportData data;
        readShop(data, db);
        return data;
    }
    return fromOrder(db, orders, items);
}

double ServiceOrderReportData::grossTotal() const {
    double total = 0;
    for (const Item& item : items)
        total += item.subTotal();
    // The subtotals are in cents already, but adding doubles such as 0.10 and 0.20 leaves binary
    // noise, which this last rounding removes.
    return OrderMoney::cents(total);
}

bool ServiceOrderReportData::asksToBePaid() const {
    if (!found)
        return false;
    const QString status = order.text(QStringLiteral("Andamento"));
    // Tested before the quote rule, so a cancelled quote asks for nothing either.
    if (status == OrderStatus::Cancelled)
        return false;
    const bool quote = order.text(QStringLiteral("OsOc")) == OrderStatus::Quote;
    // A finalised service order with no `DtOs` still asks to be paid; once the date is there it no
    // longer does.
    return quote || status != OrderStatus::Finalised || order.isNull(QStringLiteral("DtOs"));
}

// Uses the display text of `Codigo`, so the leading zeros are part of the identifier.
QString ServiceOrderReportData::pixTransactionId() const {
    const bool quote = order.text(QStringLiteral("OsOc")) == OrderStatus::Quote;
    return (quote ? QStringLiteral("ORC") : QStringLiteral("OS")) +
           order.text(QStringLiteral("Codigo"));
}

std::optional<PixCharge> ServiceOrderReportData::pixCharge(double amount) const {
    if (!asksToBePaid())
        return std::nullopt;
    return PixCharge::make(pixReceiver.key, pixReceiver.receiverName, pixReceiver.receiverCity,
                           pixTransactionId(), amount);
}
