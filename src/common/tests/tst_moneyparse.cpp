/*
 * Checks which texts MoneyParse::parse reads as amounts with a decimal comma and thousands points,
 * and which it refuses by returning no value. Qt Test runs each _data slot first to fill a table,
 * then calls the slot of the matching name once per row, where QFETCH picks up the columns. The
 * last pair feeds the output of NumberFormat back into the parser, so a change of notation on
 * either side shows up here.
 */
#include <QTest>

#include "common/moneyparse.h"
#include "common/numberformat.h"

class TestMoneyParse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void readsWhatCurrencyShows_data();
    void readsWhatCurrencyShows();
};

void TestMoneyParse::accepted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal comma") << QStringLiteral("1555,23") << 1555.23;
    QTest::newRow("thousands point") << QStringLiteral("1.555,23") << 1555.23;
    QTest::newRow("several groups") << QStringLiteral("1.234.567,8") << 1234567.8;
    QTest::newRow("whole number") << QStringLiteral("1555") << 1555.0;
    // Three digits after a lone point make a thousands group, so this is 1555 and not 1.555;
    // "12.5" in the refused table fails because its group is too short.
    QTest::newRow("point alone is a thousands group") << QStringLiteral("1.555") << 1555.0;
    QTest::newRow("surrounding blanks") << QStringLiteral("  12,5 ") << 12.5;
    QTest::newRow("currency sign") << QStringLiteral("R$ 1.234,50") << 1234.5;
    QTest::newRow("currency sign with a non-breaking space")
        << QStringLiteral("R$\u00a01.234,50") << 1234.5;
    QTest::newRow("negative") << QStringLiteral("-3,5") << -3.5;
    QTest::newRow("minus inside the currency sign") << QStringLiteral("R$ -3,5") << -3.5;
    QTest::newRow("leading zero") << QStringLiteral("0,5") << 0.5;
    QTest::newRow("no integer digits") << QStringLiteral(",5") << 0.5;
    QTest::newRow("comma without decimals") << QStringLiteral("25,") << 25.0;
    QTest::newRow("thirteen digits exact") << QStringLiteral("9999999999999") << 9999999999999.0;
}

void TestMoneyParse::accepted() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    const std::optional<double> value = MoneyParse::parse(text);
    // QVERIFY leaves the function on failure, so an empty optional is not dereferenced below.
    QVERIFY(value.has_value());
    QCOMPARE(*value, expected);
}

void TestMoneyParse::refused_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("two commas") << QStringLiteral("1,2,3");
    QTest::newRow("misplaced thousands group") << QStringLiteral("1.55,23");
    QTest::newRow("first group too long") << QStringLiteral("1555.230,00");
    QTest::newRow("point as decimal point") << QStringLiteral("12.5");
    QTest::newRow("trailing letter") << QStringLiteral("12a");
    QTest::newRow("inner blank") << QStringLiteral("1 555");
    // A minus may stand before or after the currency sign, but not in both places.
    QTest::newRow("two signs") << QStringLiteral("-R$ -3");
    QTest::newRow("sign alone") << QStringLiteral("-");
    QTest::newRow("comma alone") << QStringLiteral(",");
    QTest::newRow("currency sign alone") << QStringLiteral("R$");
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661\u0662");
}

void TestMoneyParse::refused() {
    QFETCH(QString, text);
    QCOMPARE(MoneyParse::parse(text), std::nullopt);
}

void TestMoneyParse::readsWhatCurrencyShows_data() {
    QTest::addColumn<double>("value");

    // The values have at most two decimals, because the formatted text rounds to two and a third
    // would not come back.
    QTest::newRow("thousands") << 1234.5;
    QTest::newRow("millions") << 7654321.09;
    // currency() puts the minus before the sign, giving "-R$ 25,75", a form the accepted table
    // does not hold.
    QTest::newRow("negative") << -25.75;
    QTest::newRow("zero") << 0.0;
}

void TestMoneyParse::readsWhatCurrencyShows() {
    QFETCH(double, value);
    QCOMPARE(MoneyParse::parse(NumberFormat::currency(value)), std::optional<double>(value));
    QCOMPARE(MoneyParse::parse(NumberFormat::money(value)), std::optional<double>(value));
}

QTEST_GUILESS_MAIN(TestMoneyParse)
#include "tst_moneyparse.moc"
