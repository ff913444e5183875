/*
 * Checks how amounts in reais are spelled out, from rows of values and expected texts. One group
 * covers grammar and rounding, another goes through the word table digit by digit, and the last
 * two cover the limits of the accepted range. The range tests also call the overload that takes a
 * message sink, to see that a refused amount shows one message and an accepted amount shows none.
 */
#include <QTest>

#include "common/amountinwords.h"
#include "support/recordingmessages.h"

#include <limits>

namespace {

// Compared both with rangeMessage() and with the text actually shown, so a change of wording must
// be made here too.
const QString RangeMessage =
    QStringLiteral("O valor está fora do intervalo permitido."
                   "O número deve ser maior ou igual a zero e menor que 999.999,99."
                   " Se não for corrigido o número não será escrito por extenso.");

} // namespace

// Qt Test pairs slots by name: each test slot runs once for every row that its _data slot adds, so
// renaming one of a pair means renaming the other.
class TestAmountInWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void write_data();
    void write();
    void wordTables_data();
    void wordTables();
    void outOfRange_data();
    void outOfRange();
    void inRangeShowsNoMessage_data();
    void inRangeShowsNoMessage();
};

void TestAmountInWords::write_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char* name, double value, const char* expected) {
        QTest::newRow(name) << value << QString::fromUtf8(expected);
    };

    row("zero is empty", 0.0, "");
    // Negative zero compares equal to zero, so it must come out empty and not be refused as
    // negative.
    row("negative zero is empty", -0.0, "");
    row("one centavo", 0.01, "Um Centavo.");
    row("centavos alone", 0.50, "Cinqüenta Centavos.");
    row("ten centavos", 0.10, "Dez Centavos.");
    row("teen centavos", 0.15, "Quinze Centavos.");
    row("one real", 1.00, "Um Real.");
    row("one real and centavos", 1.50, "Um Real, e Cinqüenta Centavos.");
    row("reais and centavos", 2.50, "Dois Reais, e Cinqüenta Centavos.");
    row("twenty-one reais and one centavo", 21.01, "Vinte e Um Reais, e Um Centavo.");
    // An exact hundred is "Cem"; with anything after it in the same group of three digits it
    // becomes "Cento", as in the next row.
    row("exactly one hundred", 100.00, "Cem Reais.");
    row("one hundred and one", 101.00, "Cento e Um Reais.");
    row("one hundred and ten", 110.00, "Cento e Dez Reais.");
    row("one hundred and a teen", 115.00, "Cento e Quinze Reais.");
    row("one thousand", 1000.00, "Um Mil Reais.");
    row("one thousand and one centavo", 1000.01, "Um Mil Reais, e Um Centavo.");
    // The singular "Real" belongs to the amount 1 alone: 1001 ends in "Um" but still takes
    // "Reais".
    row("one thousand and one keeps plural", 1001.00, "Um Mil, e Um Reais.");
    row("thousands, units and centavos", 2345.67,
        "Dois Mil, e Trezentos e Quarenta e Cinco Reais, e Sessenta e Sete Centavos.");
    row("receipt example", 3423.89,
        "Três Mil, e Quatrocentos e Vinte e Três Reais, e Oitenta e Nove Centavos.");
    row("exact thousands", 2000.00, "Dois Mil Reais.");
    row("one hundred thousand", 100000.00, "Cem Mil Reais.");
    // The thousands follow the same hundred rule as the units: 100 thousand is "Cem Mil", 101
    // thousand is "Cento e Um Mil".
    row("one hundred and one thousand", 101000.00, "Cento e Um Mil Reais.");
    row("one hundred thousand and one hundred", 100100.00, "Cem Mil, e Cem Reais.");
    row("largest amount", 999999.99,
        "Novecentos e Noventa e Nove Mil, e Novecentos e Noventa e Nove Reais, e Noventa e Nove "
        "Centavos.");
    row("half a centavo rounds up", 0.005, "Um Centavo.");
    row("less than half a centavo is empty", 0.004, "");
    // The double nearest 2.675 lies slightly below it, so rounding the exact binary value would
    // give 67 centavos. The expected 68 comes from rounding the decimal number as typed; 1.005 in
    // the next row is the same case.
    row("decimal value as written, not binary", 2.675, "Dois Reais, e Sessenta e Oito Centavos.");
    row("1.005 rounds up", 1.005, "Um Real, e Um Centavo.");
    // Rounding has to happen before the amount is split into reais and centavos: 0.995 becomes
    // 1.00, not zero reais and 100 centavos.
    row("rounding carries into reais", 0.995, "Um Real.");
    row("rounding carries into thousands", 999.999, "Um Mil Reais.");
}

void TestAmountInWords::write() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(AmountInWords::write(value), expected);
}

// Every entry of the word table, by digit: the units, the teens, the tens and the hundreds.
void TestAmountInWords::wordTables_data() {
    QTest::addColumn<int>("digit");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("teens");
    QTest::addColumn<QString>("tens");
    QTest::addColumn<QString>("hundreds");

    // Takes the digit itself as the row name, so a failure reads "digit 7" and points at the entry
    // at fault.
    const auto row = [](int digit, const char* units, const char* teens, const char* tens,
                        const char* hundreds) {
        QTest::addRow("digit %d", digit)
            << digit << QString::fromUtf8(units) << QString::fromUtf8(teens)
            << QString::fromUtf8(tens) << QString::fromUtf8(hundreds);
    };
    // The hundreds column says "Cento" for 1 because wordTables() asks for 101, not for 100.
    row(1, "Um", "Onze", "Dez", "Cento");
    row(2, "Dois", "Doze", "Vinte", "Duzentos");
    row(3, "Três", "Treze", "Trinta", "Trezentos");
    row(4, "Quatro", "Quatorze", "Quarenta", "Quatrocentos");
    row(5, "Cinco", "Quinze", "Cinqüenta", "Quinhentos");
    row(6, "Seis", "Dezesseis", "Sessenta", "Seiscentos");
    row(7, "Sete", "Dezessete", "Setenta", "Setecentos");
    row(8, "Oito", "Dezoito", "Oitenta", "Oitocentos");
    row(9, "Nove", "Dezenove", "Noventa", "Novecentos");
}

void TestAmountInWords::wordTables() {
    QFETCH(int, digit);
    QFETCH(QString, units);
    QFETCH(QString, teens);
    QFETCH(QString, tens);
    QFETCH(QString, hundreds);

    const QString reais = QStringLiteral(" Reais.");
    // Only the digit 1 takes the singular, so its whole text is given instead of being built from
    // the column.
    QCOMPARE(AmountInWords::write(digit), digit == 1 ? QStringLiteral("Um Real.") : units + reais);
    // Digits 1 to 9 give 11 to 19 here; 10 itself is reached by the next line with digit 1.
    QCOMPARE(AmountInWords::write(10 + digit), teens + reais);
    QCOMPARE(AmountInWords::write(10 * digit), tens + reais);
    // The added 1 brings out "Cento" for digit 1; for digit 2 the amount is 201, "Duzentos e Um
    // Reais."
    QCOMPARE(AmountInWords::write(100 * digit + 1), hundreds + QStringLiteral(" e Um") + reais);
    // Dividing by 100.0 keeps the fraction, which integer division would drop: digit 3 gives 0.03,
    // "Três Centavos."
    QCOMPARE(AmountInWords::write(digit / 100.0),
             units + QStringLiteral(" Centavo") + (digit == 1 ? QString() : QStringLiteral("s")) +
                 QLatin1Char('.'));
}

void TestAmountInWords::outOfRange_data() {
    QTest::addColumn<double>("value");

    QTest::newRow("one million") << 1000000.00;
    // Rounded to centavos this would be 999999.99, which is accepted, so the range has to be
    // tested on the value before rounding.
    QTest::newRow("just above the largest amount") << 999999.991;
    QTest::newRow("minus one") << -1.0;
    QTest::newRow("minus one centavo") << -0.01;
    // Every ordered comparison with NaN is false, so a test that only looks for "too small" or
    // "too large" would let it through.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
}

void TestAmountInWords::outOfRange() {
    QFETCH(double, value);

    QVERIFY(!AmountInWords::inRange(value));
    QCOMPARE(AmountInWords::rangeMessage(), RangeMessage);
    // Without a message sink the refusal is silent and shows only as an empty text, the same
    // result as for zero; inRange() tells the two apart.
    QCOMPARE(AmountInWords::write(value), QString());

    // The expectation is set before the call. The count at the end makes sure the message came
    // once.
    RecordingMessages messages;
    messages.expect(RangeMessage, QString(), Messages::Icon::None);
    QCOMPARE(AmountInWords::write(value, messages), QString());
    QVERIFY2(messages.done(), qPrintable(messages.pending()));
    QCOMPARE(messages.texts().size(), 1);
}

void TestAmountInWords::inRangeShowsNoMessage_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Zero also gives an empty text, but as a valid amount, so it must not bring up the message.
    QTest::newRow("zero") << 0.0 << QString();
    QTest::newRow("one centavo") << 0.01 << QStringLiteral("Um Centavo.");
    QTest::newRow("largest amount")
        << 999999.99
        << QStringLiteral("Novecentos e Noventa e Nove Mil, e Novecentos e Noventa e Nove Reais, "
                          "e Noventa e Nove Centavos.");
}

void TestAmountInWords::inRangeShowsNoMessage() {
    QFETCH(double, value);
    QFETCH(QString, expected);

    QVERIFY(AmountInWords::inRange(value));
    RecordingMessages messages; // fails the test on any prompt
    QCOMPARE(AmountInWords::write(value, messages), expected);
    QVERIFY(messages.shown().isEmpty());
}

QTEST_GUILESS_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
