#pragma once

#include <QString>

#include <memory>

class Cursor;
class Database;

// The discount limit of sales and service orders: `configExt`.`Desconto`, the largest discount
// allowed as a percentage of the total. The settings window edits it; the till and the service
// order read it when they open and check each discount against it.
class DiscountSettings {
public:
    static constexpr const char* RefusedMessage =
        "Prezado Operador: Valor do Desconto não Permitido !";

    explicit DiscountSettings(Database& db);
    ~DiscountSettings();
    DiscountSettings(const DiscountSettings&) = delete;
    DiscountSettings& operator=(const DiscountSettings&) = delete;

    // The limit in percent, an unsaved change included; 0 when never set.
    double limit() const;
    // The limit as the box shows it ("10", "12,5"); empty when never set.
    QString limitText() const;

    // The box was typed in: the row goes into edit (an empty table gets its row) and "&Salvar"
    // becomes available. Text that is not a number leaves the field empty.
    void typed(const QString& text);
    bool canSave() const;
    // "&Salvar": stores the row; "&Salvar" is unavailable again.
    void save();

    // Whether a discount on baseTotal stays within the limit (both in reais).
    static bool allows(double discount, double baseTotal, double limitPercent);
    bool allows(double discount, double baseTotal) const {
        return allows(discount, baseTotal, limit());
    }

private:
    std::unique_ptr<Cursor> m_config;
};
