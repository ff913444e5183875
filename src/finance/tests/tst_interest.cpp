/*
 * Checks the compound-interest instalment at two levels: the bare number from TJUROS, and the text
 * LoanCalculator makes from three typed boxes. Both tests are table driven and share no state, so
 * a case is added as one more row. At both levels a zero for months, rate or amount gives 99
 * instead of a computed instalment.
 */
#include <QTest>

#include "finance/core/loancalculator.h"
#include "finance/core/tjuros.h"

#include <cmath>

// The instalment of a loan at compound interest, and the calculator panel that shows it.
class TestInterest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void calcularPrestacao_data();
    void calcularPrestacao();
    void theCalculatorReadsTheBoxes_data();
    void theCalculatorReadsTheBoxes();
};

// With r = rate / 100, the expected values follow amount x r / (1 - (1 + r)^-months). For 1000 at
// 2 % over 12 months that is 20 / 0.211507 = 94.5596.
void TestInterest::calcularPrestacao_data() {
    QTest::addColumn<double>("months");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("instalment");
    QTest::newRow("12 months, 2 %, 1.000,00") << 12.0 << 2.0 << 1000.0 << 94.55959662;
    QTest::newRow("6 months, 1,5 %, 500,00") << 6.0 << 1.5 << 500.0 << 87.76260731;
    // The formula would divide by zero here, since (1 + r)^0 is 1. The result is 99 instead.
    QTest::newRow("no months") << 0.0 << 2.0 << 1000.0 << 99.0;
    // A zero rate does not fall back to value ÷ months.
    QTest::newRow("no interest") << 12.0 << 0.0 << 1200.0 << 99.0;
    QTest::newRow("nothing lent") << 12.0 << 2.0 << 0.0 << 99.0;
    // Months may be a fraction and are not rounded: 2 / (1 - 1.02^-0.5) is about 202.995.
    QTest::newRow("half a month") << 0.5 << 2.0 << 100.0 << 202.99504938;
    QTest::newRow("one month is the amount with its interest") << 1.0 << 10.0 << 100.0 << 110.0;
}

void TestInterest::calcularPrestacao() {
    QFETCH(double, months);
    QFETCH(double, rate);
    QFETCH(double, amount);
    QFETCH(double, instalment);
    TJUROS juros;
    // The inputs are plain members and must be set before CalcularPrestacao() reads them.
    juros.MESES = months;
    juros.TAXA = rate;
    juros.VALOR = amount;
    // The table gives eight decimals, so the comparison allows for rounding beyond the sixth.
    QVERIFY2(std::abs(juros.CalcularPrestacao() - instalment) < 1e-6,
             qPrintable(QString::number(juros.CalcularPrestacao(), 'f', 8)));
}

// A row fills either shown or refusal and leaves the other empty. The boxes take the Brazilian
// format, with a comma for decimals and a point for thousands.
void TestInterest::theCalculatorReadsTheBoxes_data() {
    QTest::addColumn<QString>("months");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("94,56") << QStringLiteral("12") << QStringLiteral("2")
                           << QStringLiteral("1.000,00") << QStringLiteral("94,56") << QString();
    QTest::newRow("87,76") << QStringLiteral("6") << QStringLiteral("1,5")
                           << QStringLiteral("500,00") << QStringLiteral("87,76") << QString();
    QTest::newRow("99,00 without months")
        << QStringLiteral("0") << QStringLiteral("2") << QStringLiteral("1000")
        << QStringLiteral("99,00") << QString();
    QTest::newRow("99,00 without interest")
        << QStringLiteral("12") << QStringLiteral("0") << QStringLiteral("1000")
        << QStringLiteral("99,00") << QString();
    QTest::newRow("99,00 without amount")
        << QStringLiteral("12") << QStringLiteral("2") << QStringLiteral("0,00")
        << QStringLiteral("99,00") << QString();
    // "10.000" is ten thousand, not ten: 100 / (1 - 1.01^-2) = 5075.12, shown with its own
    // thousands point.
    QTest::newRow("thousands in the result")
        << QStringLiteral("2") << QStringLiteral("1") << QStringLiteral("10.000")
        << QStringLiteral("5.075,12") << QString();
    // An empty box is refused and not read as zero, which would have shown 99,00.
    QTest::newRow("an empty box") << QString() << QStringLiteral("2") << QStringLiteral("1000")
                                  << QString() << QStringLiteral("'' não é um número válido");
    QTest::newRow("text that is no number")
        << QStringLiteral("12") << QStringLiteral("dois") << QStringLiteral("1000") << QString()
        << QStringLiteral("'dois' não é um número válido");
    // At -100 % the factor 1 + r is zero and its negative power has no value, so the rate is
    // refused before the calculation.
    QTest::newRow("a rate of -100 %")
        << QStringLiteral("12") << QStringLiteral("-100") << QStringLiteral("1000") << QString()
        << QStringLiteral("A taxa de juros deve ser maior que -100%!");
}

void TestInterest::theCalculatorReadsTheBoxes() {
    QFETCH(QString, months);
    QFETCH(QString, rate);
    QFETCH(QString, amount);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    const LoanCalculator::Result result = LoanCalculator::calculate(months, rate, amount);
    // A result is good exactly when there is no refusal, and a refused one shows no instalment.
    QCOMPARE(result.ok, refusal.isEmpty());
    QCOMPARE(result.instalment, shown);
    QCOMPARE(result.refusal, refusal);
}

// The calculations need no application object, so none is created.
QTEST_APPLESS_MAIN(TestInterest)
#include "tst_interest.moc"
