#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Filter;

// When a receivable or a payable is paid, open, due today or overdue. The alerts of the main
// window, both account windows and the cash flow read the record by the same rules: a record is
// paid when its payment date holds a date after 01/01/1990 (the only date the program writes
// there is the day of payment), and open otherwise; filters state "open" as a payment date
// before that day, an empty date comparing lower than any date.
namespace AccountRules {

inline const QString DueDate = QStringLiteral("DataVencimento");
inline const QString PaymentDate = QStringLiteral("DataPagamento");
inline const QString IssueDate = QStringLiteral("DataEmissao");
inline const QString Amount = QStringLiteral("Valordocumento");
inline const QString Code = QStringLiteral("Codigo");
inline const QString Instalment = QStringLiteral("DocParcela");
inline const QString Name = QStringLiteral("Nome");
inline const QString Reference = QStringLiteral("Fantasia");

QDate paidAfter();
bool isPaid(const QVariant& paymentDate);
bool isDueToday(const QVariant& paymentDate, const QDate& dueDate, const QDate& today);
bool isOverdue(const QVariant& paymentDate, const QDate& dueDate, const QDate& today);

Filter& notPaid(Filter& filter);
Filter& paid(Filter& filter);
// Due from the first date to the second, both included.
Filter& dueBetween(Filter& filter, const QDate& from, const QDate& to);
// Open and due before today.
Filter& overdue(Filter& filter, const QDate& today);

} // namespace AccountRules
