/*
 * Reads a sale from the database and turns it into the lines of a 40-column receipt. readSale()
 * loads the header and then its items; read() wraps that sale with the company and the PIX charge,
 * and document() lays out the completed Input without touching the database. The graphic reports
 * take the same Sale and call pixCharge() themselves, so the rule for when a code is printed stays
 * here.
 */
#include "sales/core/salecoupon.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/query.h"
#include "pix/core/pixreceipt.h"
#include "pix/core/pixsettings.h"
#include "registries/core/company.h"
#include "sales/core/saleamounts.h"

const QString SaleCoupon::PixPayment = QStringLiteral("PIX");

namespace {

const QString MoneyMask = QStringLiteral("#,###,##0.00");

QString money(double value) {
    return NumberFormat::format(value, MoneyMask);
}

// Quantities and the seller code as plain numbers: "2", "0,5".
QString plain(double value) {
    return NumberFormat::format(value, QString());
}

} // namespace

double SaleCoupon::Item::total() const {
    return SaleAmounts::lineTotal(quantity, unitPrice);
}

// Adds totals already rounded per line, then rounds once more to remove the binary noise that
// adding doubles leaves behind.
double SaleCoupon::Sale::grossTotal() const {
    double gross = 0;
    for (const Item& item : items)
        gross += item.total();
    return SaleAmounts::cents(gross);
}

QString SaleCoupon::Sale::numberText() const {
    return NumberFormat::format(number, QString::fromLatin1(NumberMask));
}

// A sale whose items are all filtered out still comes back, with an empty list; only a missing
// header gives nullopt.
std::optional<SaleCoupon::Sale> SaleCoupon::readSale(const Database& db, qint64 key) {
    Query header(db, QStringLiteral(R"(SELECT "CodVenda", "DtVenda", "CodCliente", "NomeCliente",
        "CodVendedor", "ForPagamento", "VLDesconto", "VrVenda", "Obs"
        FROM "tbVendas" WHERE "Chave" = :chave)"));
    header.bind(QStringLiteral("chave"), key);
    header.exec();
    if (!header.next())
        return std::nullopt;
    Sale sale;
    sale.key = key;
    sale.number = header.value(QStringLiteral("CodVenda")).toDouble();
    sale.date = header.date(QStringLiteral("DtVenda"));
    sale.customerCode = header.value(QStringLiteral("CodCliente"));
    sale.customerName = header.value(QStringLiteral("NomeCliente")).toString();
    sale.sellerCode = header.value(QStringLiteral("CodVendedor"));
    sale.payment = header.value(QStringLiteral("ForPagamento")).toString();
    sale.discount = header.value(QStringLiteral("VLDesconto")).toDouble();
    sale.total = header.value(QStringLiteral("VrVenda")).toDouble();
    sale.remarks = header.value(QStringLiteral("Obs")).toString();

    // The row a totalisation leaves in a sale without items has neither code nor quantity.
    Query items(db, QStringLiteral(R"(SELECT "CodBarra", "Descricao", "Qtd", "ValorUni"
        FROM "tbItems" WHERE "Link" = :link
        AND NOT ("CodBarra" IS NULL AND "Qtd" IS NULL) ORDER BY "Chave")"));
    items.bind(QStringLiteral("link"), key);
    items.exec();
    // The values are read by position, so the indexes must follow the order of the SELECT list. A
    // row with just one of code and quantity null is still read, a null quantity counting as 0.
    while (items.next()) {
        Item item;
        item.code = items.value(0);
        item.description = items.value(1).toString();
        item.quantity = items.value(2).toDouble();
        item.unitPrice = items.value(3).toDouble();
        sale.items << item;
    }
    return sale;
}

std::optional<SaleCoupon::Input> SaleCoupon::read(const Database& db, qint64 saleKey) {
    std::optional<Sale> sale = readSale(db, saleKey);
    if (!sale)
        return std::nullopt;
    Input input;
    input.sale = std::move(*sale);
    input.company = Company::read(db);
    // Uses input.sale because the local sale has been moved from by now.
    input.pix = pixCharge(db, input.sale);
    return input;
}

QString SaleCoupon::pixTransactionId(double number) {
    return QStringLiteral("VENDA") + NumberFormat::format(number, QStringLiteral("000000"));
}

std::optional<PixCharge> SaleCoupon::pixCharge(const Database& db, const Sale& sale) {
    // The match is exact, including upper and lower case.
    if (sale.payment != PixPayment)
        return std::nullopt;
    return PixSettings(db).printedCharge(sale.total, pixTransactionId(sale.number));
}

// The date and time printed are those of input.now, not the sale's own date. The caller therefore
// has to fill now, as well as the operator, model and code page, before calling this.
ReceiptDocument SaleCoupon::document(const Input& input) {
    const QString doubleRule(40, QLatin1Char('='));
    const QString rule(40, QLatin1Char('-'));
    const Sale& sale = input.sale;
    const CompanyData& company = input.company;

    ReceiptDocument coupon(input.codePage);
    coupon.line(doubleRule)
        .line(company.name)
        .line(company.address + QStringLiteral(" - ") + company.district)
        .line(company.city + QLatin1Char('-') + company.state + QStringLiteral(" - Fone: ") +
              company.phone + QStringLiteral(" / ") + company.phone2)
        .line(QStringLiteral("CNPJ:") + company.taxNumber + QStringLiteral(" - IE:") +
              company.stateRegistration)
        .line(doubleRule)
        .line(QStringLiteral("Venda No....: ") + sale.numberText())
        .line(QStringLiteral("Data........: ") + Dates::toText(input.now.date()) +
              QStringLiteral(" Hora: ") + input.now.time().toString(QStringLiteral("HH:mm:ss")))
        .line(QStringLiteral("Cliente.....: ") + sale.customerName)
        .line(rule)
        .line(QStringLiteral("QTDE.   PRODUTO    VALOR UN  VALOR TOTAL"))
        .line(rule);
    // Each item takes two lines. The amounts are indented by 20 columns, so two prices of six
    // characters, such as 100,00, end exactly at column 40: 20 + 3 + 6 + 5 + 6.
    for (const Item& item : sale.items) {
        coupon.line(QLatin1Char(' ') + plain(item.quantity) + QStringLiteral("  X  ") +
                    item.description);
        coupon.line(QString(20, QLatin1Char(' ')) + QStringLiteral("R$ ") + money(item.unitPrice) +
                    QStringLiteral("  R$ ") + money(item.total()));
    }
    // The subtotal is recomputed from the items, while the discount and the amount to pay are the
    // header's stored values. A null seller code is formatted as 0.
    coupon.line(rule)
        .line(QStringLiteral("SUB-TOTAL R$.....:         R$ ") + money(sale.grossTotal()))
        .line(QStringLiteral("DESCONTO.........:         R$ ") + money(sale.discount))
        .line(QStringLiteral("TOTAL A PAGAR....:         R$ ") + money(sale.total))
        .line(rule)
        .line(QStringLiteral("Forma Pagamento: ") + sale.payment)
        .line(rule)
        .line(QStringLiteral("VENDEDOR: ") + plain(sale.sellerCode.toDouble()) +
              QStringLiteral("     Operador(a).: ") + input.operatorName)
        .line(rule)
        .line(QStringLiteral("         AGRADECEMOS A PREFERENCIA !    "));
    if (input.pix)
        PixReceipt::append(coupon, *input.pix, input.model);
    // Has to come last, after any PIX code, since it closes the coupon in the way the printer
    // model needs.
    coupon.ending(input.model);
    return coupon;
}
