#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

#include "pix/core/pixcharge.h"
#include "platform/receiptdocument.h"
#include "registries/core/companydata.h"

class Database;

// The 40-column coupon of a till sale for the receipt printer, and the sale as the three sale
// printouts read it: the header of `tbVendas` with its items of `tbItems`.
class SaleCoupon {
public:
    // How the sale number is shown.
    static constexpr const char* NumberMask = "0000";
    // The form of payment whose printouts carry the PIX code.
    static const QString PixPayment;

    struct Item {
        QVariant code; // `CodBarra`
        QString description;
        double quantity = 0;
        double unitPrice = 0;
        // Rounded to cents, as the till reckons it.
        double total() const;
    };

    struct Sale {
        qint64 key = 0;
        double number = 0;     // `CodVenda`
        QDate date;            // `DtVenda`
        QVariant customerCode; // `CodCliente`; null while the customer panel was never confirmed
        QString customerName;
        QVariant sellerCode; // `CodVendedor` as typed; null when none was
        QString payment;
        double discount = 0; // `VLDesconto`
        double total = 0;    // `VrVenda`
        QString remarks;     // `Obs`
        // In the order they were added, without the empty row a sale without items keeps.
        QList<Item> items;

        // The sum of the rounded item totals, recomputed whatever the header holds.
        double grossTotal() const;
        // "0012".
        QString numberText() const;
    };

    // Everything the coupon shows.
    struct Input {
        Sale sale;
        CompanyData company;
        QString operatorName;
        QDateTime now;                // printed as the coupon's date and time
        QString model;                // `tbPortaImpressora`.`Daruma`: the ending
        QString codePage;             // the printer's code page
        std::optional<PixCharge> pix; // the code the coupon ends with
    };

    // nullopt when no header has this key.
    static std::optional<Sale> readSale(const Database& db, qint64 key);
    // The sale, the issuing company and the PIX code; the caller adds the operator, the moment,
    // the model and the code page. nullopt when no header has this key.
    static std::optional<Input> read(const Database& db, qint64 saleKey);

    // "VENDA000123": what a sale's PIX code names.
    static QString pixTransactionId(double number);
    // The PIX code a sale's printouts carry: only a sale paid by PIX asks for it (a sale paid
    // otherwise is paid already), for its total, when the settings have a key and ask printouts
    // to carry it.
    static std::optional<PixCharge> pixCharge(const Database& db, const Sale& sale);

    static ReceiptDocument document(const Input& input);
};
