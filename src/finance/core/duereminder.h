#pragma once

#include <QDate>
#include <QString>

#include "data/cursor.h"

class Database;

// The panel of open records due today beside an account list, on a cursor of its own so that
// the list's filter never changes it. The day is the one the window opened on.
class DueReminder {
public:
    DueReminder(Database& db, const QString& table, const QDate& day);

    void open();
    void close();
    // Reads the records again (after a save, a delete, a copy or new instalments) and sums them.
    void reload();

    Cursor& cursor() { return m_cursor; }
    const QDate& day() const { return m_day; }
    qint64 totalCents() const { return m_total; }
    // "Total: 1.234,50".
    QString totalText() const;
    // Whether anything is due: the text differs from "Total: 0,00".
    bool hasAmount() const { return m_total != 0; }

private:
    QString m_table;
    QDate m_day;
    Cursor m_cursor;
    qint64 m_total = 0;
};
