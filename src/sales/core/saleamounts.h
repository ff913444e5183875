#pragma once

#include <QString>

class Database;

// The money of a sale to the cent, as the till, the exchanges, the screen, the paper and the
// database all reckon it: each line's total rounded to cents (half away from zero on the decimal
// value), the sale's total the sum of the rounded lines minus the rounded discount.
namespace SaleAmounts {

extern const QString NegativeDiscountMessage;

// An amount rounded to cents, as it is stored.
double cents(double amount);
// Quantity × unit price, rounded to cents.
double lineTotal(double quantity, double unitPrice);
// The sale's total from the sum of its rounded lines and the discount.
double netTotal(double gross, double discount);
// The message refusing a discount on a sale whose net total is baseTotal: a negative discount,
// or one above the limit of `configExt`; empty when it is allowed.
QString discountRefusal(Database& db, double discount, double baseTotal);

} // namespace SaleAmounts
