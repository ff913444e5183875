#pragma once

#include <QString>

#include "data/cursor.h"

class Clock;
class Database;
class Messages;

// The finished service orders whose payment has not been received ("Ordem de Serviços a
// Receber"): kind "PV", status "FINALIZADO", no receipt date, in key order. "Quitar OS" sets
// the current one's receipt date to today, which takes it out of the list and into the cash
// flow of the day.
class OrdersToReceive {
public:
    static const QString NothingToSettleMessage;
    static const QString SettleQuestion;
    static const QString SettleTitle;
    static const QString SettledMessage;

    OrdersToReceive(Database& db, const Clock& clock, Messages& messages);

    void open();
    void close();
    Cursor& cursor() { return m_orders; }

    // "OS Nº", "Nome Cliente: ", "Valor Total a Receber: " of the current order (empty texts
    // when the list is empty).
    QString number() const;
    QString customer() const;
    QString total() const;

    // "Quitar OS"; true when the order was settled.
    bool settle();

private:
    const Clock& m_clock;
    Messages& m_messages;
    Cursor m_orders;
};
