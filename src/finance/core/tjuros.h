#pragma once

// The fixed monthly instalment that repays a loan at compound interest (the Price formula):
// VALOR × i × f ÷ (f − 1), with i = TAXA ÷ 100 and f = (1 + i) raised to MESES, computed as
// e^(MESES × ln(1 + i)) so that a fractional number of months is accepted. Any of the three
// equal to zero gives 99 (a value, not an error); a rate of −100 % or less, for which the
// logarithm is undefined, gives NaN. Nothing is rounded.
class TJUROS {
public:
    static constexpr double ZeroResult = 99;

    double TAXA = 0;  // percent a month: 2 means 2 %
    double MESES = 0; // number of monthly instalments
    double VALOR = 0; // amount lent

    double CalcularPrestacao() const;
};
