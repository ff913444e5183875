/*
 * Converts dates to and from two text layouts, day first with slashes and ISO with hyphens, and
 * supplies month arithmetic and Portuguese names. Parsing has two steps: a regular expression
 * checks the layout, then QDate decides whether the day exists. An invalid date passed to a
 * formatter gives an empty string, and one passed to the month functions gives an invalid date.
 */
#include "common/dates.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Own tables: the names must not depend on the locale data of the machine.
const QStringList& monthNames() {
    // Built once, on the first call. January sits at index 0, so monthName() subtracts one.
    static const QStringList names = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro"),
    };
    return names;
}

const QStringList& dayNames() {
    // Monday comes first to match QDate::dayOfWeek(), which numbers it 1.
    static const QStringList names = {
        QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
        QStringLiteral("quarta-feira"),  QStringLiteral("quinta-feira"),
        QStringLiteral("sexta-feira"),   QStringLiteral("sábado"),
        QStringLiteral("domingo"),
    };
    return names;
}

QString twoDigits(int n) {
    // The width is a minimum: 5 becomes "05", while a longer number is not cut.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

namespace Dates {

QString toText(const QDate& date) {
    if (!date.isValid())
        return {};
    return twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month()) + QLatin1Char('/') +
           fourDigits(date.year());
}

// Two-digit years are refused: no century is guessed.
std::optional<QDate> fromText(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // The captures run day, month, year, but QDate takes year, month, day. The pattern limits just
    // the number of digits, so "31/02/2024" gets this far and is refused by isValid().
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString toIso(const QDate& date) {
    if (!date.isValid())
        return {};
    return fourDigits(date.year()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-') +
           twoDigits(date.day());
}

QDate fromIso(const QString& iso) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(iso);
    if (!match.hasMatch())
        return {};
    // Digits that name no real day, as in "2024-02-31", give an invalid QDate, so callers can test
    // isValid() for both kinds of failure.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QDate addMonths(const QDate& date, int months) {
    // QDate::addMonths already moves a day past the target month's end to its last day.
    return date.isValid() ? date.addMonths(months) : QDate();
}

QDate firstDayOfMonth(const QDate& date) {
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), 1);
}

QDate lastDayOfMonth(const QDate& date) {
    if (!date.isValid())
        return {};
    // daysInMonth() takes leap years into account: any day of February 2024 gives the 29th.
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QString longDate(const QDate& date) {
    if (!date.isValid())
        return {};
    // A valid date has a weekday in 1..7 and a month in 1..12, so neither name comes back empty.
    return dayName(date.dayOfWeek()) + QStringLiteral(", ") + twoDigits(date.day()) +
           QStringLiteral(" de ") + monthName(date.month()) + QStringLiteral(" de ") +
           fourDigits(date.year());
}

QString monthName(int month) {
    if (month < 1 || month > 12)
        return {};
    return monthNames().at(month - 1);
}

QString dayName(int dayOfWeek) {
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    return dayNames().at(dayOfWeek - 1);
}

} // namespace Dates
