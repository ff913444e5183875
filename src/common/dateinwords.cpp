/*
 * Builds Portuguese date phrases: write() spells the day and year through NumberInWords,
 * shortForm() leaves them as digits, and both take the month from Dates::monthName.
 */
#include "common/dateinwords.h"

#include "common/dates.h"
#include "common/numberinwords.h"

namespace {

// A year before 1 has no words.
bool writable(const QDate& date) {
    return date.isValid() && date.year() > 0;
}

} // namespace

namespace DateInWords {

QString write(const QDate& date) {
    // Past this check day and year are positive; NumberInWords::write gives an empty string for
    // zero or less, which would leave a hole in the sentence.
    if (!writable(date))
        return {};
    using NumberInWords::Gender;
    return QStringLiteral("Ao(s) ") + NumberInWords::write(Gender::Masculine, date.day()) +
           QStringLiteral(" dia(s) do mes de ") + Dates::monthName(date.month()) +
           QStringLiteral(" do ano de ") + NumberInWords::write(Gender::Masculine, date.year());
}

QString shortForm(const QDate& date) {
    if (!writable(date))
        return {};
    return QString::number(date.day()) + QStringLiteral(" de ") + Dates::monthName(date.month()) +
           QStringLiteral(" de ") + QString::number(date.year());
}

} // namespace DateInWords
