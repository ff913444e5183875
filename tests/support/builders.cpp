/*
 * Inserts rows for tests, filling in defaults so that a test names just the fields it cares about.
 * The builders lay the caller's fields over the defaults with merged() and write the result
 * through insertRow(); where the caller gives no code, nextCode() supplies one. sale() and
 * serviceOrder() write a header and its items within one transaction, the header first because the
 * items carry its key. The dates are fixed, so the rows do not depend on the day of the run.
 */
#include "support/builders.h"

#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"

namespace {

// A field replaces the default of the same name, and one without a default is added: "UF" = "GO"
// over the customer defaults gives GO instead of SP and leaves the rest. Names must match in
// letter case, or the map would hold two entries. A default can be overwritten but not removed.
QVariantMap merged(QVariantMap defaults, const QVariantMap& fields) {
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        defaults.insert(it.key(), it.value());
    return defaults;
}

} // namespace

Builders::Builders(Database& db)
    : m_db(db) {}

// The highest code plus one: 8 after codes 3 and 7, with the gap left open. An empty table has no
// maximum, so COALESCE makes it 0 and the first code is 1. Nothing is reserved, so a second call
// before the insert gives the same number.
qint64 Builders::nextCode(const QString& table) {
    // A table name cannot be bound as a query parameter, so it goes into the text as a quoted
    // identifier.
    return Query::scalar(m_db, QStringLiteral("SELECT COALESCE(MAX(\"Codigo\"), 0) + 1 FROM %1")
                                   .arg(quoteIdentifier(table)))
        .toLongLong();
}

// The default name is built from the generated code and does not follow a "Codigo" given in
// fields. The value returned is the one insertRow() gives.
qint64 Builders::customer(const QVariantMap& fields) {
    const qint64 code = nextCode(QStringLiteral("tbCliente"));
    return m_db.insertRow(QStringLiteral("tbCliente"),
                          merged({{QStringLiteral("Codigo"), code},
                                  {QStringLiteral("Nome"), QStringLiteral("CLIENTE %1").arg(code)},
                                  {QStringLiteral("Data"), QDate(2026, 1, 5)},
                                  {QStringLiteral("Fone"), QStringLiteral("(11)3333-4444")},
                                  {QStringLiteral("Cidade"), QStringLiteral("SÃO PAULO")},
                                  {QStringLiteral("UF"), QStringLiteral("SP")}},
                                 fields));
}

// The caller chooses the code here, and it is also what comes back, rather than the result of
// insertRow(). The cast drops a fraction, so 12.5 would be stored as given but named and returned
// as 12.
qint64 Builders::product(double code, const QVariantMap& fields) {
    m_db.insertRow(QStringLiteral("tbProdutos"),
                   merged({{QStringLiteral("Codigo"), code},
                           {QStringLiteral("Descricao"),
                            QStringLiteral("PRODUTO %1").arg(static_cast<qint64>(code))},
                           {QStringLiteral("Unidade"), QStringLiteral("UN")},
                           {QStringLiteral("Valor"), 10.0},
                           {QStringLiteral("PrecoCusto"), 6.0},
                           {QStringLiteral("Estoque"), 0.0},
                           {QStringLiteral("MonitorarEstq"), QStringLiteral("S")},
                           {QStringLiteral("PermiteVenda"), QStringLiteral("N")}},
                          fields));
    return static_cast<qint64>(code);
}

// Writes the tbReposicao row and nothing else; a test that needs "Estoque" in tbProdutos to agree
// has to set it through product().
qint64 Builders::stockEntry(double productCode, double quantity, const QVariantMap& fields) {
    return m_db.insertRow(QStringLiteral("tbReposicao"),
                          merged({{QStringLiteral("Data"), QDate(2026, 1, 5)},
                                  {QStringLiteral("Hora"), QTime(9, 0)},
                                  {QStringLiteral("Codigo"), productCode},
                                  {QStringLiteral("Qtd"), quantity},
                                  {QStringLiteral("PrecoCompra"), 5.0},
                                  {QStringLiteral("Finalizada"), QStringLiteral("S")}},
                                 fields));
}

qint64 Builders::sale(const QVariantMap& header, const QList<Item>& items) {
    // Covers the reading of the next number as well as the inserts, up to the commit at the end.
    Transaction transaction(m_db);
    // nextCode() does not fit here, since it reads "Codigo" and sales are numbered in "CodVenda".
    const qint64 number =
        Query::scalar(m_db, QStringLiteral("SELECT COALESCE(MAX(\"CodVenda\"), 0) + 1 FROM "
                                           "\"tbVendas\""))
            .toLongLong();
    // Two at 10.0 and one at 5.5 give 25.5; without items the total is 0. It is a default like the
    // others, so a "VrVenda" in header wins even if the items add up to something else.
    double total = 0;
    for (const Item& item : items)
        total += item.quantity * item.unitPrice;
    const QVariantMap fields =
        merged({{QStringLiteral("CodVenda"), number},
                {QStringLiteral("DtVenda"), QDate(2026, 1, 5)},
                {QStringLiteral("HrVenda"), QTime(10, 0)},
                {QStringLiteral("CodVendedor"), 1},
                {QStringLiteral("CodCliente"), 0},
                {QStringLiteral("NomeCliente"), QStringLiteral("CONSUMIDOR")},
                {QStringLiteral("ForPagamento"), QStringLiteral("DINHEIRO")},
                {QStringLiteral("VrVenda"), total},
                {QStringLiteral("Finalizada"), QStringLiteral("S")},
                {QStringLiteral("VenOs"), QStringLiteral("PV")}},
               header);
    const qint64 key = m_db.insertRow(QStringLiteral("tbVendas"), fields);
    // Items carry the key of the header row in "Link" and the sale number in "CodVenda". The
    // number is read back from the merged fields, so that one given in header reaches the items
    // too.
    for (const Item& item : items)
        m_db.insertRow(QStringLiteral("tbItems"),
                       {{QStringLiteral("Link"), key},
                        {QStringLiteral("CodVenda"), fields.value(QStringLiteral("CodVenda"))},
                        {QStringLiteral("CodBarra"), item.productCode},
                        {QStringLiteral("Descricao"),
                         QStringLiteral("PRODUTO %1").arg(static_cast<qint64>(item.productCode))},
                        {QStringLiteral("Qtd"), item.quantity},
                        {QStringLiteral("ValorUni"), item.unitPrice},
                        {QStringLiteral("Monitorar"), item.monitored}});
    transaction.commit();
    // The row key, as stored in "Link", and not the sale number.
    return key;
}

// Built like sale(), but the total goes to "VrTotal". A "Desconto" given in header is stored as it
// is and not taken off the total.
qint64 Builders::serviceOrder(const QVariantMap& header, const QList<Item>& items) {
    Transaction transaction(m_db);
    double total = 0;
    for (const Item& item : items)
        total += item.quantity * item.unitPrice;
    const qint64 key = m_db.insertRow(
        QStringLiteral("TOrdemServico"),
        merged({{QStringLiteral("Codigo"), nextCode(QStringLiteral("TOrdemServico"))},
                {QStringLiteral("Data"), QDate(2026, 1, 5)},
                {QStringLiteral("OsOc"), QStringLiteral("PV")},
                {QStringLiteral("Andamento"), QStringLiteral("EM ABERTO")},
                {QStringLiteral("CodCliente"), 1},
                {QStringLiteral("NomeCliente"), QStringLiteral("CLIENTE 1")},
                {QStringLiteral("VrTotal"), total},
                {QStringLiteral("Desconto"), 0.0}},
               header));
    // Here "CodVenda" holds the row key of the order, unlike in sale(), where it holds the sale
    // number. The line total is stored as well: 3 at 4.0 gives a "Valor" of 12.0.
    for (const Item& item : items)
        m_db.insertRow(QStringLiteral("tbitemsordem"),
                       {{QStringLiteral("CodVenda"), key},
                        {QStringLiteral("CodBarra"), item.productCode},
                        {QStringLiteral("Descricao"),
                         QStringLiteral("ITEM %1").arg(static_cast<qint64>(item.productCode))},
                        {QStringLiteral("Qtd"), item.quantity},
                        {QStringLiteral("ValorUni"), item.unitPrice},
                        {QStringLiteral("Valor"), item.quantity * item.unitPrice},
                        {QStringLiteral("Monitorar"), item.monitored}});
    transaction.commit();
    return key;
}

// The two amounts are separate defaults, so a test that changes one and wants them equal must give
// the other too. The due date likewise stays at 5 February 2026 when just the issue date is
// changed.
qint64 Builders::receivable(const QVariantMap& fields) {
    return m_db.insertRow(QStringLiteral("tbreceber"),
                          merged({{QStringLiteral("Codigo"), nextCode(QStringLiteral("tbreceber"))},
                                  {QStringLiteral("Nome"), QStringLiteral("CLIENTE 1")},
                                  {QStringLiteral("Fantasia"), QStringLiteral("VENDA")},
                                  {QStringLiteral("DataEmissao"), QDate(2026, 1, 5)},
                                  {QStringLiteral("DataVencimento"), QDate(2026, 2, 5)},
                                  {QStringLiteral("Valordocumento"), 100.0},
                                  {QStringLiteral("ValorTitulo"), 100.0}},
                                 fields));
}

// Codes are counted per table, so the first payable and the first receivable can both have code 1.
qint64 Builders::payable(const QVariantMap& fields) {
    return m_db.insertRow(QStringLiteral("tbpagar"),
                          merged({{QStringLiteral("Codigo"), nextCode(QStringLiteral("tbpagar"))},
                                  {QStringLiteral("Nome"), QStringLiteral("FORNECEDOR 1")},
                                  {QStringLiteral("Fantasia"), QStringLiteral("COMPRA")},
                                  {QStringLiteral("DataEmissao"), QDate(2026, 1, 5)},
                                  {QStringLiteral("DataVencimento"), QDate(2026, 2, 5)},
                                  {QStringLiteral("Valordocumento"), 100.0},
                                  {QStringLiteral("ValorTitulo"), 100.0}},
                                 fields));
}

// As with customer(), the default name follows the generated code even when fields sets another.
qint64 Builders::employee(const QVariantMap& fields) {
    const qint64 code = nextCode(QStringLiteral("tbFunciocario"));
    return m_db.insertRow(
        QStringLiteral("tbFunciocario"),
        merged({{QStringLiteral("Codigo"), code},
                {QStringLiteral("Nome"), QStringLiteral("FUNCIONÁRIO %1").arg(code)},
                {QStringLiteral("Funcao"), QStringLiteral("ATENDENTE")},
                {QStringLiteral("Comissao"), 5.0},
                {QStringLiteral("Comissionario"), QStringLiteral("S")}},
               fields));
}
