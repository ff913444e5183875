#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A date as typed in a box with the mask "99/99/9999": empty (no digit typed), a real date, or
// a text that is not one, which the windows refuse with its message instead of using it.
class DateEntry {
public:
    DateEntry() = default;
    explicit DateEntry(const QString& text);
    static DateEntry of(const QDate& date);

    bool isEmpty() const { return m_empty; }
    bool isValid() const { return !m_empty && m_date.isValid(); }
    bool isInvalid() const { return !m_empty && !m_date.isValid(); }
    // Null unless valid.
    QDate date() const { return m_date; }
    const QString& text() const { return m_text; }
    // "'31/02/2026' não é uma data válida"; empty when the entry is not invalid.
    QString refusal() const;

    // The first refusal among the entries, empty when every one is empty or valid.
    static QString refusalOf(std::initializer_list<DateEntry> entries);

private:
    QString m_text;
    QDate m_date;
    bool m_empty = true;
};
