/*
 * Corrects stored sales through two linked cursors, one on the headers and one on the items of the
 * current header, and keeps the header's net total in step with its lines. Values from setSeller()
 * and setDiscount() stay pending in the header until totalise() posts them. removeItem(),
 * cancelSale() and save() each run totalise() inside their own transaction; on a database error
 * they reread both cursors and pass the error on. open() comes first: until then hasSale() is
 * false and these commands do nothing.
 */
#include "sales/core/exchange.h"

#include "common/messages.h"
#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "data/query.h"
#include "data/transaction.h"
#include "registries/core/company.h"
#include "sales/core/saleamounts.h"

const QString Exchange::NotFoundMessage = QStringLiteral("Venda não Encontrada !");
const QString Exchange::RemoveItemQuestion = QStringLiteral("Comfirme o cancelamento do item?");
const QString Exchange::CancelSaleQuestion = QStringLiteral("Comfirme o cancelamento do cupom?");
const QString Exchange::DeleteTitle = QStringLiteral("Exclusão");
const QString Exchange::SavedMessage = QStringLiteral("Modificações salva com sucesso!");
const QString Exchange::SubTotal = QStringLiteral("SubTotal");

namespace {

const QString Quantity = QStringLiteral("Qtd");
const QString UnitPrice = QStringLiteral("ValorUni");
const QString Total = QStringLiteral("VrVenda");
const QString Discount = QStringLiteral("VLDesconto");

double number(const QVariant& value) {
    return value.isNull() ? 0.0 : value.toDouble();
}

} // namespace

Exchange::Exchange(Database& db, Messages& messages)
    : m_db(db)
    , m_messages(messages)
    , m_sales(db)
    , m_items(db) {
    FieldDef subTotal;
    subTotal.name = SubTotal;
    subTotal.type = FieldType::Number;
    subTotal.displayFormat = QStringLiteral("#,##0.00");
    m_items.addCalculatedField(subTotal, [](const Cursor& item) {
        return QVariant(
            SaleAmounts::lineTotal(number(item.value(Quantity)), number(item.value(UnitPrice))));
    });
    m_items.setIndexName(QStringLiteral("ByLink"));
    // Items whose Link equals the current header's Chave are the ones shown, so moving to another
    // sale changes what m_items holds and what grossTotal() adds up.
    m_items.setMaster(m_sales, {QStringLiteral("Chave")}, {QStringLiteral("Link")});
}

void Exchange::open() {
    m_sales.open(QStringLiteral("tbVendas"));
    m_items.open(QStringLiteral("tbItems"));
    m_sales.last();
}

void Exchange::close() {
    if (m_sales.isOpen())
        m_sales.cancel();
    m_items.close();
    m_sales.close();
}

bool Exchange::hasSale() const {
    return m_sales.isOpen() && !m_sales.isEmpty();
}

bool Exchange::find(const QString& typed) {
    const std::optional<double> number = MoneyParse::parse(typed);
    if (!number || !m_sales.locate(QStringLiteral("CodVenda"), *number)) {
        m_messages.inform(NotFoundMessage);
        return false;
    }
    return true;
}

QString Exchange::removeItemText() const {
    // Without an item the text is still complete, with an empty description and a zero amount.
    QString total = NumberFormat::money(0);
    QString description;
    if (m_items.isOpen() && !m_items.isEmpty()) {
        description = m_items.value(QStringLiteral("Descricao")).toString();
        total = m_items.displayText(SubTotal);
    }
    return QStringLiteral("Remover Item: ") + description + QStringLiteral(" Total de R$ ") +
           total + QStringLiteral(" ?");
}

void Exchange::removeItem() {
    if (!hasSale())
        return;
    m_messages.inform(removeItemText());
    // The answer is taken before the transaction starts, so none is held open while this question
    // waits.
    const bool remove = m_messages.confirm(RemoveItemQuestion, DeleteTitle);
    try {
        Transaction transaction(m_db);
        if (remove && !m_items.isEmpty())
            m_items.remove();
        totalise();
        transaction.commit();
    } catch (const DatabaseError&) {
        // The transaction object has already been destroyed on leaving the try block, so the
        // cursors read the rows as they stand after the rollback.
        reread();
        throw;
    }
}

void Exchange::cancelSale() {
    if (!hasSale())
        return;
    const bool remove = m_messages.confirm(CancelSaleQuestion, DeleteTitle);
    try {
        Transaction transaction(m_db);
        if (remove)
            m_sales.remove();
        // After a removal this works on whichever sale the cursor now shows; if that was the last
        // one, totalise() finds no sale and returns.
        totalise();
        transaction.commit();
    } catch (const DatabaseError&) {
        reread();
        throw;
    }
}

bool Exchange::save() {
    if (!hasSale())
        return false;
    // Checked before totalise(), which would replace a refused discount with the stored one and
    // lose what was typed.
    const QString refusal = discountRefusal();
    if (!refusal.isEmpty()) {
        m_messages.inform(refusal);
        return false;
    }
    try {
        Transaction transaction(m_db);
        totalise();
        transaction.commit();
    } catch (const DatabaseError&) {
        reread();
        throw;
    }
    m_messages.inform(SavedMessage);
    return true;
}

bool Exchange::setSeller(const QString& typed) {
    return setNumber(QStringLiteral("CodVendedor"), typed);
}

bool Exchange::setDiscount(const QString& typed) {
    return setNumber(Discount, typed);
}

bool Exchange::setNumber(const QString& field, const QString& typed) {
    if (!hasSale())
        return false;
    // Stays null for blank text, which empties the field. Text that does not parse returns before
    // the header enters edit, so nothing changes.
    QVariant value;
    if (!typed.trimmed().isEmpty()) {
        const std::optional<double> parsed = MoneyParse::parse(typed);
        if (!parsed)
            return false;
        value = *parsed;
    }
    startHeaderEdit();
    m_sales.setValue(field, value);
    return true;
}

void Exchange::totalise() {
    if (!hasSale())
        return;
    // Edit on a sale without items creates its one empty item row.
    m_items.edit();
    m_items.post();
    const QString refusal = discountRefusal();
    // The header must be in edit before the values below can be set; corrections already pending
    // are kept and posted with them.
    startHeaderEdit();
    if (!refusal.isEmpty()) {
        m_messages.inform(refusal);
        m_sales.setValue(Discount, storedDiscount());
    }
    const double discount = SaleAmounts::cents(number(m_sales.value(Discount)));
    m_sales.setValue(Discount, discount);
    // Lines of 2 × 10,00 and 1 × 5,50 give a gross of 25,50; with a discount of 1,50 the sale is
    // stored as 24,00.
    m_sales.setValue(Total, SaleAmounts::netTotal(grossTotal(), discount));
    m_sales.post();
}

double Exchange::grossTotal() const {
    double gross = 0;
    for (int row = 1; row <= m_items.recordCount(); ++row)
        gross += SaleAmounts::lineTotal(number(m_items.valueAt(row, Quantity)),
                                        number(m_items.valueAt(row, UnitPrice)));
    // Adding rounded lines in binary floating point can leave a tiny residue, which this last
    // rounding removes.
    return SaleAmounts::cents(gross);
}

// Read from the table because the cursor may hold a typed discount not yet posted. A null in the
// table counts as 0.
double Exchange::storedDiscount() const {
    return SaleAmounts::cents(
        Query::scalar(m_db,
                      QStringLiteral("SELECT \"VLDesconto\" FROM \"tbVendas\" WHERE "
                                     "\"Chave\" = :k"),
                      {{QStringLiteral("k"), m_sales.value(QStringLiteral("Chave"))}})
            .toDouble());
}

// Both sides are rounded to cents, so the exact comparison is reliable and an unchanged discount
// passes without a limit check. With a gross of 100,00, a stored discount of 5,00 and 8,00 typed,
// the 8,00 is checked against 95,00, not 92,00.
QString Exchange::discountRefusal() const {
    const double stored = storedDiscount();
    const double discount = SaleAmounts::cents(number(m_sales.value(Discount)));
    if (discount == stored)
        return {};
    // The base is the till's: the net total with the discount as it stood.
    return SaleAmounts::discountRefusal(m_db, discount,
                                        SaleAmounts::netTotal(grossTotal(), stored));
}

ExchangeVoucher::Fields Exchange::voucherFields(const ExchangeVoucher::Fields& panel,
                                                const QDate& today) const {
    ExchangeVoucher::Fields fields = panel;
    fields.kind = ExchangeVoucher::Purchases;
    fields.customer =
        hasSale() ? m_sales.value(QStringLiteral("NomeCliente")).toString() : QString();
    fields.placeAndDate = ExchangeVoucher::placeAndDate(Company::read(m_db), today);
    return fields;
}

// Calls edit() only from browse, so a second correction joins the one already pending.
void Exchange::startHeaderEdit() {
    if (m_sales.state() == Cursor::State::Browse)
        m_sales.edit();
}

// After a failed command the transaction has put the rows back; the cursors show them again.
void Exchange::reread() {
    // Pending edits are dropped first; then the headers are refreshed before the items, which
    // depend on the current header.
    m_items.cancel();
    m_sales.cancel();
    m_sales.refresh();
    m_items.refresh();
}
