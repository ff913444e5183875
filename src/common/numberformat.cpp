/*
 * Formats doubles through display masks and rounds them, working on decimal digit strings instead
 * of binary arithmetic. A value goes through toDecimal(), the mask is split into sections and
 * parsed into tokens, and render() rounds the digits to the section's decimals and walks the
 * tokens to write them out. round() shares the first and last numeric steps, then reads the digits
 * back into a double. Both entry points deal with infinities and NaN first, because toDecimal()
 * expects digits.
 */
#include "common/numberformat.h"

#include <QList>
#include <QStringView>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A value as decimal digits. Doubles are read at 15 significant digits, so binary noise such as
// 2.67499999999999982 for 2.675 or 3.4499999999999997 for 3 * 1.15 does not decide a rounding.
struct Decimal {
    bool negative = false;
    std::string integer;  // no leading zeros; empty for zero
    std::string fraction; // no trailing zeros

    bool isZero() const { return integer.empty() && fraction.empty(); }
};

void stripZeros(Decimal& d) {
    // For a string of zeros the search returns npos, so this erases everything; on the next line
    // npos + 1 wraps to 0, with the same effect.
    d.integer.erase(0, d.integer.find_first_not_of('0'));
    d.fraction.erase(d.fraction.find_last_not_of('0') + 1);
    // Zero carries no sign, so a value such as -0.0 is not shown with a minus.
    if (d.isZero())
        d.negative = false;
}

// Precision 14 means one digit before the point and 14 after. For 1234.5 the text is
// "1.23450000000000e+03": the exponent 3 puts four digits in the integer, "1234", and the rest,
// once stripped, leaves the fraction "5".
Decimal toDecimal(double value) {
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, result.ptr);

    Decimal d;
    d.negative = text.front() == '-';
    const auto e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over here.
    const auto exponentText = text.substr(e + (text[e + 1] == '+' ? 2 : 1));
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const int integerCount = exponent + 1;
    if (integerCount <= 0) {
        // Below 1 the fraction needs leading zeros: 0.05 has exponent -2, integerCount is -1, and
        // one zero goes before the 5.
        d.fraction = std::string(static_cast<size_t>(-integerCount), '0') + digits;
    } else if (static_cast<size_t>(integerCount) >= digits.size()) {
        // The number is longer than the digits kept, so zeros fill the lower places: 1e20 needs 21
        // digits and gets six zeros after its 15.
        d.integer = digits + std::string(integerCount - digits.size(), '0');
    } else {
        d.integer = digits.substr(0, integerCount);
        d.fraction = digits.substr(integerCount);
    }
    stripZeros(d);
    return d;
}

// Half away from zero: the digits are the magnitude, so a 5 or more in the first dropped place
// always rounds up.
void roundTo(Decimal& d, int decimals) {
    // A negative count of decimals is treated as zero; rounding to tens or hundreds is not
    // offered.
    const auto keep = static_cast<size_t>(std::max(decimals, 0));
    if (d.fraction.size() <= keep)
        return;
    const bool up = d.fraction[keep] >= '5';
    d.fraction.resize(keep);
    if (up) {
        // The carry runs leftwards through the nines, from the fraction into the integer. With two
        // decimals 9.995 turns "99" into "00" and "9" into "0", then gains a leading 1 to make 10.
        // An empty integer works too: 0.5 at no decimals becomes "1".
        bool carry = true;
        for (auto it = d.fraction.rbegin(); carry && it != d.fraction.rend(); ++it) {
            carry = *it == '9';
            *it = carry ? '0' : static_cast<char>(*it + 1);
        }
        for (auto it = d.integer.rbegin(); carry && it != d.integer.rend(); ++it) {
            carry = *it == '9';
            *it = carry ? '0' : static_cast<char>(*it + 1);
        }
        if (carry)
            d.integer.insert(d.integer.begin(), '1');
    }
    // Rounding can leave new trailing zeros or a plain zero; -0.004 at two decimals loses its sign
    // here.
    stripZeros(d);
}

struct Token {
    enum Kind { Literal, IntegerDigit, Point, FractionDigit };
    Kind kind;
    bool zero = false; // '0' rather than '#'
    QString text;      // literals only
};

struct Section {
    std::vector<Token> tokens;
    bool thousands = false;
    int integerPlaceholders = 0;
    // Least number of integer digits to show, padded with zeros on the left; minFraction does the
    // same on the right of the fraction.
    size_t minInteger = 0;
    int maxFraction = 0;
    size_t minFraction = 0;
};

void addLiteral(Section& s, QStringView text) {
    // Neighbouring literal characters are gathered into one token.
    if (s.tokens.empty() || s.tokens.back().kind != Token::Literal)
        s.tokens.push_back({Token::Literal, false, {}});
    s.tokens.back().text += text;
}

Section parseSection(QStringView mask) {
    Section s;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = mask.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the mask as literal text.
            const qsizetype end = close < 0 ? mask.size() : close;
            addLiteral(s, mask.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'0' || c == u'#') {
            const bool zero = c == u'0';
            if (afterPoint) {
                ++s.maxFraction;
                // The last '0' sets the minimum, so a '#' before it counts as required too: ".#0"
                // always shows two decimals.
                if (zero)
                    s.minFraction = static_cast<size_t>(s.maxFraction);
                s.tokens.push_back({Token::FractionDigit, zero, {}});
            } else {
                if (zero && firstIntegerZero < 0)
                    firstIntegerZero = s.integerPlaceholders;
                ++s.integerPlaceholders;
                s.tokens.push_back({Token::IntegerDigit, zero, {}});
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            s.tokens.push_back({Token::Point, false, {}});
        } else if (c == u',') {
            // A comma yields no token; wherever it stands in the section, it switches on grouping
            // by thousands.
            s.thousands = true;
        } else {
            addLiteral(s, mask.mid(i, 1));
        }
    }
    // Each placeholder from the first '0' rightwards is required. "#,##0" has four placeholders
    // with the '0' at index 3, so one digit is the minimum.
    if (firstIntegerZero >= 0)
        s.minInteger = static_cast<size_t>(s.integerPlaceholders - firstIntegerZero);
    return s;
}

// Integer digits fill the placeholders from the right; digits beyond them all go into the first
// placeholder. The minus sign leads the whole text ("-R$ 1,00").
QString render(const Section& s, Decimal d, bool withSign) {
    // d is a copy, so rounding to this section's decimals leaves the caller's digits whole.
    roundTo(d, s.maxFraction);
    std::string integer = d.integer;
    if (integer.size() < s.minInteger)
        integer.insert(0, s.minInteger - integer.size(), '0');
    std::string fraction = d.fraction;
    if (fraction.size() < s.minFraction)
        fraction.append(s.minFraction - fraction.size(), '0');
    // A mask of '#' alone would otherwise show nothing for zero.
    if (integer.empty() && fraction.empty())
        integer.assign(1, '0');

    QString out;
    if (withSign && d.negative)
        out += QLatin1Char('-');
    size_t next = 0;
    const auto emitDigit = [&] {
        out += QLatin1Char(integer[next++]);
        // Separators depend on the digits still to come, not on the mask's commas: 1234567 gets a
        // point after the 1, with six left, and after the 4, with three left.
        const size_t fromRight = integer.size() - next;
        if (s.thousands && fromRight > 0 && fromRight % 3 == 0)
            out += QLatin1Char('.');
    };
    // A section of literals only ("zero") shows no digits at all.
    const bool hasPlaceholders = s.integerPlaceholders > 0 || s.maxFraction > 0;
    const auto emitRemaining = [&] {
        while (hasPlaceholders && next < integer.size())
            emitDigit();
    };
    int placeholdersLeft = s.integerPlaceholders;
    size_t fractionNext = 0;
    for (const Token& token : s.tokens) {
        switch (token.kind) {
        case Token::Literal:
            out += token.text;
            break;
        case Token::IntegerDigit:
            --placeholdersLeft;
            // Emits until the digits left fit the placeholders left. For 1234 in "##" the first
            // placeholder writes 1, 2 and 3, the second 4. For 5 in "###" the first two write
            // nothing.
            while (integer.size() - next > static_cast<size_t>(placeholdersLeft))
                emitDigit();
            break;
        case Token::Point:
            emitRemaining();
            // No comma without decimals: 12 through "#.##" reads "12".
            if (!fraction.empty())
                out += QLatin1Char(',');
            break;
        case Token::FractionDigit:
            if (fractionNext < fraction.size())
                out += QLatin1Char(fraction[fractionNext++]);
            break;
        }
    }
    emitRemaining();
    return out;
}

// Sections are split at ';' outside quoted literals.
QList<QStringView> splitSections(QStringView mask) {
    QList<QStringView> sections;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(mask.mid(start, i - start));
            start = i + 1;
        }
    }
    // The tail is appended even when empty, so the list has at least one entry and sections[0]
    // exists.
    sections.append(mask.mid(start));
    return sections;
}

QString plainText(const Decimal& d) {
    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    out += d.integer.empty() ? QStringLiteral("0") : QString::fromStdString(d.integer);
    if (!d.fraction.empty())
        out += QLatin1Char(',') + QString::fromStdString(d.fraction);
    return out;
}

} // namespace

namespace NumberFormat {

QString format(double value, const QString& mask) {
    if (!std::isfinite(value))
        return {};
    const Decimal d = toDecimal(value);
    if (mask.isEmpty())
        return plainText(d);
    // The Format-style "%n": thousands separators and two decimals.
    if (mask == QLatin1String("%n"))
        return render(parseSection(u"#,##0.00"), d, true);

    // Positive;negative;zero. The zero section applies to what the first one would show as zero;
    // the negative section shows the magnitude, its own literals standing for the sign.
    const QList<QStringView> sections = splitSections(mask);
    const Section first = parseSection(sections[0]);
    // The section is chosen from the value as the first mask would round it. Through
    // "0.00;(0.00);nil", -0.004 rounds to zero and shows "nil", while -2 shows "(2.00)" with a
    // decimal comma. The negative section receives the unrounded d, so it rounds once, to its own
    // decimals.
    Decimal rounded = d;
    roundTo(rounded, first.maxFraction);
    if (rounded.isZero() && sections.size() > 2 && !sections[2].isEmpty())
        return render(parseSection(sections[2]), rounded, false);
    if (rounded.negative && sections.size() > 1 && !sections[1].isEmpty())
        return render(parseSection(sections[1]), d, false);
    return render(first, d, true);
}

QString money(double value) {
    return format(value, QStringLiteral("#,##0.00"));
}

// Written as the mask "R$ #,##0.00" so that a negative amount reads "-R$ 25,00", as the masks
// with the currency prefix show it.
QString currency(double value) {
    return format(value, QStringLiteral("R$ #,##0.00"));
}

double round(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    Decimal d = toDecimal(value);
    roundTo(d, decimals);
    // Going through text gives the double nearest to the rounded decimal, with no multiplying by
    // powers of ten. from_chars expects '.' whatever the locale.
    std::string text = d.negative ? "-" : "";
    text += d.integer.empty() ? "0" : d.integer;
    if (!d.fraction.empty())
        text += '.' + d.fraction;
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace NumberFormat
