/*
 * Checks the EAN-13 arithmetic, the completion of typed digits to a 13-digit code, and the
 * generator that remembers the last code. The table-driven tests call Ean13 directly: typed text
 * becomes a 12-digit base, the base gives a check digit, and both joined give the code. The
 * generator tests then follow state across calls, since what a call reports depends on the mode,
 * on the products stored and on the code generated before. The order of the generate and clear
 * calls inside those tests is therefore part of what they check.
 */
#include <QTest>

#include "products/core/barcodegenerator.h"
#include "products/core/ean13.h"
#include "support/builders.h"
#include "support/testdatabase.h"

#include <memory>

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// _data, so renaming one of a pair cuts the test off from its rows.
class TestEan13 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void checkDigit_data();
    void checkDigit();
    void isValid_data();
    void isValid();
    void completion_data();
    void completion();
    void refusals_data();
    void refusals();

    void productModePassesOnOnlyNewCodes();
    void freeModePassesNothingOn();
    void sheetNeedsACode();
    void markerNamesTheMode();

private:
    std::unique_ptr<TestDatabase> m_test;
};

// Runs before each test function and again before each data row, so a product stored by one case
// cannot make a code count as taken in the next.
void TestEan13::init() {
    m_test = std::make_unique<TestDatabase>();
}

void TestEan13::cleanup() {
    m_test.reset();
}

// The digits are weighted 1, 3, 1, 3 and so on from the left, and the check digit lifts the sum to
// the next multiple of 10. For 789100031240 the sum is 7+24+9+3+9+1+6+4 = 63, which needs 7 to
// reach 70.
void TestEan13::checkDigit_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("digit");
    QTest::newRow("weighted sum 63") << QStringLiteral("789100031240") << 7;
    QTest::newRow("weighted sum 7") << QStringLiteral("000000000012") << 3;
    QTest::newRow("sum a multiple of 10") << QStringLiteral("000000000000") << 0;
    QTest::newRow("sum 10 gives 0, not 10") << QStringLiteral("000000000055") << 0;
    QTest::newRow("GS1 example") << QStringLiteral("590123412345") << 7;
    QTest::newRow("retail pack") << QStringLiteral("400638133393") << 1;
    QTest::newRow("book ISBN") << QStringLiteral("978030640615") << 7;
    QTest::newRow("nines") << QStringLiteral("999999999999") << 4;
}

void TestEan13::checkDigit() {
    QFETCH(QString, base);
    QFETCH(int, digit);
    QCOMPARE(Ean13::checkDigit(base), digit);
    // Ties the two functions together: the digit that one computes must be the digit that the
    // other accepts.
    QVERIFY(Ean13::isValid(base + QString::number(digit)));
}

void TestEan13::isValid_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::newRow("real code") << QStringLiteral("7891000312407") << true;
    QTest::newRow("padded short code") << QStringLiteral("0000000000123") << true;
    QTest::newRow("wrong check digit") << QStringLiteral("7891000312408") << false;
    // Swapping the 8 and the 9 moves the weighted sum from 63 to 65, so the check digit would have
    // to be 5 and the 7 is refused. The digits themselves are the same, so only the weights reveal
    // the swap.
    QTest::newRow("neighbouring digits swapped") << QStringLiteral("7981000312407") << false;
    QTest::newRow("12 digits") << QStringLiteral("789100031240") << false;
    QTest::newRow("14 digits") << QStringLiteral("78910003124070") << false;
    QTest::newRow("letter") << QStringLiteral("789100031240A") << false;
}

void TestEan13::isValid() {
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(Ean13::isValid(code), valid);
}

void TestEan13::completion_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("digit");
    QTest::newRow("12 digits unchanged")
        << QStringLiteral("789100031240") << QStringLiteral("789100031240") << QStringLiteral("7");
    QTest::newRow("2 digits padded")
        << QStringLiteral("12") << QStringLiteral("000000000012") << QStringLiteral("3");
    QTest::newRow("1 digit padded")
        << QStringLiteral("5") << QStringLiteral("000000000005") << QStringLiteral("5");
    QTest::newRow("leading zeros read as a number")
        << QStringLiteral("00123") << QStringLiteral("000000000123") << QStringLiteral("6");
    // The largest value of a signed 32-bit integer is still accepted; the refusals test holds the
    // value one above it.
    QTest::newRow("10 digits at the integer limit")
        << QStringLiteral("2147483647") << QStringLiteral("002147483647") << QStringLiteral("6");
    // Twelve digits are taken as they stand, so the integer limit that binds shorter input does
    // not apply to them.
    QTest::newRow("12 digits above the integer limit")
        << QStringLiteral("999999999999") << QStringLiteral("999999999999") << QStringLiteral("4");
}

void TestEan13::completion() {
    QFETCH(QString, typed);
    QFETCH(QString, base);
    QFETCH(QString, digit);
    const Ean13::Completion done = Ean13::complete(typed);
    // Stops the row with the refusal text, which says more than a mismatch between empty strings
    // would.
    QVERIFY2(done.ok(), qPrintable(done.message));
    QCOMPARE(done.base, base);
    QCOMPARE(done.checkDigit, digit);
    QCOMPARE(done.code, base + digit);
}

void TestEan13::refusals_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString length =
        QStringLiteral("Entre com digitos Menor ou Igual a 10 caracteres ou Igual 12");
    QTest::newRow("empty") << QString() << length;
    // This value is above the integer limit too, yet the length message is expected: the length
    // rule takes precedence over the number rule.
    QTest::newRow("11 digits") << QStringLiteral("12345678901") << length;
    QTest::newRow("one above the integer limit")
        << QStringLiteral("2147483648")
        << QStringLiteral("'2147483648' não é um número inteiro válido (o maior aceito é "
                          "2147483647)");
    QTest::newRow("10 nines")
        << QStringLiteral("9999999999")
        << QStringLiteral("'9999999999' não é um número inteiro válido (o maior aceito é "
                          "2147483647)");
}

void TestEan13::refusals() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const Ean13::Completion done = Ean13::complete(typed);
    QCOMPARE(done.message, message);
    QVERIFY(done.code.isEmpty());
    QVERIFY(done.checkDigit.isEmpty());

    // The generator gets a good code first, so that the refusal has something it could wrongly
    // overwrite. Base 12 becomes 000000000012, whose sum 1+6 = 7 gives the check digit 3.
    BarcodeGenerator generator(m_test->db(), BarcodeGenerator::Mode::Free);
    QVERIFY(generator.generate(QStringLiteral("12")).generated);
    const BarcodeGenerator::Outcome refused = generator.generate(typed);
    QVERIFY(!refused.generated);
    QCOMPARE(refused.message, message);
    // A refused base leaves the code generated before.
    QCOMPARE(generator.code(), QStringLiteral("0000000000123"));
}

void TestEan13::productModePassesOnOnlyNewCodes() {
    // Product codes are stored as numbers; this one equals the 13-digit code that base
    // 789100031240 completes to.
    Builders(m_test->db()).product(7891000312407.0);
    BarcodeGenerator generator(m_test->db(), BarcodeGenerator::Mode::Product);

    const BarcodeGenerator::Outcome taken = generator.generate(QStringLiteral("789100031240"));
    // A code already taken is still generated and kept for display; only passOn stays empty, and
    // the message says why.
    QVERIFY(taken.generated);
    QCOMPARE(taken.message, QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!"));
    QVERIFY(taken.passOn.isEmpty());
    QCOMPARE(generator.code(), QStringLiteral("7891000312407"));

    // Must follow the taken code, because passOn is filled only when the code differs from the one
    // held before. The later call with 012 completes to the same 0000000000123 and so passes
    // nothing on.
    const BarcodeGenerator::Outcome fresh = generator.generate(QStringLiteral("12"));
    QVERIFY(fresh.message.isEmpty());
    QCOMPARE(fresh.passOn, QStringLiteral("0000000000123"));
    QCOMPARE(generator.base(), QStringLiteral("000000000012"));
    QCOMPARE(generator.checkDigit(), QStringLiteral("3"));

    // The same code again is no change; after "Limpar" it is one.
    QVERIFY(generator.generate(QStringLiteral("012")).passOn.isEmpty());
    generator.clear();
    QVERIFY(generator.base().isEmpty());
    QVERIFY(generator.checkDigit().isEmpty());
    QCOMPARE(generator.generate(QStringLiteral("12")).passOn, QStringLiteral("0000000000123"));
}

void TestEan13::freeModePassesNothingOn() {
    // The same stored product that draws a message in Product mode; here it must draw none, which
    // shows that Free mode does not report taken codes.
    Builders(m_test->db()).product(7891000312407.0);
    BarcodeGenerator generator(m_test->db(), BarcodeGenerator::Mode::Free);
    const BarcodeGenerator::Outcome outcome = generator.generate(QStringLiteral("789100031240"));
    QVERIFY(outcome.message.isEmpty());
    QVERIFY(outcome.passOn.isEmpty());
    QCOMPARE(generator.code(), QStringLiteral("7891000312407"));
}

void TestEan13::sheetNeedsACode() {
    BarcodeGenerator generator(m_test->db(), BarcodeGenerator::Mode::Free);
    const QString refusal =
        QStringLiteral("Não exiSte codigo de barra a ser impresso gere antes!!");
    QCOMPARE(generator.printRefusal(), refusal);
    // Eleven digits are refused, so the generator still holds no code and printing stays refused.
    generator.generate(QStringLiteral("12345678901"));
    QCOMPARE(generator.printRefusal(), refusal);
    generator.generate(QStringLiteral("1"));
    QVERIFY(generator.printRefusal().isEmpty());
    // Clearing has to bring the refusal back, or a sheet could be printed for a code no longer
    // held.
    generator.clear();
    QCOMPARE(generator.printRefusal(), refusal);
}

// Checks both directions of the mapping, so that a mode turned into its marker and read back is
// the same mode.
void TestEan13::markerNamesTheMode() {
    QCOMPARE(BarcodeGenerator::modeOf(QStringLiteral("SIM")), BarcodeGenerator::Mode::Product);
    QCOMPARE(BarcodeGenerator::modeOf(QStringLiteral("NAO")), BarcodeGenerator::Mode::Free);
    QCOMPARE(BarcodeGenerator::marker(BarcodeGenerator::Mode::Product), QStringLiteral("SIM"));
    QCOMPARE(BarcodeGenerator::marker(BarcodeGenerator::Mode::Free), QStringLiteral("NAO"));
}

// No GUI application object is created, as nothing here draws. The moc include after it is needed
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEan13)
#include "tst_ean13.moc"
