#include "common/moneyparse.h"

#include <QList>
#include <QStringView>

#include <charconv>
#include <string>

namespace {

bool isAsciiDigits(QStringView text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The whole part: plain digits, or groups of three after a first group of one to three digits
// ("1.555"). A point is never a decimal point here, so "12.5" is refused rather than misread.
bool readWhole(QStringView text, std::string& digits) {
    if (!text.contains(u'.')) {
        if (!isAsciiDigits(text))
            return false;
        digits = text.toLatin1().toStdString();
        return true;
    }
    const auto groups = text.split(u'.');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView group = groups[i];
        const bool sizeOk = i == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
        if (!sizeOk || !isAsciiDigits(group))
            return false;
        digits += group.toLatin1().toStdString();
    }
    return true;
}

// One minus sign, before or after the currency sign ("-R$ 3,50", "R$ -3,50").
void takeSign(QStringView& rest, bool& negative) {
    if (negative || !rest.startsWith(u'-'))
        return;
    negative = true;
    rest = rest.mid(1);
}

} // namespace

namespace MoneyParse {

std::optional<double> parse(const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    bool negative = false;
    takeSign(rest, negative);
    if (rest.startsWith(u"R$"))
        rest = rest.mid(2).trimmed();
    takeSign(rest, negative);

    const qsizetype comma = rest.indexOf(u',');
    const QStringView whole = comma < 0 ? rest : rest.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : rest.mid(comma + 1);
    std::string digits;
    if (!readWhole(whole, digits) || !isAsciiDigits(fraction))
        return std::nullopt;
    if (digits.empty() && fraction.isEmpty())
        return std::nullopt;

    std::string number = negative ? "-" : "";
    number += digits.empty() ? "0" : digits;
    if (!fraction.isEmpty())
        number += '.' + fraction.toLatin1().toStdString();
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return std::nullopt;
    return value == 0.0 ? 0.0 : value; // no "-0"
}

} // namespace MoneyParse
