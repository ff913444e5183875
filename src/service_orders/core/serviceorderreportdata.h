#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "pix/core/pixcharge.h"
#include "registries/core/companydata.h"

class Cursor;
class Database;

// Everything the printouts of one service order or quote show, read once before a layout or a
// coupon is built: the order row, the customer row of its code, the shop, the item lines, the
// field labels as stored, the two footer texts and the shop's PIX receiving data.
struct ServiceOrderReportData {
    struct Item {
        QString description;  // `Descricao`
        double quantity = 0;  // `Qtd`
        double unitPrice = 0; // `ValorUni`
        // In cents, as the line's total is shown and summed.
        double subTotal() const;
    };

    // A row by field name: typed values and the texts the fields show.
    struct Row {
        QVariantMap values;
        QMap<QString, QString> texts;
        QString text(const QString& field) const { return texts.value(field); }
        double number(const QString& field) const { return values.value(field).toDouble(); }
        bool isNull(const QString& field) const { return values.value(field).isNull(); }
    };

    bool found = false; // the order key named an order
    Row order;          // `TOrdemServico`
    Row customer;       // `tbCliente` for the order's `CodCliente`; empty when none
    CompanyData company;
    QList<Item> items; // in the order they were added
    // `tbCamposRef` as typed, every text empty when there is no row.
    QMap<QString, QString> storedLabels;
    QString orderFooter;    // `Mensagem1`
    QString deliveryFooter; // `Mensagem2`
    // The key, name and city the PIX codes carry (no amount); no key when the settings have none
    // or ask printouts not to carry the code.
    PixCharge pixReceiver;

    // The order as it is stored.
    static ServiceOrderReportData read(Database& db, qint64 orderKey);
    // The order on which orders stands as a screen shows it, what was typed and not yet saved
    // included, with the lines the screen shows.
    static ServiceOrderReportData shown(Database& db, const Cursor& orders,
                                        const QList<Item>& items);

    bool hasCustomerCode() const { return found && !order.isNull(QStringLiteral("CodCliente")); }
    // The sum of the item subtotals, before the discount, in cents.
    double grossTotal() const;

    // Whether the order still asks to be paid: an open order or quote does, a quote finalised
    // too (it asks for what it quotes); a service order finalised with its receipt date is paid
    // already, and a cancelled one asks for nothing.
    bool asksToBePaid() const;
    // "OS000012", or "ORC000012" for a quote: what the order's PIX code names.
    QString pixTransactionId() const;
    // The PIX code for an amount the printout shows as the amount to pay; nullopt when the
    // order does not ask to be paid, when the printouts carry no code, or for no amount.
    std::optional<PixCharge> pixCharge(double amount) const;
};
