/*
 * Rounds to two decimals at every step, so a line of 0.35 × 9.99 = 3.4965 already counts as 3.50
 * before it is summed.
 */
#include "service_orders/core/ordermoney.h"

#include "common/numberformat.h"

namespace OrderMoney {

double cents(double amount) {
    return NumberFormat::round(amount, 2);
}

double lineTotal(double quantity, double unitPrice) {
    return cents(quantity * unitPrice);
}

double orderTotal(double gross, double discount) {
    return cents(cents(gross) - cents(discount));
}

} // namespace OrderMoney
