#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "registries/core/customerpick.h"
#include "service_orders/core/serviceorderreportdata.h"

#include <functional>
#include <memory>

class Clock;
class Cursor;
class Database;
class OrderItems;

// The service order screen's rules over its cursor on `TOrdemServico` (key order) and the item
// lines of the current order: numbering, the customer snapshot, editing, finalising with the
// receipt, the lock of finalised orders and the supervisor unlock. Expected refusals come back
// as the message to show; questions are asked by the screen, which then calls the step that
// follows. Every command that writes does so in one transaction.
class ServiceOrder {
public:
    static const QString DeleteQuestion;       // "Deseja apagar este registro?"
    static const QString DeleteTitle;          // "Exclusão"
    static const QString UnknownCustomer;      // offered to register the customer
    static const QString UnknownCustomerTitle; // "Erro"
    static const QString NotStarted;
    static const QString SaveFirst;
    static const QString ChooseType;
    static const QString FinaliseQuestion;
    static const QString FinaliseTitle; // "Comfirmar"
    static const QString QuoteFinalised;
    static const QString OrderFinalised;
    static const QString NoTotal;
    static const QString LockedNotice;
    static const QString WrongSupervisor;
    static const QString LeaveQuestion;
    static const QString LeaveTitle; // "SAIR"

    // What F2 leads to.
    struct Finalising {
        enum class Next {
            Refused,    // message holds the refusal
            QuoteDone,  // the quote is finalised; message holds the confirmation
            Stopped,    // totalling ended early (a discount never set)
            AskReceipt, // ask FinaliseQuestion, then startReceipt() on Yes
        };
        Next next = Next::Refused;
        QString message;
    };

    // discountLimit: the largest discount in percent of the gross total.
    ServiceOrder(Database& db, const Clock& clock, double discountLimit);
    ~ServiceOrder();

    Cursor& orders() const { return *m_orders; }
    OrderItems& items() const { return *m_items; }

    // Opens on the last order.
    void open();
    bool hasOrder() const;
    // The order shown is finalised, so its editing controls are disabled.
    bool isLocked() const;
    bool isEditing() const;

    // Technicians in the employees' key order, attendants by name.
    QStringList technicians() const;
    QStringList attendants() const;

    // F5: a new order numbered after the most recently created one, totalled and posted.
    void newOrder();
    // The number a new order takes now.
    double nextNumber() const;

    // Navigation reads the table again first, so rows written elsewhere show.
    void first();
    void prior();
    void next();
    void last();
    // The order with this `Codigo`; false and no move when none.
    bool goToNumber(double number);

    // A field typed on the screen; the row goes into edit first. The equipment, serial, defect,
    // remarks and status are kept upper-case.
    void setField(const QString& field, const QVariant& value);
    // A date typed as "dd/mm/yyyy" (the blanks of the edit mask allowed; nothing typed clears
    // it): the refusal of a date that does not exist, with the row unchanged; empty otherwise.
    QString setDateText(const QString& field, const QString& typed);
    // The same for a time typed as "hh:mm".
    QString setTimeText(const QString& field, const QString& typed);
    // "&Gravar": totals and posts.
    void save();
    // Leaving the screen: what was typed into the order or its lines is saved as "&Gravar" saves
    // it, so that nothing typed is lost.
    void saveTyped();
    void cancel();
    // Posts a pending edit ("Gravar e Sair" of the initial number panel).
    void postIfEditing();
    // After DeleteQuestion: deletes the order row; its lines stay and stop counting.
    void remove();

    // Enter in "Cod. Cliente": true when the customer was copied in; false means ask
    // UnknownCustomer.
    bool customerByCode(const QString& typed);
    // The text in "Cod. Cliente" names the order's customer already (nothing to fetch).
    bool isCurrentCustomer(const QString& typed) const;
    // The refusal of a customer pick before an order was started (the pending changes are
    // cancelled); empty when the pick may open.
    QString notStartedRefusal();
    void takeCustomer(const CustomerPick::Customer& customer);

    Finalising finalise();
    // After Yes to FinaliseQuestion: an empty receipt date becomes today.
    void startReceipt();
    // "Pago" (today) or "Não Pago" (no receipt date).
    void setPaid(bool paid);
    // "Troco =": received − `VrTotal` ("#####0.00"); empty when the received text is empty or
    // not a number.
    QString changeText(const QString& received) const;
    // Leaving the received amount: the refusal when there is no total or the amount is not a
    // number; empty otherwise.
    QString receivedLeftRefusal(const QString& received) const;
    // The received amount as it is shown after leaving it.
    static QString receivedText(const QString& received);
    // F12: totals, finalises and posts; OrderFinalised, or empty when totalling ended early.
    QString confirmFinalisation();

    // "Ok" of the unlock panel, with the supervisor's password check: empty and the order back
    // in edit as "EM ABERTO" without receipt date (the user saves it), or WrongSupervisor.
    QString unlock(const std::function<bool(const QString&)>& supervisorCheck,
                   const QString& typed);

    // The order as the screen shows it, for its printouts.
    ServiceOrderReportData printData() const;

    static bool isUpperCaseField(const QString& field);
    // The refusals of a date or a time that does not exist.
    static QString invalidDate(const QString& typed);
    static QString invalidTime(const QString& typed);

private:
    void refresh();
    void editRow();

    Database& m_db;
    const Clock& m_clock;
    std::unique_ptr<Cursor> m_orders;
    std::unique_ptr<OrderItems> m_items;
};
