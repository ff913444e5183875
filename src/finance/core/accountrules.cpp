/*
 * Judges accounts by their payment and due dates, once on values already read and once as
 * conditions added to a caller's filter; both take their limit from paidAfter().
 */
#include "finance/core/accountrules.h"

#include "data/filter.h"

namespace AccountRules {

QDate paidAfter() {
    return QDate(1990, 1, 1);
}

bool isPaid(const QVariant& paymentDate) {
    const QDate date = paymentDate.toDate();
    return !paymentDate.isNull() && date.isValid() && date > paidAfter();
}

bool isDueToday(const QVariant& paymentDate, const QDate& dueDate, const QDate& today) {
    return !isPaid(paymentDate) && dueDate.isValid() && dueDate == today;
}

bool isOverdue(const QVariant& paymentDate, const QDate& dueDate, const QDate& today) {
    // Strictly before today: an account due today belongs to isDueToday(), and one without a valid
    // due date to neither.
    return !isPaid(paymentDate) && dueDate.isValid() && dueDate < today;
}

Filter& notPaid(Filter& filter) {
    return filter.less(PaymentDate, paidAfter());
}

Filter& paid(Filter& filter) {
    return filter.greater(PaymentDate, paidAfter());
}

Filter& dueBetween(Filter& filter, const QDate& from, const QDate& to) {
    return filter.greaterOrEqual(DueDate, from).lessOrEqual(DueDate, to);
}

Filter& overdue(Filter& filter, const QDate& today) {
    return notPaid(filter.less(DueDate, today));
}

} // namespace AccountRules
