#pragma once

#include <QString>

class Database;
class Settings;

// The receipt printer's settings row, `tbPortaImpressora`, as the printouts read it: whether the
// printer is in use, whether a closed sale prints its coupon by itself, and the model, whose
// ending follows the last line of each job. Read fresh on each call.
class ReceiptPrinterSettings {
public:
    static constexpr const char* NotConfiguredMessage =
        "Porta Impressora Não fiscal não foi informada!";
    // What the service-order coupons say when the printer is off or was never configured.
    static constexpr const char* NotEnabledMessage = "Impressora Não fiscal não foi configurada!";

    explicit ReceiptPrinterSettings(Database& db)
        : m_db(db) {}

    struct Row {
        QString porta;    // "S" / "N"; empty when never configured
        QString imprimir; // "S": print the coupon when a sale is closed
        QString daruma;   // the model: "D", "B", "E", "N"
        bool configured() const { return !porta.isEmpty(); }
        bool enabled() const { return configured() && porta != QLatin1String("N"); }
        bool printOnClose() const { return imprimir == QLatin1String("S"); }
    };
    Row read() const;

    // The code page printouts encode their text to: the setting, or the default when the setting
    // names a page the system cannot encode to.
    static QString codePage(const Settings& settings);

private:
    Database& m_db;
};
