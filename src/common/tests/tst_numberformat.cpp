/*
 * Fixes the text that NumberFormat gives for a number under a mask, and the decimal rounding
 * behind it. In a mask the point marks the decimals and the comma the grouping, while the expected
 * texts use them the Brazilian way round, so "#,##0.00" turns 1234.5 into "1.234,50". The data
 * slots fill tables whose rows the slots of the same name run one by one, first through format(),
 * then through money() and currency(), and last through round() as a number without text.
 */
#include <QTest>

#include "common/numberformat.h"

#include <limits>

class TestNumberFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void moneyAndCurrency_data();
    void moneyAndCurrency();
    void round_data();
    void round();
};

void TestNumberFormat::format_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The mask is decoded as UTF-8 because a quoted literal further down holds a non-ASCII
    // character.
    const auto row = [](const char* name, const char* mask, double value, const QString& expected) {
        QTest::newRow(name) << QString::fromUtf8(mask) << value << expected;
    };

    row("price mask pads decimals", "######0.00", 12.5, QStringLiteral("12,50"));
    row("price mask has no separators", "######0.00", 1234567.891, QStringLiteral("1234567,89"));
    // Placeholders set a minimum, not a limit: digits that do not fit the mask are kept, since
    // cutting them would show a different number.
    row("digits beyond the placeholders are kept", "#####0.00", 123456789.0,
        QStringLiteral("123456789,00"));
    row("eight placeholders", "########0.00", 0.5, QStringLiteral("0,50"));
    row("seven placeholders", "#######0.00", 99.999, QStringLiteral("100,00"));
    row("grouped money", "#,##0.00", 1234.5, QStringLiteral("1.234,50"));
    row("grouped money millions", "#,##0.00", 1234567.5, QStringLiteral("1.234.567,50"));
    row("grouped zero", "#,##0.00", 0.0, QStringLiteral("0,00"));
    // Rounding has to come before grouping: 999.995 becomes 1000.00, and only then is a thousands
    // point needed.
    row("rounding carries into a new group", "#,##0.00", 999.995, QStringLiteral("1.000,00"));
    row("grouped negative", "#,##0.00", -1234.567, QStringLiteral("-1.234,57"));
    row("currency literal prefix", "R$ ###,##0.00", 1234.5, QStringLiteral("R$ 1.234,50"));
    row("currency prefix with more digits than placeholders", "R$ ###,##0.00", 1234567.5,
        QStringLiteral("R$ 1.234.567,50"));
    // The minus goes before the whole literal prefix, not between the currency sign and the
    // digits.
    row("minus sign leads the literal prefix", "R$ ###,##0.00", -1.0, QStringLiteral("-R$ 1,00"));
    row("coupon money", "#,###,##0.00", 1234567.891, QStringLiteral("1.234.567,89"));
    row("unit price", "###,###,##0.00", 12.3, QStringLiteral("12,30"));
    row("literal suffix", "###,##0.00 %", 12.5, QStringLiteral("12,50 %"));
    row("thirteen-digit code", "0000000000000", 7891234567895.0, QStringLiteral("7891234567895"));
    row("largest thirteen-digit code", "0000000000000", 9999999999999.0,
        QStringLiteral("9999999999999"));
    row("short code is zero-padded", "0000000000000", 123.0, QStringLiteral("0000000000123"));
    row("six digits", "000000", 42.0, QStringLiteral("000042"));
    row("six digits overflow", "000000", 1234567.0, QStringLiteral("1234567"));
    row("four digits", "0000", 7.0, QStringLiteral("0007"));
    row("three digits", "000", 7.0, QStringLiteral("007"));
    row("two digits round half up", "00", 2.5, QStringLiteral("03"));
    row("half of the last place rounds up", "0.00", 0.125, QStringLiteral("0,13"));
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2,67; the expected 2,68 follows the decimal digits as written.
    row("decimal value as written, not binary", "0.00", 2.675, QStringLiteral("2,68"));
    row("1.005 rounds up", "0.00", 1.005, QStringLiteral("1,01"));
    // In doubles 3 * 1.15 comes to 3.4499999999999997, which rounded directly gives 3,4. The noise
    // has to go first, leaving 3.45 and then 3,5.
    row("binary noise of a product", "0.0", 3 * 1.15, QStringLiteral("3,5"));
    // The sign is decided after rounding: -0.004 becomes 0.00, and "-0,00" must not appear.
    row("negative rounding to zero has no sign", "0.00", -0.004, QStringLiteral("0,00"));
    row("negative half away from zero", "0", -2.5, QStringLiteral("-3"));
    row("below half rounds down", "0", 0.4999, QStringLiteral("0"));
    // The comma at the end of this mask still asks for thousands points, and the # after the point
    // stands for a decimal shown only when there is one.
    row("byte count grouped", "#.#,", 1234567.0, QStringLiteral("1.234.567"));
    row("optional decimal shown", "#.#,", 12.5, QStringLiteral("12,5"));
    row("optional decimal rounded", "#.#,", 12.55, QStringLiteral("12,6"));
    row("optional digits show zero", "#.#,", 0.0, QStringLiteral("0"));
    row("no integer digit without a zero placeholder", "#.#,", 0.5, QStringLiteral(",5"));
    row("Format %n", "%n", 1234.56, QStringLiteral("1.234,56"));
    row("Format %n negative", "%n", -1234.5, QStringLiteral("-1.234,50"));
    row("Format %n zero", "%n", 0.0, QStringLiteral("0,00"));
    row("quoted literal keeps mask characters", "'Nº #'000", 5.0, QStringLiteral("Nº #005"));
    row("double-quoted literal", "\"Total: \"0.00", 3.0, QStringLiteral("Total: 3,00"));
    // Semicolons split a mask into sections for positive, negative and zero values, in that order.
    row("positive section", "0.00;(0.00);zero", 2.0, QStringLiteral("2,00"));
    row("negative section replaces the sign", "0.00;(0.00);zero", -3.0, QStringLiteral("(3,00)"));
    // The section follows the rounded value: 0.0001 is positive but rounds to 0.00 under this
    // mask, so the zero text is shown.
    row("zero section", "0.00;(0.00);zero", 0.0001, QStringLiteral("zero"));
    // With nothing between the semicolons the first section serves negative values too, and the
    // minus sign returns because no section replaces it.
    row("empty negative section falls back", "0.00;;zero", -3.0, QStringLiteral("-3,00"));
    row("plain decimal comma", "", 12.5, QStringLiteral("12,5"));
    row("plain whole number", "", 3.0, QStringLiteral("3"));
    row("plain negative fraction", "", -0.1, QStringLiteral("-0,1"));
    row("plain hides binary noise", "", 0.1 + 0.2, QStringLiteral("0,3"));
    row("plain thirteen digits", "", 9999999999999.0, QStringLiteral("9999999999999"));
    row("not a number shows nothing", "#,##0.00", std::numeric_limits<double>::quiet_NaN(),
        QString());
}

void TestNumberFormat::format() {
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberFormat::format(value, mask), expected);
}

void TestNumberFormat::moneyAndCurrency_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("currency");

    QTest::newRow("thousands") << 1234.5 << QStringLiteral("1.234,50")
                               << QStringLiteral("R$ 1.234,50");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0,00") << QStringLiteral("R$ 0,00");
    QTest::newRow("negative") << -25.0 << QStringLiteral("-25,00") << QStringLiteral("-R$ 25,00");
    QTest::newRow("rounded") << 0.005 << QStringLiteral("0,01") << QStringLiteral("R$ 0,01");
}

void TestNumberFormat::moneyAndCurrency() {
    QFETCH(double, value);
    QFETCH(QString, money);
    QFETCH(QString, currency);
    QCOMPARE(NumberFormat::money(value), money);
    // A plain space after the sign, never the non-breaking one of the locale's currency text.
    QCOMPARE(NumberFormat::currency(value), currency);
}

void TestNumberFormat::round_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    QTest::newRow("half up as written") << 2.675 << 2 << 2.68;
    QTest::newRow("1.005") << 1.005 << 2 << 1.01;
    QTest::newRow("negative half away from zero") << -2.5 << 0 << -3.0;
    QTest::newRow("below half") << 2.674 << 2 << 2.67;
    // Rounding up the last nine carries through all the digits: 9.999 becomes 10.00.
    QTest::newRow("carry through nines") << 9.999 << 2 << 10.0;
    QTest::newRow("already short") << 12.5 << 2 << 12.5;
    QTest::newRow("large code untouched") << 9999999999999.0 << 2 << 9999999999999.0;
}

void TestNumberFormat::round() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative difference, so the last binary digit does not
    // matter, while a wrong cent such as 2.67 for 2.68 still fails.
    QCOMPARE(NumberFormat::round(value, decimals), expected);
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
