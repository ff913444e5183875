/*
 * Keeps the sale's rounding in one place, with cents() fixing the two decimals for the other
 * amounts, and decides whether a discount may be given.
 */
#include "sales/core/saleamounts.h"

#include "common/numberformat.h"
#include "shell/core/discountsettings.h"

const QString SaleAmounts::NegativeDiscountMessage =
    QStringLiteral("Valor do Desconto inválido! O desconto não pode ser negativo.");

double SaleAmounts::cents(double amount) {
    return NumberFormat::round(amount, 2);
}

double SaleAmounts::lineTotal(double quantity, double unitPrice) {
    // Half a cent goes up: 0.5 × 2.25 = 1.125 becomes 1.13.
    return cents(quantity * unitPrice);
}

double SaleAmounts::netTotal(double gross, double discount) {
    // The difference of two amounts in cents may still carry binary noise (0.3 - 0.1).
    return cents(cents(gross) - cents(discount));
}

QString SaleAmounts::discountRefusal(Database& db, double discount, double baseTotal) {
    // The sign is checked first, so a negative discount gets its own message and the settings are
    // not consulted.
    if (discount < 0)
        return NegativeDiscountMessage;
    if (!DiscountSettings(db).allows(discount, baseTotal))
        return QString::fromUtf8(DiscountSettings::RefusedMessage);
    return {};
}
