/*
 * Supplies the padded texts for the day, month and year lists and joins one choice of each into a
 * date. read() reports failure through the message, leaving the date invalid.
 */
#include "receipts/core/duedate.h"

#include "common/dates.h"

#include <optional>

namespace {

QStringList numbers(int from, int to, int width) {
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return list;
}

} // namespace

const QStringList& DueDate::days() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList list = numbers(1, 31, 2);
    return list;
}

const QStringList& DueDate::months() {
    static const QStringList list = numbers(1, 12, 2);
    return list;
}

const QStringList& DueDate::years() {
    static const QStringList list = numbers(2011, 2043, 4);
    return list;
}

DueDate DueDate::read(const QString& day, const QString& month, const QString& year) {
    DueDate due;
    const QString parts[] = {day.trimmed(), month.trimmed(), year.trimmed()};
    for (const QString& part : parts) {
        // One blank part ends the reading with both text and date still empty.
        if (part.isEmpty()) {
            due.m_message = QString::fromUtf8(IncompleteMessage);
            return due;
        }
    }
    // Set before the parse, so a rejected date still shows what was chosen.
    due.m_text = parts[0] + QLatin1Char('/') + parts[1] + QLatin1Char('/') + parts[2];
    const std::optional<QDate> date = Dates::fromText(due.m_text);
    if (!date) {
        due.m_message = QStringLiteral("'%1' não é uma data válida").arg(due.m_text);
        return due;
    }
    due.m_date = *date;
    return due;
}
