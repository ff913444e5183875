/*
 * Converts amounts between stored doubles and whole cents, leaving the wording to NumberFormat.
 */
#include "finance/core/cents.h"

#include "common/numberformat.h"

#include <cmath>

namespace Cents {

qint64 of(double amount) {
    // The product can fall just short: 0.29 * 100.0 gives 28.999999999999996, which truncation
    // would make 28.
    return std::llround(NumberFormat::round(amount, 2) * 100.0);
}

qint64 of(const QVariant& amount) {
    return amount.isNull() ? 0 : of(amount.toDouble());
}

double toAmount(qint64 cents) {
    return static_cast<double>(cents) / 100.0;
}

QString money(qint64 cents) {
    return NumberFormat::money(toAmount(cents));
}

QString currency(qint64 cents) {
    return NumberFormat::currency(toAmount(cents));
}

} // namespace Cents
