#pragma once

#include <QString>

// Whether a product may go on a service order in the quantity typed. Unlike the till, a balance
// of one or more always caps the quantity, whatever the product's flags say; only an exhausted
// balance looks at them. A fractional quantity is never checked.
class ItemAvailability {
public:
    enum class Verdict { Add, MoreThanStock, NoStock };

    static Verdict check(double balance, double quantity, const QString& monitorStock,
                         const QString& allowsSale);
    // The refusal shown for a verdict; empty for Add.
    static QString message(Verdict verdict);
};
