/*
 * Works out a loan instalment from three typed texts. Each text is parsed first, TJUROS does the
 * sum, and the result carries either ok with the formatted instalment or a refusal to show.
 */
#include "finance/core/loancalculator.h"

#include "common/moneyparse.h"
#include "common/numberformat.h"
#include "finance/core/tjuros.h"

#include <cmath>
#include <optional>

namespace {

// Keeps the first refusal only: with "abc" for months and "x" for the rate, the message names
// 'abc'.
std::optional<double> number(const QString& typed, QString& refusal) {
    const std::optional<double> value = MoneyParse::parse(typed);
    if (!value && refusal.isEmpty())
        refusal = QStringLiteral("'%1' não é um número válido").arg(typed.trimmed());
    return value;
}

} // namespace

LoanCalculator::Result LoanCalculator::calculate(const QString& months, const QString& rate,
                                                 const QString& amount) {
    Result result;
    const std::optional<double> m = number(months, result.refusal);
    const std::optional<double> r = number(rate, result.refusal);
    const std::optional<double> v = number(amount, result.refusal);
    if (!m || !r || !v)
        return result;
    // All three inputs must be set before CalcularPrestacao() is called.
    TJUROS juros;
    juros.MESES = *m;
    juros.TAXA = *r;
    juros.VALOR = *v;
    const double instalment = juros.CalcularPrestacao();
    // Catches infinity and NaN, which would otherwise be formatted as an amount.
    if (!std::isfinite(instalment)) {
        result.refusal = QStringLiteral("A taxa de juros deve ser maior que -100%!");
        return result;
    }
    result.ok = true;
    result.instalment = NumberFormat::format(instalment, QStringLiteral("#,##0.00"));
    return result;
}
