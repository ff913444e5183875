/*
 * Spells a positive whole number in Portuguese. write() cuts it into five groups of three digits,
 * groupText() turns each non-zero group into words followed by its scale name, and write() joins
 * the results with a comma or the connective. The tables hold source strings, which word()
 * translates at the moment of use, so the language follows the translators installed then.
 */
#include "common/numberinwords.h"

#include <QCoreApplication>

namespace {

// Must equal the context given to the QT_TRANSLATE_NOOP marks, since Qt looks a text up by context
// and source together.
constexpr const char* Context = "NumberInWords";
constexpr const char* Connective = QT_TRANSLATE_NOOP("NumberInWords", "e");

// Index = digit.
constexpr const char* UnitsMasculine[] = {
    "",
    QT_TRANSLATE_NOOP("NumberInWords", "um"),
    QT_TRANSLATE_NOOP("NumberInWords", "dois"),
    QT_TRANSLATE_NOOP("NumberInWords", "três"),
    QT_TRANSLATE_NOOP("NumberInWords", "quatro"),
    QT_TRANSLATE_NOOP("NumberInWords", "cinco"),
    QT_TRANSLATE_NOOP("NumberInWords", "seis"),
    QT_TRANSLATE_NOOP("NumberInWords", "sete"),
    QT_TRANSLATE_NOOP("NumberInWords", "oito"),
    QT_TRANSLATE_NOOP("NumberInWords", "nove"),
};
// Just one and two differ from the masculine table.
constexpr const char* UnitsFeminine[] = {
    "",
    QT_TRANSLATE_NOOP("NumberInWords", "uma"),
    QT_TRANSLATE_NOOP("NumberInWords", "duas"),
    QT_TRANSLATE_NOOP("NumberInWords", "três"),
    QT_TRANSLATE_NOOP("NumberInWords", "quatro"),
    QT_TRANSLATE_NOOP("NumberInWords", "cinco"),
    QT_TRANSLATE_NOOP("NumberInWords", "seis"),
    QT_TRANSLATE_NOOP("NumberInWords", "sete"),
    QT_TRANSLATE_NOOP("NumberInWords", "oito"),
    QT_TRANSLATE_NOOP("NumberInWords", "nove"),
};
// Index is the units digit after a ten: 1 is eleven, 9 is nineteen. Slot 0 is not read, as plain
// ten comes from Tens.
constexpr const char* Teens[] = {
    "",
    QT_TRANSLATE_NOOP("NumberInWords", "onze"),
    QT_TRANSLATE_NOOP("NumberInWords", "doze"),
    QT_TRANSLATE_NOOP("NumberInWords", "treze"),
    QT_TRANSLATE_NOOP("NumberInWords", "quatorze"),
    QT_TRANSLATE_NOOP("NumberInWords", "quinze"),
    QT_TRANSLATE_NOOP("NumberInWords", "dezesseis"),
    QT_TRANSLATE_NOOP("NumberInWords", "dezessete"),
    QT_TRANSLATE_NOOP("NumberInWords", "dezoito"),
    QT_TRANSLATE_NOOP("NumberInWords", "dezenove"),
};
constexpr const char* Tens[] = {
    "",
    QT_TRANSLATE_NOOP("NumberInWords", "dez"),
    QT_TRANSLATE_NOOP("NumberInWords", "vinte"),
    QT_TRANSLATE_NOOP("NumberInWords", "trinta"),
    QT_TRANSLATE_NOOP("NumberInWords", "quarenta"),
    QT_TRANSLATE_NOOP("NumberInWords", "cinquenta"),
    QT_TRANSLATE_NOOP("NumberInWords", "sessenta"),
    QT_TRANSLATE_NOOP("NumberInWords", "setenta"),
    QT_TRANSLATE_NOOP("NumberInWords", "oitenta"),
    QT_TRANSLATE_NOOP("NumberInWords", "noventa"),
};
// One hundred alone; "cento" when more follows.
constexpr const char* HundredsMasculine[] = {
    "",
    QT_TRANSLATE_NOOP("NumberInWords", "cem"),
    QT_TRANSLATE_NOOP("NumberInWords", "duzentos"),
    QT_TRANSLATE_NOOP("NumberInWords", "trezentos"),
    QT_TRANSLATE_NOOP("NumberInWords", "quatrocentos"),
    QT_TRANSLATE_NOOP("NumberInWords", "quinhentos"),
    QT_TRANSLATE_NOOP("NumberInWords", "seiscentos"),
    QT_TRANSLATE_NOOP("NumberInWords", "setecentos"),
    QT_TRANSLATE_NOOP("NumberInWords", "oitocentos"),
    QT_TRANSLATE_NOOP("NumberInWords", "novecentos"),
};
// The entries from two hundred up change with gender; "cem" does not.
constexpr const char* HundredsFeminine[] = {
    "",
    QT_TRANSLATE_NOOP("NumberInWords", "cem"),
    QT_TRANSLATE_NOOP("NumberInWords", "duzentas"),
    QT_TRANSLATE_NOOP("NumberInWords", "trezentas"),
    QT_TRANSLATE_NOOP("NumberInWords", "quatrocentas"),
    QT_TRANSLATE_NOOP("NumberInWords", "quinhentas"),
    QT_TRANSLATE_NOOP("NumberInWords", "seiscentas"),
    QT_TRANSLATE_NOOP("NumberInWords", "setecentas"),
    QT_TRANSLATE_NOOP("NumberInWords", "oitocentas"),
    QT_TRANSLATE_NOOP("NumberInWords", "novecentas"),
};

// The five groups of three digits, from the left of fifteen.
struct GroupName {
    // Used when the group's value is exactly 1; null marks the last group, which has no scale
    // name.
    const char* singular;
    const char* plural;
};
constexpr GroupName GroupNames[] = {
    {QT_TRANSLATE_NOOP("NumberInWords", "trilhão"), QT_TRANSLATE_NOOP("NumberInWords", "trilhões")},
    {QT_TRANSLATE_NOOP("NumberInWords", "bilhão"), QT_TRANSLATE_NOOP("NumberInWords", "bilhões")},
    {QT_TRANSLATE_NOOP("NumberInWords", "milhão"), QT_TRANSLATE_NOOP("NumberInWords", "milhões")},
    {QT_TRANSLATE_NOOP("NumberInWords", "mil"), QT_TRANSLATE_NOOP("NumberInWords", "mil")},
    {nullptr, nullptr},
};
constexpr int GroupCount = 5;
// From this index on, the words agree with the caller's gender. Higher groups stay masculine
// because they count "milhões" and the like: feminine 2000 is "duas mil", but two million is "dois
// milhões".
constexpr int FirstGenderedGroup = 3; // the thousands

QString word(const char* source) {
    return QCoreApplication::translate(Context, source);
}

struct Digits {
    int hundreds;
    int tens;
    int units;
};

// Each word with one space before it.
QString groupText(int group, int value, NumberInWords::Gender gender) {
    const Digits d{value / 100, value / 10 % 10, value % 10};
    const bool feminine = gender == NumberInWords::Gender::Feminine;
    QString out;
    const auto add = [&out](const char* source) { out += QLatin1Char(' ') + word(source); };

    if (d.hundreds > 0) {
        // 100 takes "cem" from the table, 101 becomes "cento e um".
        if (d.hundreds == 1 && (d.tens > 0 || d.units > 0))
            add(QT_TRANSLATE_NOOP("NumberInWords", "cento"));
        else
            add((feminine ? HundredsFeminine : HundredsMasculine)[d.hundreds]);
    }
    if (d.tens > 0) {
        if (d.hundreds > 0)
            add(Connective);
        // A teen covers tens and units in one word, so the units step below skips when tens is 1:
        // 15 gives "quinze", 10 gives "dez", 25 gives "vinte e cinco".
        add(d.tens == 1 && d.units > 0 ? Teens[d.units] : Tens[d.tens]);
    }
    if (d.units > 0 && d.tens != 1) {
        if (d.hundreds > 0 || d.tens > 0)
            add(Connective);
        add((feminine ? UnitsFeminine : UnitsMasculine)[d.units]);
    }
    const GroupName& name = GroupNames[group];
    if (name.singular)
        add(value == 1 ? name.singular : name.plural);
    return out;
}

} // namespace

namespace NumberInWords {

QString write(Gender gender, qint64 number) {
    // Zero and negatives have no words here. The upper limit matters because the five groups hold
    // fifteen digits and the loop below would drop higher ones.
    if (number <= 0 || number > Maximum)
        return {};

    int groups[GroupCount];
    // Filled from the right, so the lowest digits land in the last slot: 2010 becomes 0, 0, 0, 2,
    // 10.
    for (int i = GroupCount - 1; i >= 0; --i) {
        groups[i] = static_cast<int>(number % 1000);
        number /= 1000;
    }

    QString result;
    for (int i = 0; i < GroupCount; ++i) {
        const int value = groups[i];
        // An empty group must not add its scale name: 1000005 reads "um milhão e cinco", without
        // "mil".
        if (value == 0)
            continue;
        const Gender groupGender = i >= FirstGenderedGroup ? gender : Gender::Masculine;
        const QString text = groupText(i, value, groupGender);
        if (!result.isEmpty()) {
            // A comma precedes a group that has hundreds and something more, as it holds an "e" of
            // its own; others are joined by "e". So 1234 gives "um mil, duzentos e trinta e
            // quatro", 1200 "um mil e duzentos" and 2010 "dois mil e dez".
            const bool hundredsAndMore = value / 100 > 0 && value % 100 > 0;
            if (hundredsAndMore)
                result += QLatin1Char(',');
            else
                result += QLatin1Char(' ') + word(Connective);
        }
        result += QLatin1Char(' ') + text.trimmed();
    }
    // Removes the space put before the first group.
    return result.trimmed();
}

} // namespace NumberInWords
