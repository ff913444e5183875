/*
 * Checks how NumberInWords::write spells whole numbers in Portuguese, in either gender, and that
 * its words pass through Qt's translation. One table covers how groups of three digits are joined
 * and where the range ends, and another walks the digits 1 to 9 through units, teens, tens and
 * hundreds. The last test installs a translator that answers in upper case, so any word or joint
 * that skips translation stays in lower case and fails the comparison.
 */
#include <QTest>
#include <QTranslator>

#include "common/numberinwords.h"

#include <limits>

using NumberInWords::Gender;

// Makes Gender known to Qt's meta-type system, through which the test tables store and fetch their
// values. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(NumberInWords::Gender)

namespace {

// Answers every word of the number in words in upper case, as a translation would replace them.
class UpperCaseTranslator : public QTranslator {
public:
    // Nothing is loaded from a file, so the base class would report the translator as empty and
    // installTranslator would return false.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        // A null string means that this translator has no answer, so texts of other contexts keep
        // their usual wording.
        if (qstrcmp(context, "NumberInWords") != 0)
            return {};
        return QString::fromUtf8(sourceText).toUpper();
    }
};

} // namespace

class TestNumberInWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void write_data();
    void write();
    void wordTables_data();
    void wordTables();
    void wordsAreTranslatable();
};

void TestNumberInWords::write_data() {
    QTest::addColumn<Gender>("gender");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char* name, Gender gender, qint64 number, const char* expected) {
        QTest::newRow(name) << gender << number << QString::fromUtf8(expected);
    };
    const Gender m = Gender::Masculine;
    const Gender f = Gender::Feminine;

    row("units", m, 5, "cinco");
    row("tens and units", m, 21, "vinte e um");
    row("exactly one hundred", m, 100, "cem");
    row("one hundred and one", m, 101, "cento e um");
    row("one hundred and ten", m, 110, "cento e dez");
    row("one hundred and a teen", m, 115, "cento e quinze");
    row("one thousand says um mil", m, 1000, "um mil");
    row("one thousand and one", m, 1001, "um mil e um");
    // Exactly 100 is "cem"; "cento" appears only when something follows it within the same group,
    // as in 101.
    row("thousand and one hundred", m, 1100, "um mil e cem");
    row("thousand and whole hundreds", m, 1500, "um mil e quinhentos");
    // The last group is joined with a comma when it has hundreds and a remainder, as 357 does
    // here. With whole hundreds (1500) or less than a hundred (2010) it is joined with "e".
    row("thousand, hundreds and more", m, 1357, "um mil, trezentos e cinquenta e sete");
    row("year", m, 2010, "dois mil e dez");
    row("one hundred thousand", m, 100000, "cem mil");
    row("one million", m, 1000000, "um milhão");
    row("two millions", m, 2000000, "dois milhões");
    row("million and one", m, 1000001, "um milhão e um");
    row("one billion", m, 1000000000, "um bilhão");
    row("two billions", m, 2000000000, "dois bilhões");
    row("one trillion", m, 1000000000000, "um trilhão");
    row("two trillions", m, 2000000000000, "dois trilhões");
    // The upper limit has fifteen digits, five groups of 999, so this row shows every scale word
    // together with the commas between the groups.
    row("largest number", m, NumberInWords::Maximum,
        "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, novecentos e "
        "noventa e nove milhões, novecentos e noventa e nove mil, novecentos e noventa e nove");
    row("feminine one", f, 1, "uma");
    row("feminine two", f, 2, "duas");
    row("feminine hundreds", f, 200, "duzentas");
    row("feminine one hundred", f, 100, "cem");
    row("feminine one hundred and one", f, 101, "cento e uma");
    // The gender reaches the thousands as well as the last group: 2200 gives "duas mil" and
    // "duzentas".
    row("feminine thousands", f, 2200, "duas mil e duzentas");
    // "Milhão" is itself a masculine noun, so its count stays "dois" whatever the gender asked
    // for; only what comes after it follows the gender, as in the next row.
    row("millions stay masculine", f, 2000000, "dois milhões");
    row("feminine after millions", f, 1000002, "um milhão e duas");
    row("zero is empty", m, 0, "");
    row("feminine zero is empty", f, 0, "");
    row("negative is empty", m, -5, "");
    // The smallest qint64 has no positive counterpart, so a sign change before the range check
    // would overflow.
    row("smallest integer is empty", m, std::numeric_limits<qint64>::min(), "");
    row("above fifteen digits is empty", m, NumberInWords::Maximum + 1, "");
    row("largest integer is empty", m, std::numeric_limits<qint64>::max(), "");
}

void TestNumberInWords::write() {
    QFETCH(Gender, gender);
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    QCOMPARE(NumberInWords::write(gender, number), expected);
}

// Every entry of the word tables, by digit.
void TestNumberInWords::wordTables_data() {
    QTest::addColumn<int>("digit");
    QTest::addColumn<QString>("unitsMasculine");
    QTest::addColumn<QString>("unitsFeminine");
    QTest::addColumn<QString>("teens");
    QTest::addColumn<QString>("tens");
    QTest::addColumn<QString>("hundredsMasculine");
    QTest::addColumn<QString>("hundredsFeminine");

    const auto row = [](int digit, const char* um, const char* uf, const char* teens,
                        const char* tens, const char* hm, const char* hf) {
        // addRow builds the row name from the digit, so a failure tells which line of the word
        // tables is wrong.
        QTest::addRow("digit %d", digit)
            << digit << QString::fromUtf8(um) << QString::fromUtf8(uf) << QString::fromUtf8(teens)
            << QString::fromUtf8(tens) << QString::fromUtf8(hm) << QString::fromUtf8(hf);
    };
    // Digit 1 is the special line: 11 is "onze", 10 is "dez", and 100 is "cem" in both genders.
    row(1, "um", "uma", "onze", "dez", "cem", "cem");
    row(2, "dois", "duas", "doze", "vinte", "duzentos", "duzentas");
    row(3, "três", "três", "treze", "trinta", "trezentos", "trezentas");
    row(4, "quatro", "quatro", "quatorze", "quarenta", "quatrocentos", "quatrocentas");
    row(5, "cinco", "cinco", "quinze", "cinquenta", "quinhentos", "quinhentas");
    row(6, "seis", "seis", "dezesseis", "sessenta", "seiscentos", "seiscentas");
    row(7, "sete", "sete", "dezessete", "setenta", "setecentos", "setecentas");
    row(8, "oito", "oito", "dezoito", "oitenta", "oitocentos", "oitocentas");
    row(9, "nove", "nove", "dezenove", "noventa", "novecentos", "novecentas");
}

void TestNumberInWords::wordTables() {
    QFETCH(int, digit);
    QFETCH(QString, unitsMasculine);
    QFETCH(QString, unitsFeminine);
    QFETCH(QString, teens);
    QFETCH(QString, tens);
    QFETCH(QString, hundredsMasculine);
    QFETCH(QString, hundredsFeminine);

    QCOMPARE(NumberInWords::write(Gender::Masculine, digit), unitsMasculine);
    QCOMPARE(NumberInWords::write(Gender::Feminine, digit), unitsFeminine);
    // One digit reaches each table by arithmetic: 3 gives 13 for the teens, 30 for the tens and
    // 300 for the hundreds.
    QCOMPARE(NumberInWords::write(Gender::Masculine, 10 + digit), teens);
    QCOMPARE(NumberInWords::write(Gender::Masculine, 10 * digit), tens);
    QCOMPARE(NumberInWords::write(Gender::Masculine, 100 * digit), hundredsMasculine);
    QCOMPARE(NumberInWords::write(Gender::Feminine, 100 * digit), hundredsFeminine);
}

void TestNumberInWords::wordsAreTranslatable() {
    UpperCaseTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The number splits into 2 million, 1 thousand and 357, so both joints, "e" and the comma,
    // appear in one text.
    const QString translated = NumberInWords::write(Gender::Masculine, 2001357);
    // Removed before the comparisons, because the second write must run without it: the words have
    // to be looked up at each call, not kept from the first.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(translated, QStringLiteral("DOIS MILHÕES E UM MIL, TREZENTOS E CINQUENTA E SETE"));
    QCOMPARE(NumberInWords::write(Gender::Masculine, 2001357),
             QStringLiteral("dois milhões e um mil, trezentos e cinquenta e sete"));
}

QTEST_GUILESS_MAIN(TestNumberInWords)
#include "tst_numberinwords.moc"
