/*
 * Finds earlier service orders by customer or by serial number through one shared query, and reads
 * the lines of a single order. The lookups do not call the refusal methods, so a caller asks for
 * the refusal first, then for the list, and passes an order's chave on to lines(). Nothing here
 * writes to the database.
 */
#include "service_orders/core/previousservices.h"

#include "data/query.h"
#include "service_orders/core/ordermoney.h"

const QString PreviousServices::NoCustomer = QStringLiteral(
    "Impossivel Identificar serviços anteriores sem o Codigo do Cliente selecionado!");
const QString PreviousServices::NoSerial =
    QStringLiteral("Impossivel Identificar serviços anteriores sem o Nº Serie do Produto!");

// Null and empty text are both refused, but a code of 0 is not, since its text is "0".
QString PreviousServices::customerRefusal(const QVariant& customerCode) {
    return customerCode.isNull() || customerCode.toString().isEmpty() ? NoCustomer : QString();
}

QString PreviousServices::serialRefusal(const QString& serial) {
    return serial.isEmpty() ? NoSerial : QString();
}

QList<PreviousServices::Order> PreviousServices::ofCustomer(const Database& db, double customerCode,
                                                            const QDate& openedOn) {
    return query(db, QStringLiteral("CodCliente"), customerCode, openedOn);
}

QList<PreviousServices::Order> PreviousServices::ofSerial(const Database& db, const QString& serial,
                                                          const QDate& openedOn) {
    return query(db, QStringLiteral("NumSerie"), serial, openedOn);
}

QList<PreviousServices::Order> PreviousServices::query(const Database& db, const QString& field,
                                                       const QVariant& value,
                                                       const QDate& openedOn) {
    // field is one of the two names above, never typed text. `Chave` is the orders' unique key,
    // so grouping by it alone gives one group per order. Nearly every order lies in the date
    // range, so reading the table is faster than its date index ("+" keeps the index out).
    Query q(db, QStringLiteral("SELECT \"Codigo\", \"Chave\", \"Data\", \"HrOs\", "
                               "\"NomeCliente\", \"Equopamento\", \"NumSerie\", \"Desconto\", "
                               "SUM(\"VrTotal\") FROM \"TOrdemServico\" "
                               "WHERE \"%1\" = :value AND \"OsOc\" = 'PV' "
                               "AND +\"Data\" BETWEEN :low AND :high "
                               "GROUP BY \"Chave\" ORDER BY \"Data\" DESC")
                    .arg(field));
    q.bind(QStringLiteral("value"), value);
    q.bind(QStringLiteral("low"), QStringLiteral("1900-01-01"));
    // BETWEEN includes both ends, so the upper bound is the day before: with openedOn 2024-03-10
    // the range ends at 2024-03-09 and the orders of the 10th stay out. Rows with a null date
    // match no range and are left out too.
    q.bind(QStringLiteral("high"), openedOn.addDays(-1).toString(Qt::ISODate));
    q.exec();
    QList<Order> orders;
    while (q.next()) {
        // Columns are read by position, so the SELECT list, these calls and the fields of Order
        // must keep the same sequence. A null discount or total reads as 0.
        orders.append({q.value(0).toDouble(), q.value(1).toLongLong(),
                       QDate::fromString(q.value(2).toString(), Qt::ISODate),
                       QTime::fromString(q.value(3).toString(), QStringLiteral("HH:mm:ss")),
                       q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                       q.value(7).toDouble(), q.value(8).toDouble()});
    }
    return orders;
}

// The join returns lines only while their order row exists, so an unknown key gives an empty list.
QList<PreviousServices::Line> PreviousServices::lines(const Database& db, qint64 orderKey) {
    Query q(db, QStringLiteral("SELECT i.\"Descricao\", i.\"Qtd\", i.\"ValorUni\" "
                               "FROM \"tbitemsordem\" i JOIN \"TOrdemServico\" o "
                               "ON o.\"Chave\" = i.\"CodVenda\" WHERE i.\"CodVenda\" = :chave "
                               "ORDER BY i.\"Chave\""));
    q.bind(QStringLiteral("chave"), orderKey);
    q.exec();
    QList<Line> result;
    while (q.next()) {
        const double qtd = q.value(1).toDouble();
        const double price = q.value(2).toDouble();
        // The subtotal is worked out from the row's quantity and price, since no total is
        // selected: 3 × 12.50 gives 37.50. A null quantity or price makes it 0.
        result.append({q.value(0).toString(), qtd, price, OrderMoney::lineTotal(qtd, price)});
    }
    return result;
}
