/*
 * Checks how typed amounts and chosen due dates are read, and how an issue date is written out.
 * The tests are table-driven: a slot ending in _data fills the rows, and Qt Test runs the slot of
 * the same name once per row, fetching the columns by name. dueDateChoices has no table and checks
 * the drop-down lists directly. The reading goes through DocumentAmount::read and DueDate::read,
 * whose results carry value, text and message together, so a row fixes them all at once.
 */
#include <QTest>

#include "common/amountinwords.h"
#include "receipts/core/documentamount.h"
#include "receipts/core/duedate.h"
#include "receipts/core/issueddocuments.h"

using Outcome = DocumentAmount::Outcome;
// Lets an Outcome be stored in a test table, whose cells are QVariants, and be fetched again as
// its own type.
Q_DECLARE_METATYPE(DocumentAmount::Outcome)

class TestDocumentAmount : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedAmounts_data();
    void typedAmounts();
    void figureAndWordsStateTheSameRoundedValue_data();
    void figureAndWordsStateTheSameRoundedValue();
    void dueDates_data();
    void dueDates();
    void dueDateChoices();
    void issueDateText_data();
    void issueDateText();
};

void TestDocumentAmount::typedAmounts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("message");

    // Taken from AmountInWords instead of being spelled out, so the rows check that this very
    // message is passed on.
    const QString range = AmountInWords::rangeMessage();
    // The comma is the decimal sign; the figure gains the thousands point that was not typed.
    QTest::newRow("1555,23") << "1555,23" << Outcome::Accepted << "1.555,23"
                             << "Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte e Três "
                                "Centavos."
                             << QString();
    QTest::newRow("typed with the thousands point")
        << "1.555,23" << Outcome::Accepted << "1.555,23"
        << "Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte e Três Centavos." << QString();
    // Blanks around the number are ignored, and the figure always shows two decimals while the
    // words leave out zero centavos.
    QTest::newRow("whole reais") << "  100 " << Outcome::Accepted << "100,00"
                                 << "Cem Reais." << QString();
    QTest::newRow("one real") << "1" << Outcome::Accepted << "1,00"
                              << "Um Real." << QString();
    QTest::newRow("currency sign") << "R$ 21,01" << Outcome::Accepted << "21,01"
                                   << "Vinte e Um Reais, e Um Centavo." << QString();
    // The upper end of the accepted range, with every digit group filled.
    QTest::newRow("largest") << "999999,99" << Outcome::Accepted << "999.999,99"
                             << "Novecentos e Noventa e Nove Mil, e Novecentos e Noventa e Nove "
                                "Reais, e Noventa e Nove Centavos."
                             << QString();
    // An amount out of range still has its formatted figure, but no words.
    QTest::newRow("1.000.000") << "1.000.000" << Outcome::OutOfRange << "1.000.000,00"
                               << "" << range;
    QTest::newRow("negative") << "-1" << Outcome::OutOfRange << "-1,00"
                              << "" << range;
    QTest::newRow("empty") << "   " << Outcome::Empty << ""
                           << "" << QStringLiteral("Valor Não pode ser nulo!");
    // Zero is treated as a missing amount, with the same message as blank input.
    QTest::newRow("zero") << "0,00" << Outcome::Empty << ""
                          << "" << QStringLiteral("Valor Não pode ser nulo!");
    // 0,004 rounds to 0,00 and is then refused as empty, so the test for zero looks at the rounded
    // value.
    QTest::newRow("below half a centavo") << "0,004" << Outcome::Empty << ""
                                          << "" << QStringLiteral("Valor Não pode ser nulo!");
    QTest::newRow("letters") << "abc" << Outcome::NotANumber << ""
                             << "" << QStringLiteral("'abc' não é um número válido");
    // A point is accepted between groups of three digits, as in "1.555,23". Here one digit follows
    // it, and the text is refused rather than taken for 125 or 12,5.
    QTest::newRow("a point as decimal separator")
        << "12.5" << Outcome::NotANumber << ""
        << "" << QStringLiteral("'12.5' não é um número válido");
}

void TestDocumentAmount::typedAmounts() {
    QFETCH(QString, typed);
    QFETCH(Outcome, outcome);
    QFETCH(QString, figure);
    QFETCH(QString, words);
    QFETCH(QString, message);
    // One call gives all four results; rejected rows expect empty words and a message, accepted
    // ones the reverse.
    const DocumentAmount amount = DocumentAmount::read(typed);
    QCOMPARE(amount.outcome(), outcome);
    QCOMPARE(amount.figure(), figure);
    QCOMPARE(amount.words(), words);
    QCOMPARE(amount.message(), message);
}

// 2,675 is the telling row: as a binary double it lies slightly below the half, and rounding that
// would give 2,67 instead of 2,68.
void TestDocumentAmount::figureAndWordsStateTheSameRoundedValue_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("words");
    // Half a centavo rounds away from zero on the decimal value, in the figure and in the words.
    QTest::newRow("half up") << "2,675"
                             << "2,68"
                             << "Dois Reais, e Sessenta e Oito Centavos.";
    QTest::newRow("below half") << "1,004"
                                << "1,00"
                                << "Um Real.";
    // The typed value exceeds 999999,99, yet it is accepted because the range applies after
    // rounding to centavos.
    QTest::newRow("just above the largest, rounding down to it")
        << "999999,994"
        << "999.999,99"
        << "Novecentos e Noventa e Nove Mil, e Novecentos e Noventa e Nove Reais, e Noventa e "
           "Nove Centavos.";
    // The words use the rounded value as well: 0,995 becomes the singular "Um Real." and not
    // ninety-nine centavos.
    QTest::newRow("rounding up to one real") << "0,995"
                                             << "1,00"
                                             << "Um Real.";
}

void TestDocumentAmount::figureAndWordsStateTheSameRoundedValue() {
    QFETCH(QString, typed);
    QFETCH(QString, figure);
    QFETCH(QString, words);
    const DocumentAmount amount = DocumentAmount::read(typed);
    // Stops the row here if the amount is refused, before figure and words are compared.
    QVERIFY(amount.accepted());
    QCOMPARE(amount.figure(), figure);
    QCOMPARE(amount.words(), words);
}

void TestDocumentAmount::dueDates_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString incomplete = QStringLiteral("Preencha data corretamente!");
    // A day typed without its zero is valid, and the text keeps it as given: "5/03/2010", not
    // "05/03/2010".
    QTest::newRow("5/03/2010") << "5"
                               << "03"
                               << "2010" << QDate(2010, 3, 5) << "5/03/2010" << QString();
    QTest::newRow("as the drop-downs give it")
        << "04"
        << "03"
        << "2012" << QDate(2012, 3, 4) << "04/03/2012" << QString();
    QTest::newRow("no day") << ""
                            << "03"
                            << "2012" << QDate() << "" << incomplete;
    QTest::newRow("no month") << "04"
                              << ""
                              << "2012" << QDate() << "" << incomplete;
    // The year is a single blank, which counts as not chosen. An incomplete date has an empty text
    // and the general message.
    QTest::newRow("no year") << "04"
                             << "03"
                             << " " << QDate() << "" << incomplete;
    // All three parts are present but name no real day, so the text is kept and quoted in a
    // message of its own.
    QTest::newRow("31 February") << "31"
                                 << "02"
                                 << "2012" << QDate() << "31/02/2012"
                                 << QStringLiteral("'31/02/2012' não é uma data válida");
    // 2012 is divisible by 4, so the day that February lacks in other years is valid here.
    QTest::newRow("29 February of a leap year")
        << "29"
        << "02"
        << "2012" << QDate(2012, 2, 29) << "29/02/2012" << QString();
}

void TestDocumentAmount::dueDates() {
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const DueDate due = DueDate::read(day, month, year);
    // An invalid QDate in the table stands for a refusal, so no separate column is needed for
    // validity.
    QCOMPARE(due.isValid(), date.isValid());
    QCOMPARE(due.date(), date);
    QCOMPARE(due.text(), text);
    QCOMPARE(due.message(), message);
}

void TestDocumentAmount::dueDateChoices() {
    QCOMPARE(DueDate::days().size(), 31);
    QCOMPARE(DueDate::days().constFirst(), QStringLiteral("01"));
    QCOMPARE(DueDate::days().constLast(), QStringLiteral("31"));
    QCOMPARE(DueDate::months().size(), 12);
    // Index 8 is the ninth month; "09" also shows that the choices have two digits.
    QCOMPARE(DueDate::months().at(8), QStringLiteral("09"));
    QCOMPARE(DueDate::years().constFirst(), QStringLiteral("2011"));
    QCOMPARE(DueDate::years().constLast(), QStringLiteral("2043"));
    // Both ends count: 2043 - 2011 + 1 = 33. With the first and last year fixed above, the size
    // shows that the list has the right number of entries.
    QCOMPARE(DueDate::years().size(), 33);
}

void TestDocumentAmount::issueDateText_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    // The day is padded to two digits and the month is written in Portuguese in lower case.
    QTest::newRow("two-digit day") << QDate(2010, 3, 5) << QStringLiteral("05 de março de 2010");
    QTest::newRow("december") << QDate(2026, 12, 18) << QStringLiteral("18 de dezembro de 2026");
}

void TestDocumentAmount::issueDateText() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    // Called on the class itself, so no page, database or clock has to be set up.
    QCOMPARE(IssuedDocuments::issueDateText(date), text);
}

// Supplies main for this test program. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestDocumentAmount)
#include "tst_documentamount.moc"
