#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "pix/core/pixcharge.h"
#include "registries/core/customerpick.h"

class Clock;
class Database;
class UserAccounts;

// The rules of the till: one sale header of `tbVendas` with its items in `tbItems`, the
// availability check, totalisation, discount, closing with the form of payment and the deletion
// of sales. The window calls one command per key and shows what comes back; refusals are
// results carrying the message. Every command writes in one transaction, and items and headers
// are written as soon as they are entered, so an interrupted program loses nothing.
class Till {
public:
    static const QString SaleClosedEditMessage;
    static const QString SaleClosedAddMessage;
    static const QString OpenSaleExistsMessage;
    static const QString QuantityAboveStockMessage;
    static const QString NoStockMessage;
    static const QString CustomerNotFoundQuestion;
    static const QString RemoveConfirmation;
    static const QString NotFoundMessage;
    static const QString FindTitle;
    static const QString FindPrompt;
    static const QString WrongSupervisorMessage;
    static const QString NoAmountMessage;
    static const QString ClosedMessage;
    static const QString LeaveOpenSaleMessage;
    static const QString LeaveQuestion;
    static const QString Consumer;
    static const QString InvalidQuantityMessage;
    static const QString PixNoKeyNote;
    static const QString PixNoAmountNote;
    static const QString PixNoReceiverNote;

    // The titles the status display and the commands put on the title line.
    static const QString TitleClosed;
    static const QString TitleOpen;
    static const QString TitleFree;
    static const QString TitleUnknownCode;
    static const QString TitleFinished;

    struct Header {
        qint64 key = 0;
        double number = 0;
        QDate date;
        QTime time;
        QVariant customerCode;
        QString customerName;
        QVariant sellerCode;
        double total = 0;
        QVariant discount;
        double received = 0;
        QString payment;
        QString status;
        QString remarks;

        bool isClosed() const { return status == QLatin1String("S"); }
        bool isOpen() const { return status == QLatin1String("N"); }
    };

    struct Item {
        qint64 key = 0;
        QVariant code; // null on the empty row a totalisation leaves in a sale without items
        QString description;
        QVariant quantity;
        double unitPrice = 0;
        QString monitored;

        // Rounded to cents, as every sum of the sale takes it.
        double total() const;
    };

    // What the title line and the money labels show after a status display.
    struct Status {
        QString title;
        bool resetReceived = false; // amount received and change "0,00"
    };

    // An expected refusal, or nothing.
    struct Refusal {
        QString message;
        bool refused() const { return !message.isEmpty(); }
    };

    struct AddResult {
        enum class Outcome {
            Added,
            SaleClosed,
            UnknownCode,
            NotANumber,
            InvalidQuantity,
            QuantityAboveStock,
            NoStock,
        };
        Outcome outcome = Outcome::Added;
        QString message;       // the box to show, empty when added
        QString title;         // the title line
        QString unitPriceText; // the unit price label
        QString itemTotalText; // the item total label
        bool added() const { return outcome == Outcome::Added; }
    };

    enum class CustomerResult { Found, NotFound, SaleClosed };

    // F4: what the window does after the command.
    enum class CancelResult {
        Leave,               // no sale to speak of: close the till
        DeletedThenLeave,    // the open sale is gone: leave as F12 does
        TogglePasswordPanel, // a closed sale: only the supervisor may delete it
    };

    // F12 and closing the window.
    enum class LeaveResult { Close, OpenSale, Ask };

    struct PaymentForm {
        QString caption;
        QString word;
    };

    // What the till shows beside the payment panel while the sale's form of payment is PIX: the
    // code for the sale's total, or a note saying why there is none.
    struct PixDisplay {
        bool chosen = false;
        std::optional<PixCharge> charge;
        QString note;
    };

    struct CloseResult {
        QString message;          // "É necessario digitar..." or the refusal of a closed sale;
                                  // empty and not closed when there is no sale at all
        bool closed = false;      // "Venda Finalizada com Sucesso!" follows
        bool printCoupon = false; // the printer settings ask for the coupon
    };

    Till(Database& db, const Clock& clock, UserAccounts& accounts);

    // The thirteen forms of payment, in the order of the radio group.
    static const QList<PaymentForm>& paymentForms();

    // Opening the till: a new sale after a closed one (or on an empty table), the open one
    // resumed. Returns the status to show; newSaleOpened() tells whether a new sale began.
    Status open();
    bool newSaleOpened() const { return m_newSaleOpened; }

    // F5: refused while the last sale is open, which then becomes the current one.
    Refusal newSale();
    // The status display of the current sale, re-read.
    Status status();

    bool hasSale() const { return m_saleKey != 0; }
    qint64 saleKey() const { return m_saleKey; }
    Header header() const;
    QList<Item> items() const;
    // The gross total (sum of the item totals) of the last totalisation.
    double grossTotal() const { return m_gross; }
    // Gross minus discount, the base of the discount limit.
    double netTotal() const { return m_net; }

    // The customer panel.
    CustomerResult customerByCode(const QString& typed);
    Refusal takeCustomer(const CustomerPick::Customer& customer);
    Refusal setSeller(const QString& typed);
    Refusal setRemarks(const QString& remarks);
    // F9: an unnamed customer becomes "CONSUMIDOR" with code 0; then totalises.
    void confirmCustomer();

    // Enter in the code field.
    AddResult addItem(const QString& codeText, const QString& quantityText);
    // Recomputes and stores the sale total; a closed sale is only added up.
    void totalise();

    // "Excluir Item": the text shown before the confirmation; empty when the sale is closed.
    QString removalText(qint64 itemKey) const;
    Refusal removeItem(qint64 itemKey);

    // "Comfirmar (F1)" or Enter in the discount field.
    Refusal applyDiscount(const QString& typed);

    // "Localizar Vendas": moves to the sale with exactly this number.
    Refusal findSale(const QString& typed);

    // F4.
    CancelResult cancelSale();
    // "Cancela Cupom": the supervisor's password deletes the current header; its items stay.
    Refusal cancelCoupon(const QString& typedPassword);

    // F6: the amount received starts at the sale total; refused on a closed sale.
    Refusal openPayment();
    Refusal choosePayment(const QString& word);
    // The change as the label shows it, from the amount received as typed.
    QString changeText(const QString& receivedText) const;
    // Enter in the amount received: stores it and totalises.
    Refusal setReceived(const QString& receivedText);
    // F11.
    CloseResult closeSale(const QString& receivedText);
    // The PIX code of the current sale, for its total as stored (`VrVenda`) and named by its
    // number; the screen shows it whether or not the printouts carry it.
    PixDisplay pixDisplay() const;

    // F12: moves to the last sale.
    LeaveResult leave();

    // The title line of the sale itself: its last item's description, "CAIXA LIVRE" without
    // items.
    QString saleTitle() const;

    // The numbers as the screen shows them.
    static QString numberText(double number);
    static QString moneyText(double value);

private:
    QVariantMap lastHeaderRow() const;
    qint64 lastHeaderKey() const;
    // Puts the header into edit: refused on a closed sale, otherwise stamps `DtModifica`.
    Refusal editHeader(QVariantMap fields);
    void writeHeader(const QVariantMap& fields);
    void createSale();
    void totaliseInside();
    QVariantMap product(double code) const;
    AddResult availability(const QVariantMap& product, double code, double quantity) const;

    Database& m_db;
    const Clock& m_clock;
    UserAccounts& m_accounts;
    qint64 m_saleKey = 0;
    double m_gross = 0;
    double m_net = 0;
    bool m_newSaleOpened = false;
};
