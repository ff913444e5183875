#pragma once

#include <QString>

// The loan calculator panel of the receivables window: the three boxes read as numbers with
// the Brazilian separators, the instalment of TJUROS shown "#,##0.00". It only shows; nothing
// is stored.
class LoanCalculator {
public:
    struct Result {
        bool ok = false;
        QString instalment; // "94,56"
        QString refusal;    // the message when a box holds no number
    };

    static Result calculate(const QString& months, const QString& rate, const QString& amount);
};
