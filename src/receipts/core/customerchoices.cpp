/*
 * Reads customers from tbCliente, either all of them into a list held in memory or a single one by
 * its code. Both queries select the same columns and pass each row through readCustomer().
 */
#include "receipts/core/customerchoices.h"

#include "data/query.h"
#include "data/textcollation.h"

namespace {

// readCustomer() takes these by position, so a change of order here must be made there and in
// Customer too.
const QString Columns =
    QStringLiteral(R"("Codigo", "Nome", "Endereco", "CIC", "RG", "Cidade", "UF")");

CustomerChoices::Customer readCustomer(const Query& query) {
    const auto text = [&query](int column) { return query.value(column).toString(); };
    return {query.value(0), text(1), text(2), text(3), text(4), text(5), text(6)};
}

} // namespace

CustomerChoices::CustomerChoices(const Database& db)
    : m_db(db) {}

void CustomerChoices::reload() {
    // "Chave" settles the order of customers with the same name.
    Query query(m_db, QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM \"tbCliente\" ") +
                          QStringLiteral("ORDER BY ") +
                          TextCollation::column(QStringLiteral("\"Nome\"")) +
                          QStringLiteral(", \"Chave\""));
    query.exec();
    m_customers.clear();
    while (query.next())
        m_customers << readCustomer(query);
}

// The positions match those of at() until the next reload().
QStringList CustomerChoices::names() const {
    QStringList list;
    list.reserve(m_customers.size());
    for (const Customer& customer : m_customers)
        list << customer.nome;
    return list;
}

std::optional<CustomerChoices::Customer> CustomerChoices::byCode(const Database& db,
                                                                 qlonglong code) {
    // Codes may repeat; the row with the lowest "Chave" is then the one returned.
    Query query(db, QStringLiteral("SELECT ") + Columns +
                        QStringLiteral(" FROM \"tbCliente\" WHERE \"Codigo\" = :codigo "
                                       "ORDER BY \"Chave\" LIMIT 1"));
    query.bind(QStringLiteral("codigo"), code);
    query.exec();
    if (!query.next())
        return std::nullopt;
    return readCustomer(query);
}
