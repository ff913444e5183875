/*
 * Turns an amount in reais into capitalised Portuguese words. The value is checked against the
 * range, rounded to whole centavos and split into thousands, units and centavos; threeDigits()
 * spells each group, and write() joins them with the currency words and a full stop. Working on an
 * integer count of centavos keeps floating-point error out of the split.
 */
#include "common/amountinwords.h"

#include <QStringView>

#include "common/messages.h"
#include "common/numberformat.h"

#include <cmath>

namespace {

// Index = digit; documents keep the spelling "Cinqüenta".
constexpr QStringView Units[] = {u"",      u"Um",   u"Dois", u"Três", u"Quatro",
                                 u"Cinco", u"Seis", u"Sete", u"Oito", u"Nove"};
// Indexed by the units digit of 11 to 19. Ten itself comes from Tens[1], so entry 0 is not used.
constexpr QStringView Teens[] = {u"",       u"Onze",      u"Doze",      u"Treze",   u"Quatorze",
                                 u"Quinze", u"Dezesseis", u"Dezessete", u"Dezoito", u"Dezenove"};
constexpr QStringView Tens[] = {u"",          u"Dez",      u"Vinte",   u"Trinta",  u"Quarenta",
                                u"Cinqüenta", u"Sessenta", u"Setenta", u"Oitenta", u"Noventa"};
constexpr QStringView Hundreds[] = {
    u"",           u"Cento",      u"Duzentos",   u"Trezentos",  u"Quatrocentos",
    u"Quinhentos", u"Seiscentos", u"Setecentos", u"Oitocentos", u"Novecentos"};

// 0..999 in words; empty for 0.
QString threeDigits(int value) {
    const int hundredsDigit = value / 100;
    const int tensDigit = value / 10 % 10;
    const int unitsDigit = value % 10;

    QStringView tens;
    QStringView units;
    // For 11 to 19 one word covers both digits; tens stays empty, so no second " e " is added. 315
    // gives "Trezentos e Quinze".
    if (tensDigit == 1 && unitsDigit != 0) {
        units = Teens[unitsDigit];
    } else {
        tens = Tens[tensDigit];
        units = Units[unitsDigit];
    }
    // Exactly 100 is "Cem", while 101 is "Cento e Um".
    const QStringView hundreds = hundredsDigit == 1 && tens.isEmpty() && units.isEmpty()
                                     ? QStringView(u"Cem")
                                     : Hundreds[hundredsDigit];

    QString out = hundreds.toString();
    if (!hundreds.isEmpty() && (!tens.isEmpty() || !units.isEmpty()))
        out += QLatin1String(" e ");
    out += tens;
    if (!tens.isEmpty() && !units.isEmpty())
        out += QLatin1String(" e ");
    out += units;
    return out;
}

} // namespace

namespace AmountInWords {

// NaN fails both comparisons and so counts as out of range.
bool inRange(double value) {
    return value >= 0.0 && value <= Maximum;
}

QString rangeMessage() {
    return QStringLiteral("O valor está fora do intervalo permitido."
                          "O número deve ser maior ou igual a zero e menor que 999.999,99."
                          " Se não for corrigido o número não será escrito por extenso.");
}

QString write(double value) {
    if (!inRange(value))
        return {};
    // Rounding again after the multiplication matters: 0.29 * 100.0 comes out just below 29, and a
    // plain cast would lose a centavo. The largest result, 99,999,999, fits in an int.
    const auto cents = static_cast<int>(std::llround(NumberFormat::round(value, 2) * 100.0));
    // Below half a centavo there is nothing to write, not even the closing full stop.
    if (cents == 0)
        return {};

    // 3423.89 is 342389 centavos, which splits into 3, 423 and 89.
    const int thousandsGroup = cents / 100000;
    const int unitsGroup = cents / 100 % 1000;
    const int centavos = cents % 100;
    const QString thousands = threeDigits(thousandsGroup);
    const QString units = threeDigits(unitsGroup);
    const QString centavosWords = threeDigits(centavos);

    QString out = thousands;
    // 3000 gives "Três Mil Reais", while 3423 goes on with "Três Mil, e " and leaves "Reais" to
    // the units below.
    if (!thousands.isEmpty())
        out += unitsGroup != 0 ? QLatin1String(" Mil, e ") : QLatin1String(" Mil Reais");
    // The singular is for exactly one real; 1001 ends in "Um Mil, e Um Reais".
    out += units;
    // Whole thousands already said "Mil Reais".
    if (thousands.isEmpty() && unitsGroup == 1)
        out += QLatin1String(" Real");
    else if (unitsGroup != 0)
        out += QLatin1String(" Reais");

    if (centavosWords.isEmpty())
        return out + QLatin1Char('.');
    // With no whole reais the centavos stand alone: 0.50 gives "Cinqüenta Centavos.", and 1.01
    // gives "Um Real, e Um Centavo."
    out = out.isEmpty() ? centavosWords : out + QLatin1String(", e ") + centavosWords;
    return out + (centavos == 1 ? QLatin1String(" Centavo.") : QLatin1String(" Centavos."));
}

// The empty result after the message is the same as the one for zero, so a caller that must tell
// them apart has to use inRange().
QString write(double value, Messages& messages) {
    if (!inRange(value)) {
        messages.inform(rangeMessage(), {}, Messages::Icon::None);
        return {};
    }
    return write(value);
}

} // namespace AmountInWords
