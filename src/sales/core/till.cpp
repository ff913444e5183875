/*
 * Runs a till's current sale straight against the database, reading the header and the items again
 * for each command instead of caching them. m_saleKey chooses the header row, and 0 means there is
 * no sale; open, newSale and findSale set it. A command that changes amounts checks its input
 * first, then opens a Transaction, writes through editHeader or to the items, and finishes with
 * totaliseInside, which stores the new total and refreshes m_gross and m_net. closeSale moves the
 * status from N to S, and from then on editHeader refuses the sale.
 */
#include "sales/core/till.h"

#include <QSqlRecord>

#include "common/clock.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "data/query.h"
#include "data/transaction.h"
#include "pix/core/pixsettings.h"
#include "products/core/products.h"
#include "products/core/stockbalance.h"
#include "sales/core/saleamounts.h"
#include "sales/core/salecoupon.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/core/useraccounts.h"

#include <cmath>

namespace {

const QString Sales = QStringLiteral("tbVendas");
const QString Items = QStringLiteral("tbItems");
// Header::isClosed and Header::isOpen compare with the same two letters as literals, so a change
// here has to be made there too.
const QString Closed = QStringLiteral("S");
const QString Open = QStringLiteral("N");
// Has to stay above the messages built from it: constants of one source file are initialised from
// top to bottom, and an uninitialised Crlf would be read otherwise.
const QString Crlf = QStringLiteral("\r\n");

QString f(const char* name) {
    return QString::fromLatin1(name);
}

// A row of the table as the fields' Qt types, keyed by field name.
QVariantMap readRow(const Database& db, const QString& table, const QString& where,
                    const QVariantMap& params) {
    // The condition goes into the SQL as it stands, so callers write the quoted field names
    // themselves and pass values only through params.
    Query query(db, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(quoteIdentifier(table), where));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    QVariantMap row;
    // An empty map is how callers learn that no row matched; if several match, only the first is
    // read.
    if (!query.next())
        return row;
    // One look at the record: asking the query by name builds it again for every field.
    const QSqlRecord record = query.raw().record();
    const TableDef& def = *db.schema().table(table);
    for (const FieldDef& field : def.fields)
        row.insert(field.name,
                   Database::fromStorage(field, query.value(record.indexOf(field.name))));
    return row;
}

// Builds one UPDATE for the given fields of the row with this Chave. The map must not be empty, or
// the SET list would be blank and the SQL invalid; editHeader tests for that before it calls
// writeHeader.
void updateRow(const Database& db, const QString& table, qint64 key, const QVariantMap& fields) {
    const TableDef& def = *db.schema().table(table);
    QStringList sets;
    QVariantMap params{{QStringLiteral("chave"), key}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const FieldDef* field = def.field(it.key());
        if (!field)
            throw DatabaseError(QStringLiteral("Campo desconhecido: %1.%2").arg(table, it.key()));
        // params already holds chave, so its size starts at 1 and grows with each field: two
        // fields get the marks p1 and p2, and no mark repeats.
        const QString mark = QStringLiteral("p%1").arg(params.size());
        // The column name comes from the schema and not from the caller's key, and each value is
        // converted by its field's definition before it is bound.
        sets << quoteIdentifier(field->name) + QStringLiteral(" = :") + mark;
        params.insert(mark, Database::toStorage(*field, it.value()));
    }
    Query::run(db,
               QStringLiteral("UPDATE %1 SET %2 WHERE \"Chave\" = :chave")
                   .arg(quoteIdentifier(table), sets.join(QStringLiteral(", "))),
               params);
}

// True for 2.0 and false for 1.5, whose floor is 1. availability uses it to tell piece quantities
// from fractional ones.
bool isWhole(double value) {
    return std::floor(value) == value;
}

} // namespace

const QString Till::SaleClosedEditMessage =
    QStringLiteral("Venda Ja finalizada não é Possivel Modificações!");
const QString Till::SaleClosedAddMessage =
    QStringLiteral("Prezado Operador:") + Crlf +
    QStringLiteral("Venda ja finalizada Não Possivel mais Alteração!") + Crlf +
    QStringLiteral("     Para Inserir Nova Venda Tecle (F5)!");
const QString Till::OpenSaleExistsMessage =
    QStringLiteral("Finalize a venda iniciada para inciar outra!");
const QString Till::QuantityAboveStockMessage =
    QStringLiteral("Quantidade que deseja vender Maior que estoque atual Corrija!");
const QString Till::NoStockMessage =
    QStringLiteral("Produto Sem Estoque!E o mesmo não permite venda nesta condição!");
const QString Till::CustomerNotFoundQuestion =
    QStringLiteral("Este código de cliente não foi cadastrado, cadastrar agora?");
const QString Till::RemoveConfirmation = QStringLiteral("Comfirme a remoção do item!");
const QString Till::NotFoundMessage = QStringLiteral("Não localizado !!!");
const QString Till::FindTitle = QStringLiteral("Localizar ");
const QString Till::FindPrompt = QStringLiteral("Digite aqui, o numéro da venda a ser localizado:");
const QString Till::WrongSupervisorMessage =
    QStringLiteral("Senha Do Administrador Errada! Digite a Senha do Usuário SUP Corretamente "
                   "para continuar!");
const QString Till::NoAmountMessage = QStringLiteral("É necessario digitar o valor recebido!");
const QString Till::ClosedMessage = QStringLiteral("Venda Finalizada com Sucesso!");
const QString Till::LeaveOpenSaleMessage =
    QStringLiteral("Prezado Operador:") + Crlf +
    QStringLiteral("Para fechar o modulo Caixa terá que Comfirmar a venda(F11) ou Cancelar (F4) a "
                   "venda já iniciada!");
const QString Till::LeaveQuestion = QStringLiteral("Deseja Sair da tela de Venda?");
// Not only a screen text: confirmCustomer stores it in NomeCliente, so a new wording would differ
// from the sales already saved.
const QString Till::Consumer = QStringLiteral("CONSUMIDOR");
const QString Till::InvalidQuantityMessage =
    QStringLiteral("Quantidade inválida! Digite uma quantidade maior que zero.");
const QString Till::PixNoKeyNote =
    QStringLiteral("Cadastre a Chave PIX nos dados da Empresa para mostrar o QR Code.");
const QString Till::PixNoAmountNote = QStringLiteral("Sem valor a receber: não há QR Code PIX.");
const QString Till::PixNoReceiverNote = QStringLiteral(
    "Informe o nome e a cidade do recebedor PIX nos dados da Empresa para mostrar o QR Code.");
const QString Till::TitleClosed = QStringLiteral("VENDA JÁ FINALIZADA");
const QString Till::TitleOpen = QStringLiteral("ÚLTIMA VENDA NÃO FINALIZADA");
const QString Till::TitleFree = QStringLiteral("CAIXA LIVRE");
const QString Till::TitleUnknownCode = QStringLiteral("Codigo Não Cadastrado");
const QString Till::TitleFinished = QStringLiteral("VENDA FINALIZADA");

double Till::Item::total() const {
    return SaleAmounts::lineTotal(quantity.toDouble(), unitPrice);
}

// Only references are kept, so the database, the clock and the accounts must outlive the till. No
// sale is current until a command sets m_saleKey.
Till::Till(Database& db, const Clock& clock, UserAccounts& accounts)
    : m_db(db)
    , m_clock(clock)
    , m_accounts(accounts) {}

// The list is built on the first call and not at start-up, so it does not depend on when
// SaleCoupon::PixPayment is initialised in relation to this file. The second text of each pair is
// the word meant for ForPagamento; pixDisplay recognises a PIX sale by comparing it exactly.
const QList<Till::PaymentForm>& Till::paymentForms() {
    static const QList<PaymentForm> forms{
        {QStringLiteral("Dinheiro (Padrão)"), QStringLiteral("DINHEIRO")},
        {QStringLiteral("Cheque À vista"), QStringLiteral("CHEQUE A VISTA")},
        {QStringLiteral("Cheque Pré"), QStringLiteral("CHEQUE PRE")},
        {QStringLiteral("Depósito"), QStringLiteral("DEPOSITO")},
        {QStringLiteral("Cartão Crédito"), QStringLiteral("CARTAO CREDITO")},
        {QStringLiteral("Cartão de Débito"), QStringLiteral("CARTAO DEBITO")},
        {QStringLiteral("Parcelado"), QStringLiteral("PARCELADO")},
        {QStringLiteral("Boleto"), QStringLiteral("BOLETO")},
        {QStringLiteral("Promissória"), QStringLiteral("PROMISSÓRIA")},
        {QStringLiteral("Ticket"), QStringLiteral("TICKET")},
        {QStringLiteral("À prazo"), QStringLiteral("A PRAZO")},
        {QStringLiteral("Outros"), QStringLiteral("OUTROS")},
        {QStringLiteral("PIX"), SaleCoupon::PixPayment},
    };
    return forms;
}

QString Till::numberText(double number) {
    return NumberFormat::format(number, QStringLiteral("0000"));
}

QString Till::moneyText(double value) {
    return NumberFormat::format(value, QStringLiteral("########0.00"));
}

// The last sale is the one with the highest Chave, whatever its number or date. On an empty table
// MAX gives null, which becomes 0, the value that stands for no sale.
qint64 Till::lastHeaderKey() const {
    return Query::scalar(m_db, QStringLiteral("SELECT MAX(\"Chave\") FROM \"tbVendas\""))
        .toLongLong();
}

QVariantMap Till::lastHeaderRow() const {
    const qint64 key = lastHeaderKey();
    if (key == 0)
        return {};
    return readRow(m_db, Sales, QStringLiteral("\"Chave\" = :k"), {{QStringLiteral("k"), key}});
}

// Reads the row anew at each call, so a caller sees what was written earlier in its own
// transaction. Without a row the default Header comes back, which is neither open nor closed.
Till::Header Till::header() const {
    Header h;
    if (m_saleKey == 0)
        return h;
    const QVariantMap row =
        readRow(m_db, Sales, QStringLiteral("\"Chave\" = :k"), {{QStringLiteral("k"), m_saleKey}});
    if (row.isEmpty())
        return h;
    // Set only once the row has been found, so a key of 0 also tells that the header is gone while
    // m_saleKey still holds a number.
    h.key = m_saleKey;
    h.number = row.value(f("CodVenda")).toDouble();
    h.date = row.value(f("DtVenda")).toDate();
    h.time = row.value(f("HrVenda")).toTime();
    h.customerCode = row.value(f("CodCliente"));
    h.customerName = row.value(f("NomeCliente")).toString();
    h.sellerCode = row.value(f("CodVendedor"));
    h.total = row.value(f("VrVenda")).toDouble();
    h.discount = row.value(f("VLDesconto"));
    h.received = row.value(f("VrRecebido")).toDouble();
    h.payment = row.value(f("ForPagamento")).toString();
    h.status = row.value(f("Finalizada")).toString();
    h.remarks = row.value(f("Obs")).toString();
    return h;
}

// The order by Chave matters to saleTitle, which takes the last item of the list as the latest
// one.
QList<Till::Item> Till::items() const {
    QList<Item> list;
    if (m_saleKey == 0)
        return list;
    Query query(m_db, QStringLiteral("SELECT \"Chave\", \"CodBarra\", \"Descricao\", \"Qtd\", "
                                     "\"ValorUni\", \"Monitorar\" FROM \"tbItems\" WHERE "
                                     "\"Link\" = :link ORDER BY \"Chave\""));
    query.bind(QStringLiteral("link"), m_saleKey);
    query.exec();
    while (query.next()) {
        Item item;
        item.key = query.value(0).toLongLong();
        item.code = query.value(1);
        item.description = query.value(2).toString();
        item.quantity = query.value(3);
        item.unitPrice = query.value(4).toDouble();
        item.monitored = query.value(5).toString();
        list.append(item);
    }
    return list;
}

Till::Status Till::open() {
    m_newSaleOpened = false;
    const QVariantMap last = lastHeaderRow();
    const QString state = last.value(f("Finalizada")).toString();
    // A last sale without any status is treated like a closed one: it is left alone and a new sale
    // begins after it.
    if (last.isEmpty() || state.isEmpty() || state == Closed) {
        Transaction transaction(m_db);
        createSale();
        transaction.commit();
        m_newSaleOpened = true;
        return {TitleFree, true};
    }
    // Resuming makes the last sale current before totalising, because totaliseInside works on
    // m_saleKey.
    m_saleKey = last.value(f("Chave")).toLongLong();
    totalise();
    // A status the till never writes is shown as closed, so the sale stays as it is.
    return state == Open ? Status{TitleOpen, true} : Status{TitleClosed, false};
}

Till::Refusal Till::newSale() {
    m_newSaleOpened = false;
    const QVariantMap last = lastHeaderRow();
    // Only the last header is examined. When it is open it becomes the current sale, so the
    // operator is taken to the sale that has to be finished.
    if (last.value(f("Finalizada")).toString() == Open) {
        m_saleKey = last.value(f("Chave")).toLongLong();
        totalise();
        return {OpenSaleExistsMessage};
    }
    Transaction transaction(m_db);
    createSale();
    transaction.commit();
    m_newSaleOpened = true;
    return {};
}

// Inserts an open header and makes it current. The caller must hold the transaction, so that the
// header and the empty item row that totaliseInside adds are stored together or not at all.
void Till::createSale() {
    const QVariantMap last = lastHeaderRow();
    // The number follows that of the last remaining header: after 41 comes 42, and an empty table
    // starts at 1. If sale 42 is deleted while it is the last, the next sale is 42 again.
    const double number = last.isEmpty() ? 1 : last.value(f("CodVenda")).toDouble() + 1;
    const QDateTime now = m_clock.now();
    m_saleKey = m_db.insertRow(Sales, {{f("CodVenda"), number},
                                       {f("VrVenda"), 0.0},
                                       {f("VLDesconto"), 0.0},
                                       {f("VrRecebido"), 0.0},
                                       {f("VenOs"), QStringLiteral("PV")},
                                       {f("ForPagamento"), QStringLiteral("DINHEIRO")},
                                       {f("DtVenda"), now.date()},
                                       {f("HrVenda"), now.time()},
                                       {f("Finalizada"), Open}});
    totaliseInside();
}

// Only reads the header, with no totalising. A closed sale leaves the received and change labels
// as they are; the other cases reset them.
Till::Status Till::status() {
    const Header h = header();
    if (h.isClosed())
        return {TitleClosed, false};
    if (h.isOpen())
        return {TitleOpen, true};
    return {TitleFree, true};
}

// The gate for header changes: it refuses a closed sale, stamps the date and writes only what
// differs. It opens no transaction, so callers hold one, and each name in fields must be a field
// of tbVendas. The map is taken by value because entries are added and erased here.
Till::Refusal Till::editHeader(QVariantMap fields) {
    const QVariantMap current =
        readRow(m_db, Sales, QStringLiteral("\"Chave\" = :k"), {{QStringLiteral("k"), m_saleKey}});
    if (current.value(f("Finalizada")).toString() == Closed)
        return {SaleClosedEditMessage};
    // A missing header is not a refusal: nothing is written and the caller gets an empty result.
    // closeSale tests the key itself for this reason.
    if (current.isEmpty())
        return {};
    // Added before the comparison below, so a second edit on the same day finds the date already
    // stored and drops it like any unchanged value.
    fields.insert(f("DtModifica"), m_clock.today());
    // Values that stay as stored are not written: a scan that is refused, or that repeats the
    // day, then costs no write to the disk.
    const TableDef& def = *m_db.schema().table(Sales);
    for (auto it = fields.begin(); it != fields.end();) {
        const FieldDef& field = *def.field(it.key());
        // Both sides are compared in the form the database would receive. erase returns the next
        // entry, which is why the iterator advances by hand only in the other branch.
        if (Database::toStorage(field, it.value()) ==
            Database::toStorage(field, current.value(it.key())))
            it = fields.erase(it);
        else
            ++it;
    }
    if (!fields.isEmpty())
        writeHeader(fields);
    return {};
}

// Writes without the closed check and without the date stamp. closeSale needs it to set the final
// status; other changes go through editHeader.
void Till::writeHeader(const QVariantMap& fields) {
    updateRow(m_db, Sales, m_saleKey, fields);
}

// Text that is not a number gives NotFound, the same as a code without a record. The code and name
// stored in the sale come from the customer's row, not from the typed text.
Till::CustomerResult Till::customerByCode(const QString& typed) {
    const std::optional<double> code = MoneyParse::parse(typed);
    const QVariantMap customer =
        code ? readRow(m_db, QStringLiteral("tbCliente"), QStringLiteral("\"Codigo\" = :c"),
                       {{QStringLiteral("c"), *code}})
             : QVariantMap();
    if (customer.isEmpty())
        return CustomerResult::NotFound;
    CustomerPick::Customer picked;
    picked.codigo = customer.value(f("Codigo"));
    picked.nome = customer.value(f("Nome")).toString();
    return takeCustomer(picked).refused() ? CustomerResult::SaleClosed : CustomerResult::Found;
}

// The name is stored in the sale next to the code, so header() can show it without reading the
// customer again. After a refusal the commit has nothing to save.
Till::Refusal Till::takeCustomer(const CustomerPick::Customer& customer) {
    Transaction transaction(m_db);
    const Refusal refusal =
        editHeader({{f("CodCliente"), customer.codigo}, {f("NomeCliente"), customer.nome}});
    transaction.commit();
    return refusal;
}

Till::Refusal Till::setSeller(const QString& typed) {
    const QString text = typed.trimmed();
    QVariant seller;
    // Blank text leaves seller null, which clears the seller of the sale; other text must be a
    // number and is turned down before anything is written.
    if (!text.isEmpty()) {
        const std::optional<double> code = MoneyParse::parse(text);
        if (!code)
            return {Products::notANumberMessage(typed)};
        seller = *code;
    }
    Transaction transaction(m_db);
    const Refusal refusal = editHeader({{f("CodVendedor"), seller}});
    transaction.commit();
    return refusal;
}

Till::Refusal Till::setRemarks(const QString& remarks) {
    Transaction transaction(m_db);
    const Refusal refusal = editHeader({{f("Obs"), remarks}});
    transaction.commit();
    return refusal;
}

void Till::confirmCustomer() {
    if (m_saleKey == 0)
        return;
    Transaction transaction(m_db);
    const Header h = header();
    // A name already given is kept. On a closed sale this step is skipped, and totaliseInside then
    // only refreshes the sums in memory.
    if (!h.isClosed() && h.customerName.isEmpty())
        editHeader({{f("NomeCliente"), Consumer}, {f("CodCliente"), 0.0}});
    totaliseInside();
    transaction.commit();
}

QVariantMap Till::product(double code) const {
    return readRow(m_db, QStringLiteral("tbProdutos"), QStringLiteral("\"Codigo\" = :c"),
                   {{QStringLiteral("c"), code}});
}

// Checks the sale, the code and the quantity in that order before any write, then the stock inside
// the transaction, and only then stores the item and the new total. Each refusal returns its own
// outcome and message.
Till::AddResult Till::addItem(const QString& codeText, const QString& quantityText) {
    using Outcome = AddResult::Outcome;
    AddResult result;
    const Header h = header();
    if (h.key == 0 || h.isClosed()) {
        result.outcome = Outcome::SaleClosed;
        result.message = SaleClosedAddMessage;
        return result;
    }
    const std::optional<double> code = Products::parseCode(codeText);
    const QVariantMap found = code ? product(*code) : QVariantMap();
    if (found.isEmpty()) {
        result.outcome = Outcome::UnknownCode;
        result.message = QStringLiteral("Codigo ") + codeText +
                         QStringLiteral(" não cadastrado digite novamente!");
        result.title = TitleUnknownCode;
        result.unitPriceText = QStringLiteral("0,00");
        result.itemTotalText = QStringLiteral("0,00");
        return result;
    }
    const double price = found.value(f("Valor")).toDouble();
    const QString description = found.value(f("Descricao")).toString();
    // Filled in before the quantity and the stock are checked, so the window can show the
    // product's name and price even when the item is refused.
    result.title = description;
    result.unitPriceText = NumberFormat::format(price, QStringLiteral("###,###,##0.00"));

    const std::optional<double> quantity = MoneyParse::parse(quantityText);
    if (!quantity) {
        result.outcome = Outcome::NotANumber;
        result.message = Products::notANumberMessage(quantityText);
        return result;
    }
    // A quantity of zero or less sells nothing, and a negative line would put goods back into
    // stock, which only the exchanges may do.
    if (*quantity <= 0) {
        result.outcome = Outcome::InvalidQuantity;
        result.message = InvalidQuantityMessage;
        return result;
    }

    // Covers the sale date, the item and the totals. A stock refusal still commits, since the new
    // date is to be kept.
    Transaction transaction(m_db);
    // A known code dates the sale, whether or not the stock allows the item.
    editHeader({{f("DtVenda"), m_clock.today()}});
    const AddResult refused = availability(found, *code, *quantity);
    if (!refused.added()) {
        transaction.commit();
        result.outcome = refused.outcome;
        result.message = refused.message;
        return result;
    }

    // Rounded before it is stored and multiplied, so the label agrees with what items() adds up
    // later. A price of 0.333 becomes 0.33, and three of them make 0.99, not 1.00.
    const double unitPrice = NumberFormat::round(price, 2);
    // Description, price and stock flag are copied into the item, so a later change to the product
    // does not alter this sale. Link ties the item to the header by key.
    const QVariantMap fields{{f("CodBarra"), *code},
                             {f("Descricao"), description},
                             {f("ValorUni"), unitPrice},
                             {f("Qtd"), *quantity},
                             {f("Monitorar"), found.value(f("MonitorarEstq"))},
                             {f("CodVenda"), h.number},
                             {f("Link"), m_saleKey}};
    // A sale without items holds an empty row, recognised by its null code. The first item fills
    // that row; when there is none, MIN gives null, read as 0, and a new row is inserted.
    const qint64 emptyRow =
        Query::scalar(m_db,
                      QStringLiteral("SELECT MIN(\"Chave\") FROM \"tbItems\" WHERE \"Link\" = "
                                     ":link AND \"CodBarra\" IS NULL"),
                      {{QStringLiteral("link"), m_saleKey}})
            .toLongLong();
    if (emptyRow != 0)
        updateRow(m_db, Items, emptyRow, fields);
    else
        m_db.insertRow(Items, fields);
    // Runs after the item is stored, so the sum includes it and the count finds a row, with no new
    // empty one added.
    totaliseInside();
    transaction.commit();

    result.unitPriceText = NumberFormat::format(price, QStringLiteral("########0.00"));
    result.itemTotalText = NumberFormat::format(SaleAmounts::lineTotal(*quantity, unitPrice),
                                                QStringLiteral("#######0.00"));
    return result;
}

// Decides only whether the stock allows the quantity and writes nothing. The default outcome Added
// means allowed, so each early return lets the item through.
Till::AddResult Till::availability(const QVariantMap& found, double code, double quantity) const {
    AddResult result;
    // The balance is compared only for whole quantities; 1.5 passes here without a look at the
    // stock.
    if (!isWhole(quantity))
        return result;
    // Either flag is enough: a product whose stock is not monitored, or one that may be sold
    // without stock.
    if (found.value(f("MonitorarEstq")).toString() == QLatin1String("N") ||
        found.value(f("PermiteVenda")).toString() == QLatin1String("S"))
        return result;
    const double balance = StockBalance(m_db).tillBalance(code);
    // With a balance of 5, a quantity of 5 passes and 6 is above stock. A balance below 1, such as
    // 0.5, counts as no stock whatever the quantity.
    if (balance >= 1 && quantity > balance) {
        result.outcome = AddResult::Outcome::QuantityAboveStock;
        result.message = QuantityAboveStockMessage;
    } else if (balance < 1) {
        result.outcome = AddResult::Outcome::NoStock;
        result.message = NoStockMessage;
    }
    return result;
}

// For callers that hold no transaction. Inside one, totaliseInside is called directly, so that its
// writes are committed along with theirs.
void Till::totalise() {
    Transaction transaction(m_db);
    totaliseInside();
    transaction.commit();
}

// Recomputes the sale from its stored rows: it adds the empty row if needed, sums the items,
// subtracts the discount and saves the result. Changes to items or discount must therefore be
// written before the call.
void Till::totaliseInside() {
    if (m_saleKey == 0)
        return;
    const Header h = header();
    if (h.key == 0)
        return;
    const QVariantMap params{{QStringLiteral("link"), m_saleKey}};
    // An open sale always keeps at least one item row, so removing the last item brings the empty
    // one back. A closed sale gets no new row.
    if (!h.isClosed() &&
        Query::scalar(
            m_db, QStringLiteral("SELECT COUNT(*) FROM \"tbItems\" WHERE \"Link\" = :link"), params)
                .toLongLong() == 0)
        m_db.insertRow(Items, {{f("Link"), m_saleKey}, {f("CodVenda"), h.number}});
    double gross = 0;
    for (const Item& item : items())
        gross += item.total();
    // The items are already in cents, but adding doubles can leave a residue: 0.1 + 0.2 gives
    // slightly more than 0.3, and rounding again removes it.
    m_gross = SaleAmounts::cents(gross);
    const double discount = SaleAmounts::cents(h.discount.toDouble());
    // A gross of 50.00 with a discount of 5.00 leaves 45.00, the amount stored in VrVenda below.
    m_net = SaleAmounts::netTotal(m_gross, discount);
    // Leaves only after m_gross and m_net are set, so a closed sale found by number still shows
    // its sums while its row stays untouched.
    if (h.isClosed())
        return;
    // An empty discount becomes 0,00, and one stored before amounts were kept in cents is
    // written as the total reckons it.
    editHeader({{f("VrVenda"), m_net}, {f("VLDesconto"), discount}});
}

// Also empty when the key belongs to no item of the current sale, since only its own items are
// searched.
QString Till::removalText(qint64 itemKey) const {
    if (header().isClosed())
        return {};
    for (const Item& item : items())
        if (item.key == itemKey)
            return QStringLiteral("Remover Item: ") + item.description +
                   QStringLiteral(" Total de R$ ") +
                   NumberFormat::format(item.total(), QStringLiteral("#######0.00")) +
                   QStringLiteral(" ?");
    return {};
}

Till::Refusal Till::removeItem(qint64 itemKey) {
    if (header().isClosed())
        return {SaleClosedEditMessage};
    Transaction transaction(m_db);
    // The condition on Link keeps the deletion within the current sale: a key from another sale
    // removes nothing, and the call still returns without a refusal.
    Query::run(m_db,
               QStringLiteral("DELETE FROM \"tbItems\" WHERE \"Chave\" = :k AND \"Link\" = :link"),
               {{QStringLiteral("k"), itemKey}, {QStringLiteral("link"), m_saleKey}});
    totaliseInside();
    transaction.commit();
    return {};
}

Till::Refusal Till::applyDiscount(const QString& typed) {
    if (header().isClosed())
        return {SaleClosedEditMessage};
    double discount = 0;
    // Blank text means a discount of zero, which is how a discount is taken off again.
    if (!typed.trimmed().isEmpty()) {
        const std::optional<double> parsed = MoneyParse::parse(typed);
        if (!parsed)
            return {Products::notANumberMessage(typed)};
        discount = SaleAmounts::cents(*parsed);
    }
    // m_net comes from the last totalisation and already has the stored discount taken off: with a
    // gross of 100.00 and 10.00 stored, the new discount is judged against 90.00.
    const QString refusal = SaleAmounts::discountRefusal(m_db, discount, m_net);
    if (!refusal.isEmpty())
        return {refusal};
    Transaction transaction(m_db);
    // Must come before the totalisation, which reads the discount back from the header to work out
    // the new net total.
    editHeader({{f("VLDesconto"), discount}});
    totaliseInside();
    transaction.commit();
    return {};
}

// If several headers share the number, the one with the lowest key is chosen. When none is found,
// or the text is not a number, the current sale stays selected.
Till::Refusal Till::findSale(const QString& typed) {
    const std::optional<double> number = MoneyParse::parse(typed);
    const qint64 key =
        number ? Query::scalar(m_db,
                               QStringLiteral("SELECT MIN(\"Chave\") FROM \"tbVendas\" WHERE "
                                              "\"CodVenda\" = :n"),
                               {{QStringLiteral("n"), *number}})
                     .toLongLong()
               : 0;
    if (key == 0)
        return {NotFoundMessage};
    m_saleKey = key;
    totalise();
    return {};
}

// Deletes an open sale together with its items and moves to the last one left. confirmCustomer
// runs first in its own transaction, and the header is read after it, so the decision rests on the
// stored status.
Till::CancelResult Till::cancelSale() {
    confirmCustomer();
    const Header h = header();
    if (h.isClosed())
        return CancelResult::TogglePasswordPanel;
    if (!h.isOpen())
        return CancelResult::Leave;
    Transaction transaction(m_db);
    const QVariantMap params{{QStringLiteral("k"), m_saleKey}};
    Query::run(m_db, QStringLiteral("DELETE FROM \"tbItems\" WHERE \"Link\" = :k"), params);
    Query::run(m_db, QStringLiteral("DELETE FROM \"tbVendas\" WHERE \"Chave\" = :k"), params);
    transaction.commit();
    // The deleted key must not stay current, so the till falls back to the last remaining header,
    // or to 0 when the table is empty.
    m_saleKey = lastHeaderKey();
    totalise();
    return CancelResult::DeletedThenLeave;
}

// The typed password is put in lower case, so capitals make no difference. The check comes before
// any write, and a wrong password leaves the sale and the selection unchanged.
Till::Refusal Till::cancelCoupon(const QString& typedPassword) {
    if (!m_accounts.checkSupervisorPassword(typedPassword.toLower()))
        return {WrongSupervisorMessage};
    Transaction transaction(m_db);
    // The items stay: without their header they count in no total, report or balance.
    Query::run(m_db, QStringLiteral("DELETE FROM \"tbVendas\" WHERE \"Chave\" = :k"),
               {{QStringLiteral("k"), m_saleKey}});
    transaction.commit();
    m_saleKey = lastHeaderKey();
    totalise();
    return {};
}

Till::Refusal Till::openPayment() {
    Transaction transaction(m_db);
    // Uses the total as last stored, which assumes the sale was totalised after its latest change,
    // as the item and discount commands do.
    const Refusal refusal = editHeader({{f("VrRecebido"), header().total}});
    transaction.commit();
    return refusal;
}

// The word is stored as given, so it should be one from paymentForms; a different spelling of PIX
// would keep pixDisplay from offering the code.
Till::Refusal Till::choosePayment(const QString& word) {
    Transaction transaction(m_db);
    const Refusal refusal = editHeader({{f("ForPagamento"), word}});
    transaction.commit();
    return refusal;
}

QString Till::changeText(const QString& receivedText) const {
    // Until an amount is typed there is no change to give, only the whole total still due.
    const double received = MoneyParse::parse(receivedText).value_or(0);
    if (received == 0)
        return QStringLiteral("0,00");
    // The total goes through its screen text and back, so the change is reckoned from the two
    // decimals the operator sees: 20.00 received for 17.50 gives 2.50.
    const double total = MoneyParse::parse(moneyText(header().total)).value_or(0);
    return moneyText(received - total);
}

Till::Refusal Till::setReceived(const QString& receivedText) {
    const std::optional<double> received =
        receivedText.trimmed().isEmpty() ? 0.0 : MoneyParse::parse(receivedText);
    if (!received)
        return {Products::notANumberMessage(receivedText)};
    // On a closed sale the typed amount is ignored without a refusal: the sums are refreshed and
    // the stored amount stays.
    if (header().isClosed()) {
        totalise();
        return {};
    }
    Transaction transaction(m_db);
    editHeader({{f("VrRecebido"), SaleAmounts::cents(*received)}});
    totaliseInside();
    transaction.commit();
    return {};
}

// Closes the sale in a fixed order: check the amount, store it, totalise, set the status, commit.
// With no header left it returns an empty message and closed false, so a caller must look at both.
Till::CloseResult Till::closeSale(const QString& receivedText) {
    CloseResult result;
    const std::optional<double> received =
        receivedText.trimmed().isEmpty() ? 0.0 : MoneyParse::parse(receivedText);
    if (!received) {
        result.message = Products::notANumberMessage(receivedText);
        return result;
    }
    // Tested after rounding to cents, so 0.004 counts as no amount, just like blank text.
    if (SaleAmounts::cents(*received) == 0) {
        result.message = NoAmountMessage;
        return result;
    }
    // Once the last header is deleted there is nothing to close, and nothing to report as closed.
    if (header().key == 0)
        return result;
    Transaction transaction(m_db);
    const Refusal refusal = editHeader({{f("VrRecebido"), SaleAmounts::cents(*received)}});
    // editHeader has written nothing when it refuses, so returning without a commit loses no
    // change.
    if (refusal.refused()) {
        result.message = refusal.message;
        return result;
    }
    // Has to precede the status: once the sale is closed, totaliseInside no longer stores the
    // total or the discount.
    totaliseInside();
    writeHeader({{f("Finalizada"), Closed}});
    transaction.commit();
    result.closed = true;
    // Read after the commit, so an error while reading the printer settings cannot undo the closed
    // sale.
    result.printCoupon = ReceiptPrinterSettings(m_db).read().printOnClose();
    return result;
}

Till::PixDisplay Till::pixDisplay() const {
    PixDisplay display;
    const Header h = header();
    display.chosen = h.key != 0 && h.payment == SaleCoupon::PixPayment;
    if (!display.chosen)
        return display;
    const PixSettings settings(m_db);
    display.charge = settings.charge(h.total, SaleCoupon::pixTransactionId(h.number));
    if (display.charge)
        return display;
    // The reasons are tried in order: no key, then an amount that is not above zero in cents. The
    // receiver note is reached by elimination, when neither of these explains the missing code.
    if (settings.read().key.isEmpty())
        display.note = PixNoKeyNote;
    else if (!(SaleAmounts::cents(h.total) > 0))
        display.note = PixNoAmountNote;
    else
        display.note = PixNoReceiverNote;
    return display;
}

Till::LeaveResult Till::leave() {
    // findSale may have moved to an older sale, so the last one is selected again; it is its
    // status that decides whether the till may be left.
    m_saleKey = lastHeaderKey();
    const Header h = header();
    if (h.isOpen())
        return LeaveResult::OpenSale;
    if (h.isClosed())
        return LeaveResult::Ask;
    return LeaveResult::Close;
}

QString Till::saleTitle() const {
    const QList<Item> list = items();
    // Searches backwards and skips the empty row by its null code, so a sale holding only that row
    // gets TitleFree.
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (!it->code.isNull())
            return it->description;
    return TitleFree;
}
