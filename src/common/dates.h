#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Dates as the shop sees them: "dd/mm/yyyy" in and out, Portuguese names.
namespace Dates {

// "18/12/2026"; empty for a null date.
QString toText(const QDate& date);
// Strict "dd/mm/yyyy" (also "d/m/yyyy"); nullopt when not a real date.
std::optional<QDate> fromText(const QString& text);
// ISO "yyyy-MM-dd" as stored in the database, and back.
QString toIso(const QDate& date);
QDate fromIso(const QString& iso);
// Adds months; a day past the end of the target month becomes its last day (31/01 + 1 -> 28/02).
QDate addMonths(const QDate& date, int months);
QDate firstDayOfMonth(const QDate& date);
QDate lastDayOfMonth(const QDate& date);
// "sexta-feira, 18 de dezembro de 2026".
QString longDate(const QDate& date);
// "dezembro"; month 1..12.
QString monthName(int month);
// "sexta-feira"; Qt's day of week 1 (Monday) .. 7 (Sunday).
QString dayName(int dayOfWeek);

} // namespace Dates
