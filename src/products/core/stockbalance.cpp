#include "products/core/stockbalance.h"

#include <QHash>
#include <QList>
#include <QString>

#include "data/database.h"
#include "data/nativestatement.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/transaction.h"

namespace {

// Every term is read in `Chave` order, for one product or for all, so that both add the same
// quantities in the same order and agree to the last bit.
const QString EntriesOfOne =
    QStringLiteral("SELECT \"Qtd\" FROM \"tbReposicao\" WHERE \"Codigo\" = :codigo "
                   "ORDER BY \"Chave\"");
const QString EntriesOfAll =
    QStringLiteral("SELECT \"Codigo\", \"Qtd\" FROM \"tbReposicao\" ORDER BY \"Chave\"");

// Items that move stock out: monitored ("S") items whose header still exists and is of the
// counting kind ("PV"; a quote, "OC", never counts).
struct ItemSource {
    QString items;
    QString link;
    QString headers;
    QString kind;
};

const ItemSource SaleItems{QStringLiteral("tbItems"), QStringLiteral("Link"),
                           QStringLiteral("tbVendas"), QStringLiteral("VenOs")};
const ItemSource OrderItems{QStringLiteral("tbitemsordem"), QStringLiteral("CodVenda"),
                            QStringLiteral("TOrdemServico"), QStringLiteral("OsOc")};

// `Chave` is the headers' unique key, so the join and the EXISTS test keep the same items. For
// one code EXISTS looks up only the matching items' headers; for all codes the join is faster.
QString itemsOfOne(const ItemSource& source) {
    return QStringLiteral("SELECT i.\"Qtd\" FROM %1 i WHERE i.\"CodBarra\" = :codigo "
                          "AND i.\"Monitorar\" = 'S' AND EXISTS (SELECT 1 FROM %2 h "
                          "WHERE h.\"Chave\" = i.%3 AND h.%4 = 'PV') ORDER BY i.\"Chave\"")
        .arg(quoteIdentifier(source.items), quoteIdentifier(source.headers),
             quoteIdentifier(source.link), quoteIdentifier(source.kind));
}

QString itemsOfAll(const ItemSource& source) {
    return QStringLiteral("SELECT i.\"CodBarra\", i.\"Qtd\" FROM %1 i "
                          "JOIN %2 h ON h.\"Chave\" = i.%3 "
                          "WHERE i.\"Monitorar\" = 'S' AND h.%4 = 'PV' ORDER BY i.\"Chave\"")
        .arg(quoteIdentifier(source.items), quoteIdentifier(source.headers),
             quoteIdentifier(source.link), quoteIdentifier(source.kind));
}

// A sum over no rows is 0; empty quantities add nothing, as in SQL's SUM.
double sumOfOne(const Database& db, const QString& sql, double code) {
    Query query(db, sql);
    query.bind(QStringLiteral("codigo"), code);
    query.exec();
    double sum = 0;
    while (query.next()) {
        const QVariant quantity = query.value(0);
        if (!quantity.isNull())
            sum += quantity.toDouble();
    }
    return sum;
}

using SumsByCode = QHash<double, double>;

// Reads a whole table once; the native statement spares a million rows QSqlQuery's overhead.
SumsByCode sumsOfAll(const Database& db, const QString& sql) {
    NativeStatement query(db.handle(), sql);
    SumsByCode sums;
    while (query.step()) {
        if (!query.isNull(0) && !query.isNull(1))
            sums[query.real(0)] += query.real(1);
    }
    return sums;
}

struct ProductRow {
    qint64 rowId = 0;
    QVariant code;
};

QList<ProductRow> productsInTableOrder(const Database& db) {
    NativeStatement query(db.handle(),
                          QStringLiteral("SELECT rowid, \"Codigo\" FROM \"tbProdutos\" "
                                         "ORDER BY rowid"));
    QList<ProductRow> rows;
    while (query.step())
        rows.append({query.int64(0), query.value(1)});
    return rows;
}

constexpr int ProgressStep = 100;

} // namespace

StockBalance::StockBalance(const Database& db)
    : m_db(db) {}

StockBalance::Terms StockBalance::terms(double code) const {
    Terms terms;
    terms.entries = sumOfOne(m_db, EntriesOfOne, code);
    terms.sales = sumOfOne(m_db, itemsOfOne(SaleItems), code);
    terms.orders = sumOfOne(m_db, itemsOfOne(OrderItems), code);
    return terms;
}

double StockBalance::tillBalance(double code) const {
    Terms terms;
    terms.entries = sumOfOne(m_db, EntriesOfOne, code);
    terms.sales = sumOfOne(m_db, itemsOfOne(SaleItems), code);
    return terms.tillBalance();
}

double StockBalance::atualizaEstoque(double code) const {
    // The balance stored is the one read: no write comes between.
    Transaction transaction(m_db);
    const double stock = balance(code);
    Query::run(m_db,
               QStringLiteral("UPDATE \"tbProdutos\" SET \"Estoque\" = :estoque "
                              "WHERE \"Codigo\" = :codigo"),
               {{QStringLiteral("estoque"), stock}, {QStringLiteral("codigo"), code}});
    transaction.commit();
    return stock;
}

bool StockBalance::whileAtualiza(const Progress& progress) const {
    const auto carryOn = [&](int done, int total) { return !progress || progress(done, total); };

    Transaction transaction(m_db);
    const QList<ProductRow> products = productsInTableOrder(m_db);
    const int total = static_cast<int>(products.size());
    if (!carryOn(0, total))
        return false;
    const SumsByCode entries = sumsOfAll(m_db, EntriesOfAll);
    if (!carryOn(0, total))
        return false;
    const SumsByCode sales = sumsOfAll(m_db, itemsOfAll(SaleItems));
    if (!carryOn(0, total))
        return false;
    const SumsByCode orders = sumsOfAll(m_db, itemsOfAll(OrderItems));
    if (!carryOn(0, total))
        return false;

    NativeStatement store(m_db.handle(), QStringLiteral("UPDATE \"tbProdutos\" SET \"Estoque\" = "
                                                        ":estoque WHERE rowid = :linha"));
    int done = 0;
    for (const ProductRow& product : products) {
        Terms terms;
        if (!product.code.isNull()) {
            const double code = product.code.toDouble();
            terms.entries = entries.value(code);
            terms.sales = sales.value(code);
            terms.orders = orders.value(code);
        }
        store.bind(QStringLiteral(":estoque"), terms.balance());
        store.bind(QStringLiteral(":linha"), product.rowId);
        store.step();
        store.reset();
        ++done;
        if ((done % ProgressStep == 0 || done == total) && !carryOn(done, total))
            return false;
    }
    transaction.commit();
    return true;
}
