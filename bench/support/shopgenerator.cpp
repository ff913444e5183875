/*
 * Writes the generated rows straight through SQLite's C interface, with one prepared statement per
 * table that is bound and run again for each row. A single random generator feeds all tables in
 * turn, so the order of the blocks, and of the draws inside them, is part of the result. Products
 * come first because the items of sales and service orders pick from their codes; each sale or
 * order is inserted before its items, which carry its row key. Everything happens in one
 * transaction, so the database ends up with all of the rows or none.
 */
#include "support/shopgenerator.h"

#include <QDate>
#include <QStringList>

#include "data/database.h"
#include "data/databaseerror.h"
#include "data/transaction.h"

#include <sqlite3.h>

#include <random>
#include <vector>

namespace {

// A prepared INSERT through the native API: the generator writes over a million rows.
class Insert {
public:
    // The length -1 makes SQLite read up to the terminating zero. When preparing fails the
    // destructor does not run, but SQLite has then left the statement null, so nothing leaks.
    Insert(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Insert() { sqlite3_finalize(m_statement); }
    // Parameters count from 1, as in SQLite. SQLITE_TRANSIENT makes SQLite copy the bytes at once,
    // which the receivables and payables need: their temporary dates are gone before run() is
    // called in a later statement.
    Insert& text(int i, const QByteArray& value) {
        sqlite3_bind_text(m_statement, i, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Insert& real(int i, double value) {
        sqlite3_bind_double(m_statement, i, value);
        return *this;
    }
    Insert& integer(int i, qint64 value) {
        sqlite3_bind_int64(m_statement, i, value);
        return *this;
    }
    Insert& null(int i) {
        sqlite3_bind_null(m_statement, i);
        return *this;
    }
    // Expects the connection the statement was prepared on, since the error text and the returned
    // row key are read from it. The key links items to their sale or order.
    qint64 run(sqlite3* db) {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        // Makes the statement ready for the next row but keeps its bound values, so a column that
        // is not bound again repeats the previous row's value.
        sqlite3_reset(m_statement);
        return sqlite3_last_insert_rowid(db);
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

const char* const Words[] = {"PARAFUSO", "CABO",  "TELA",       "BATERIA",  "CAPA", "FONTE",
                             "TECLADO",  "MOUSE", "CARREGADOR", "PELÍCULA", "CHIP", "SUPORTE",
                             "LÂMPADA",  "FIO",   "ADAPTADOR",  "CONECTOR"};
const char* const Names[] = {"ANA",    "JOÃO",  "MARIA",     "JOSÉ",     "ÁLVARO", "LUÍS",
                             "PEDRO",  "PAULA", "CARLOS",    "FERNANDA", "MÁRCIO", "BEATRIZ",
                             "RAFAEL", "JÚLIA", "SEBASTIÃO", "CONCEIÇÃO"};
const char* const Surnames[] = {"SILVA", "SOUZA",  "OLIVEIRA",  "SANTOS",  "PEREIRA", "LIMA",
                                "COSTA", "ARAÚJO", "GONÇALVES", "ALMEIDA", "RIBEIRO", "CARVALHO"};
const char* const Payments[] = {"DINHEIRO", "CARTÃO DÉBITO", "CARTÃO CRÉDITO", "PIX", "CHEQUE"};
const char* const Progress[] = {"EM ABERTO", "PENDENTE", "NA BANCADA", "ENTREGUE", "FINALIZADO"};

// The list's length comes from its type, so entries can be added freely. Each call uses up one
// random number: 35 with the 16 words gives index 3, BATERIA. An added or removed call shifts all
// later draws.
template <typename T, size_t N> QByteArray pick(std::mt19937& random, const T (&list)[N]) {
    return QByteArray(list[random() % N]);
}

QByteArray iso(const QDate& date) {
    return date.toString(Qt::ISODate).toLatin1();
}

} // namespace

// The arguments fill %1 to %8 in the order of the calls, so the two must be changed together.
QString ShopGenerator::describe(const Size& size) {
    return QStringLiteral("%1 produtos, %2 clientes, %3 vendas com %4 itens, %5 ordens com %6 "
                          "itens, %7 contas a receber, %8 a pagar")
        .arg(size.products)
        .arg(size.customers)
        .arg(size.sales)
        .arg(size.saleItems)
        .arg(size.serviceOrders)
        .arg(size.serviceOrderItems)
        .arg(size.receivables)
        .arg(size.payables);
}

void ShopGenerator::fill(Database& db, const Size& size, unsigned variant) {
    // The variant is the seed.
    std::mt19937 random(variant);
    sqlite3* h = db.handle();
    const QDate start(2024, 1, 1);
    // Adds 0 to 1079 days, so dates run from 2024-01-01 to 2026-12-15.
    const auto someDay = [&] { return start.addDays(static_cast<int>(random() % 1080)); };
    // Draws whole cents below the limit: money(200) takes 0 to 19999, and 12345 becomes 123.45.
    // The limit itself is not reached.
    const auto money = [&](int max) { return static_cast<double>(random() % (max * 100)) / 100.0; };
    const auto person = [&]() -> QByteArray {
        return pick(random, Names) + ' ' + pick(random, Surnames) + ' ' + pick(random, Surnames);
    };

    // One transaction spares SQLite a commit to disk for each row, and openBenchDatabase relies on
    // it to tell a finished fill from a broken one.
    Transaction transaction(db);
    // Item rows draw from this list, so they refer to existing products; it needs at least one
    // code whenever items are to be written.
    std::vector<double> codes;
    codes.reserve(static_cast<size_t>(size.products));
    {
        // Each block's braces finalize its statements once the table is done, so none is left at
        // the commit.
        Insert product(h, "INSERT INTO \"tbProdutos\" (\"Codigo\", \"Descricao\", \"Marca\", "
                          "\"Categoria\", \"Unidade\", \"Valor\", \"PrecoCusto\", \"Margem\", "
                          "\"Estoque\", \"EstoqueMinimo\", \"MonitorarEstq\", \"PermiteVenda\") "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < size.products; ++i) {
            // Gives distinct 13-digit codes seven apart: 7890000000003, 7890000000010 and so on.
            // They lie far below 2^53, so a double holds them exactly.
            const double code = 7890000000000.0 + i * 7 + 3;
            codes.push_back(code);
            // The added 1 keeps the cost between 1.00 and 200.99, never zero. The price of 1.6
            // times the cost agrees with the margin of 60: a cost of 100 sells at 160.
            const double cost = money(200) + 1;
            product.real(1, code)
                .text(2,
                      pick(random, Words) + ' ' + pick(random, Words) + ' ' + QByteArray::number(i))
                .text(3, "MARCA " + QByteArray::number(i % 40))
                .text(4, "CATEGORIA " + QByteArray::number(i % 25))
                .text(5, "UN")
                .real(6, cost * 1.6)
                .real(7, cost)
                .real(8, 60)
                .real(9, 0)
                .real(10, 2)
                .text(11, i % 10 == 0 ? "N" : "S")
                .text(12, i % 3 == 0 ? "S" : "N")
                .run(h);
        }
    }
    {
        Insert customer(h, "INSERT INTO \"tbCliente\" (\"Data\", \"Codigo\", \"Nome\", \"CIC\", "
                           "\"Fone\", \"Endereco\", \"Cidade\", \"UF\", \"CEP\") "
                           "VALUES (?,?,?,?,?,?,?,?,?)");
        // Codes start at 1 because sales and orders draw customer codes from 1 to the customer
        // count. The remainder in the phone number keeps it at seven digits after the 3.
        for (int i = 1; i <= size.customers; ++i)
            customer.text(1, iso(someDay()))
                .integer(2, i)
                .text(3, person())
                .text(4, QByteArray::number(10000000000LL + i))
                .text(5, "(11)3" + QByteArray::number(1000000 + i % 8999999))
                .text(6, "RUA DAS FLORES, " + QByteArray::number(i % 999))
                .text(7, "SÃO PAULO")
                .text(8, "SP")
                .text(9, "01001-000")
                .run(h);
    }
    {
        Insert sale(h, "INSERT INTO \"tbVendas\" (\"CodVenda\", \"DtVenda\", \"HrVenda\", "
                       "\"CodVendedor\", \"CodCliente\", \"NomeCliente\", \"ForPagamento\", "
                       "\"VrVenda\", \"VrRecebido\", \"VLDesconto\", \"Finalizada\", \"VenOs\", "
                       "\"Operador\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Insert item(h, "INSERT INTO \"tbItems\" (\"Link\", \"CodVenda\", \"CodBarra\", "
                       "\"Descricao\", \"Qtd\", \"ValorUni\", \"Monitorar\") "
                       "VALUES (?,?,?,?,?,?,?)");
        // The default size gives 1,000,000 / 200,000 = 5 items a sale. The test avoids a division
        // by zero when no sales are asked for.
        const int perSale = size.sales > 0 ? size.saleItems / size.sales : 0;
        int itemsLeft = size.saleItems;
        for (int i = 1; i <= size.sales; ++i) {
            // The last sale takes whatever is left, so the total comes out exact: 10 items over 3
            // sales become 3, 3 and 4.
            const int items = i == size.sales ? itemsLeft : std::min(itemsLeft, perSale);
            itemsLeft -= items;
            // Keeps the row key for the items' Link, while their CodVenda gets the running number
            // i. std::max avoids a remainder by zero when there are no customers.
            const qint64 key = sale.integer(1, i)
                                   .text(2, iso(someDay()))
                                   .text(3, "10:15:00")
                                   .integer(4, 1 + random() % 8)
                                   .integer(5, 1 + random() % std::max(1, size.customers))
                                   .text(6, person())
                                   .text(7, pick(random, Payments))
                                   .real(8, 0)
                                   .real(9, 0)
                                   .real(10, 0)
                                   .text(11, "S")
                                   .text(12, "PV")
                                   .text(13, "SUPERVISOR")
                                   .run(h);
            for (int j = 0; j < items; ++j)
                item.integer(1, key)
                    .integer(2, i)
                    .real(3, codes[random() % codes.size()])
                    .text(4, pick(random, Words))
                    .real(5, 1 + random() % 3)
                    .real(6, money(300))
                    .text(7, "S")
                    .run(h);
        }
    }
    {
        Insert order(h, "INSERT INTO \"TOrdemServico\" (\"Codigo\", \"Data\", \"OsOc\", "
                        "\"Andamento\", \"Tecnico\", \"CodCliente\", \"NomeCliente\", "
                        "\"Equopamento\", \"NumSerie\", \"DefeitoReclama\", \"VrTotal\", "
                        "\"Desconto\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        Insert item(h, "INSERT INTO \"tbitemsordem\" (\"CodVenda\", \"CodBarra\", "
                       "\"Descricao\", \"Qtd\", \"ValorUni\", \"Valor\", \"Monitorar\") "
                       "VALUES (?,?,?,?,?,?,?)");
        // Each order gets the same whole number of items, 100,000 / 20,000 = 5 by default; unlike
        // with sales, a remainder is not added to the last one.
        const int perOrder =
            size.serviceOrders > 0 ? size.serviceOrderItems / size.serviceOrders : 0;
        for (int i = 1; i <= size.serviceOrders; ++i) {
            // Here the row key goes into the items' CodVenda, not into a separate link column as
            // for sales. Every fifth order is marked OC, the others PV.
            const qint64 key = order.integer(1, i)
                                   .text(2, iso(someDay()))
                                   .text(3, i % 5 == 0 ? "OC" : "PV")
                                   .text(4, pick(random, Progress))
                                   .text(5, person())
                                   .integer(6, 1 + random() % std::max(1, size.customers))
                                   .text(7, person())
                                   .text(8, pick(random, Words))
                                   .text(9, "SN" + QByteArray::number(100000 + i))
                                   .text(10, "NÃO LIGA")
                                   .real(11, 0)
                                   .real(12, 0)
                                   .run(h);
            for (int j = 0; j < perOrder; ++j) {
                // Quantity and price are held in variables because the line total needs the same
                // draws again: 2 at 49.90 gives 99.80.
                const double qty = 1 + random() % 2;
                const double price = money(150);
                item.integer(1, key)
                    .real(2, codes[random() % codes.size()])
                    .text(3, pick(random, Words))
                    .real(4, qty)
                    .real(5, price)
                    .real(6, qty * price)
                    .text(7, "S")
                    .run(h);
            }
        }
    }
    // Both tables take the same columns, so one statement text serves them with only the table
    // name changed.
    for (const char* table : {"tbreceber", "tbpagar"}) {
        const bool receivable = qstrcmp(table, "tbreceber") == 0;
        const QByteArray sql = QByteArray("INSERT INTO \"") + table +
                               "\" (\"DocParcela\", \"Fantasia\", \"Nome\", \"Codigo\", "
                               "\"DataEmissao\", \"DataVencimento\", \"DataPagamento\", "
                               "\"ValorTitulo\", \"Valordocumento\") VALUES (?,?,?,?,?,?,?,?,?)";
        Insert account(h, sql.constData());
        const int count = receivable ? size.receivables : size.payables;
        for (int i = 1; i <= count; ++i) {
            // The due date is 30 days after issue, and a paid account is dated on its due date.
            const QDate issued = someDay();
            const QDate due = issued.addDays(30);
            const double value = money(2000) + 1;
            account.integer(1, 1 + i % 6)
                .text(2, receivable ? "VENDA" : "COMPRA")
                .text(3, person())
                .integer(4, i)
                .text(5, iso(issued))
                .text(6, iso(due));
            // About one account in three stays without a payment date. The null has to be bound
            // explicitly, or the date of the previous row would be written again.
            if (random() % 3 == 0)
                account.null(7);
            else
                account.text(7, iso(due));
            account.real(8, value).real(9, value).run(h);
        }
    }
    // Nothing is kept before this point; an exception thrown earlier skips it.
    transaction.commit();
}
