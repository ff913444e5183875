#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/tablemodel.h"

#include <memory>

class Cursor;
class Database;
class StatusSearchReport;

// "Pesquisa Andamento das O.S": its own view of `TOrdemServico` narrowed by one filter at a time
// (status, technician or customer name, each a prefix of the text as typed) and by an entry
// period, with the total and count of the orders in view.
class StatusSearch {
public:
    static const QString Caption;       // "Pesquisa Andamento das O.S"
    static const QString InitialStatus; // "EM ABERTO"
    static const QString LeaveQuestion; // "Deseja sair da tela de pesquisa?"
    static const QString LeaveTitle;    // "SAIR"
    static const QString TechnicianRole;

    // The status list in this screen's order.
    static const QStringList& statuses();
    static QList<TableModel::Column> gridColumns();
    // A period date box holds a date once any digit is typed in it.
    static bool isDateTyped(const QString& text);

    // Opens the view in key order with the initial status filter and its totals.
    explicit StatusSearch(Database& db);
    ~StatusSearch();
    StatusSearch(const StatusSearch&) = delete;
    StatusSearch& operator=(const StatusSearch&) = delete;

    Cursor& orders() const { return *m_orders; }
    // The technicians offered, by name, read afresh on each call.
    QStringList technicians() const;

    // Each moves to the first order whose field starts with the text and shows only the orders
    // whose field begins with it; status and technician recompute the totals, the customer name
    // does not.
    void filterByStatus(const QString& text);
    void filterByTechnician(const QString& name);
    void filterByCustomer(const QString& text);
    // "OK": drops the period and the filter, then with both dates filled shows the orders entered
    // between them, both included. A date that is not a date refuses the command with its
    // message and changes nothing.
    QString setPeriod(const QString& fromText, const QString& toText);
    // "Mostrar Todas O.S".
    void showAll();

    // Totals of the last computation.
    double totalAmount() const { return m_amount; }
    int totalCount() const { return m_count; }
    QString amountText() const; // "R$ ###,###,##0.00"
    QString countText() const;  // "Total de Registro: " + count

    // "Imprimir": the orders in view, with the period dates as typed.
    std::unique_ptr<StatusSearchReport> report(const QString& fromText,
                                               const QString& toText) const;

private:
    void filterBy(const QString& field, const QString& text, bool ignoreCaseWhenMoving);
    void computeTotals();

    std::unique_ptr<Cursor> m_orders;
    double m_amount = 0;
    int m_count = 0;
};
