/*
 * Holds one day's open records and their sum; the filter is set at construction, and the sum is as
 * fresh as the last open or reload.
 */
#include "finance/core/duereminder.h"

#include "data/filter.h"
#include "finance/core/accountrules.h"
#include "finance/core/ledgertotal.h"

DueReminder::DueReminder(Database& db, const QString& table, const QDate& day)
    : m_table(table)
    , m_day(day)
    , m_cursor(db) {
    Filter filter;
    AccountRules::dueBetween(filter, m_day, m_day);
    AccountRules::notPaid(filter);
    m_cursor.setFilter(filter);
}

void DueReminder::open() {
    m_cursor.open(m_table);
    m_total = LedgerTotal::of(m_cursor);
}

void DueReminder::close() {
    // The total is kept, so hasAmount can still be true after closing.
    m_cursor.close();
}

void DueReminder::reload() {
    m_cursor.refresh();
    m_total = LedgerTotal::of(m_cursor);
}

QString DueReminder::totalText() const {
    return LedgerTotal::text(m_total);
}
