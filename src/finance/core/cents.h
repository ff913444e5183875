#pragma once

#include <QString>
#include <QVariant>

// Amounts of money as whole cents, so that a total is exactly the sum of the amounts a person
// reads on the lines. A stored amount becomes cents by rounding half away from zero on its
// decimal value.
namespace Cents {

qint64 of(double amount);
// An empty value is no amount: 0 cents.
qint64 of(const QVariant& amount);
double toAmount(qint64 cents);
// "1.234,50" ("%n", "#,##0.00").
QString money(qint64 cents);
// "R$ 1.234,50", "-R$ 25,00".
QString currency(qint64 cents);

} // namespace Cents
