/*
 * Computes the instalment in double, first turning away the inputs that would break the division
 * or the logarithm.
 */
#include "finance/core/tjuros.h"

#include <cmath>
#include <limits>

double TJUROS::CalcularPrestacao() const {
    const double i = TAXA / 100;
    if (i == 0 || MESES == 0 || VALOR == 0)
        return ZeroResult;
    if (i <= -1)
        return std::numeric_limits<double>::quiet_NaN();
    const double f = std::exp(MESES * std::log(1 + i));
    // 2 %, 12 months, 1000: f is about 1.26824, the divisor 10.5753, the instalment 94.56.
    return VALOR / ((f - 1) / (i * f));
}
