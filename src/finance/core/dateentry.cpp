/*
 * Classifies typed date text once, at construction; the other methods read that stored result.
 */
#include "finance/core/dateentry.h"

#include "common/dates.h"

DateEntry::DateEntry(const QString& text)
    : m_text(text.trimmed()) {
    // Mask characters go for the emptiness test alone: "__/__/____" leaves nothing, while
    // "3_/__/____" leaves "3" and is parsed with its mask.
    QString digits = m_text;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    m_empty = digits.isEmpty();
    if (!m_empty)
        m_date = Dates::fromText(m_text).value_or(QDate());
}

DateEntry DateEntry::of(const QDate& date) {
    return DateEntry(Dates::toText(date));
}

QString DateEntry::refusal() const {
    if (!isInvalid())
        return {};
    return QStringLiteral("'%1' não é uma data válida").arg(m_text);
}

QString DateEntry::refusalOf(std::initializer_list<DateEntry> entries) {
    for (const DateEntry& entry : entries)
        if (entry.isInvalid())
            return entry.refusal();
    return {};
}
