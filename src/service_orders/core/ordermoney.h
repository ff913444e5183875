#pragma once

// The amounts of a service order in cents, as the screen, the paper and the database show them:
// each line's total is rounded on its own (half away from zero, on the decimal value), and the
// order's total is the sum of the rounded lines minus the rounded discount.
namespace OrderMoney {

double cents(double amount);
double lineTotal(double quantity, double unitPrice);
// gross is a sum of line totals.
double orderTotal(double gross, double discount);

} // namespace OrderMoney
