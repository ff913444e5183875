#pragma once

#include <QString>

#include <optional>

#include "pix/core/pixcharge.h"

class Database;

// The shop's PIX receiving data, the one row of `configPix`: the key, the receiver's name and
// city as the codes carry them (empty: the company's own name and city) and whether coupons and
// printed documents carry the code. Read fresh on each call.
class PixSettings {
public:
    static constexpr const char* Table = "configPix";

    struct Values {
        QString key;             // `ChavePix`, as PixKey keeps it; empty: no code is made
        QString receiverName;    // `NomeRecebedor`
        QString receiverCity;    // `CidadeRecebedor`
        bool onPrintouts = true; // `ImprimirQr` "S" (also before the row is first written)
    };

    explicit PixSettings(const Database& db)
        : m_db(db) {}

    Values read() const;
    // Replaces the row, texts cut to their widths.
    static void write(Database& db, const Values& values);

    // The name and city the codes carry: the values set, or the company's own, as plain texts.
    QString receiverName(const Values& values) const;
    QString receiverCity(const Values& values) const;

    // The charge of an amount: nullopt without a key, for an amount of zero or less, or without
    // a receiver's name or city.
    std::optional<PixCharge> charge(double amount, const QString& transactionId) const;
    // The same, for a printout: also nullopt when the printouts are not to carry the code.
    std::optional<PixCharge> printedCharge(double amount, const QString& transactionId) const;

private:
    const Database& m_db;
};
