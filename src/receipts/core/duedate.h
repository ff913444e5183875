#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The due date of a promissory note as its three drop-downs give it: a day, a month and a year,
// each chosen from its list. The date is read from them before its words are written.
class DueDate {
public:
    static constexpr const char* IncompleteMessage = "Preencha data corretamente!";

    // "01" to "31", "01" to "12", "2011" to "2043".
    static const QStringList& days();
    static const QStringList& months();
    static const QStringList& years();

    // Empty texts stand for a drop-down with nothing chosen.
    static DueDate read(const QString& day, const QString& month, const QString& year);

    bool isValid() const { return m_date.isValid(); }
    const QDate& date() const { return m_date; }
    // day + "/" + month + "/" + year, as chosen ("5/03/2010"); empty when a part is missing.
    const QString& text() const { return m_text; }
    // Why the date cannot be read; empty when it can.
    const QString& message() const { return m_message; }

private:
    QDate m_date;
    QString m_text;
    QString m_message;
};
