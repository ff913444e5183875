#pragma once

#include <QDate>
#include <QString>

#include "data/cursor.h"
#include "data/filter.h"

class Database;

// The money that came in and went out in a period, both dates included: receivables received
// (R) and payables paid (P) by their payment date, service orders received (O, kind "PV",
// "FINALIZADO", by their receipt date) and till sales closed (S, kind "PV", "S", by their
// date). Entries are R + O + S, exits P, the balance their difference; every sum is in cents.
// The lists and their totals come from the same selections, so a list adds up to its total.
// It only reads.
class CashFlow {
public:
    // Which drill-down is open: the service orders ("OS") or the till sales ("VE").
    enum class Mode { None, Orders, Sales };

    explicit CashFlow(Database& db);
    ~CashFlow();
    CashFlow(const CashFlow&) = delete;
    CashFlow& operator=(const CashFlow&) = delete;

    void open();
    void close();

    // Reads the period again; false, with every figure as it was, when a date is missing.
    bool compute(const QDate& from, const QDate& to);
    const QDate& from() const { return m_from; }
    const QDate& to() const { return m_to; }

    // The receivables received and the payables paid, by payment date.
    Cursor& entries() { return m_entries; }
    Cursor& exits() { return m_exits; }

    qint64 receivables() const { return m_receivables; }
    qint64 payables() const { return m_payables; }
    qint64 orders() const { return m_orders; }
    qint64 sales() const { return m_sales; }
    // Whether any service order, any sale matched (their figures show empty otherwise).
    bool hasOrders() const { return m_orderCount > 0; }
    bool hasSales() const { return m_saleCount > 0; }
    qint64 entriesTotal() const { return m_receivables + m_orders + m_sales; }
    qint64 balance() const { return entriesTotal() - m_payables; }

    // The totals panel: "Total das Entradas: 1.234,50", "Total das Saídas: ", "Saldo Caixa: ".
    QString entriesText() const;
    QString exitsText() const;
    QString balanceText() const;
    // The group of the service orders and sales: "R$ 1.234,50" or empty when nothing matched,
    // and their sum "1.234,50".
    QString ordersText() const;
    QString salesText() const;
    QString generalText() const;

    // Drill-downs: the rows behind O or S, in number order (the window shows the newest first).
    void openDrillDown(Mode mode);
    Mode mode() const { return m_mode; }
    // "OS", "VE", or empty before any drill-down.
    QString modeCode() const;
    Cursor& drillDown();
    Cursor& salesDrillDown() { return m_salesList; }
    Cursor& ordersDrillDown() { return m_ordersList; }
    // The items of a sale or a service order (by its key), for the current mode.
    void openItems(qint64 key);
    Cursor& items();
    Cursor& saleItems() { return m_saleItems; }
    Cursor& orderItems() { return m_orderItems; }

    // The selections, for the period.
    static Filter receivedFilter(const QDate& from, const QDate& to);
    static Filter orderFilter(const QDate& from, const QDate& to);
    static Filter saleFilter(const QDate& from, const QDate& to);

private:
    Database& m_db;
    QDate m_from;
    QDate m_to;
    Cursor m_entries;
    Cursor m_exits;
    Cursor m_salesList;
    Cursor m_ordersList;
    Cursor m_saleItems;
    Cursor m_orderItems;
    Mode m_mode = Mode::None;
    qint64 m_receivables = 0;
    qint64 m_payables = 0;
    qint64 m_orders = 0;
    qint64 m_sales = 0;
    qint64 m_orderCount = 0;
    qint64 m_saleCount = 0;
};
