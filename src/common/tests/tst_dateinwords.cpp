/*
 * Checks the two Portuguese date texts: the long formula with day and year spelled out, and the
 * short form with digits. Fixed rows cover day and year wording and the dates that must give an
 * empty text, while a loop over the twelve months checks the month name in both forms.
 */
#include <QTest>

#include "common/dateinwords.h"

class TestDateInWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void write_data();
    void write();
    void monthNames_data();
    void monthNames();
    void shortForm_data();
    void shortForm();
};

void TestDateInWords::write_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char* name, QDate date, const char* expected) {
        QTest::newRow(name) << date << QString::fromUtf8(expected);
    };
    row("promissory note example", QDate(2010, 3, 5),
        "Ao(s) cinco dia(s) do mes de março do ano de dois mil e dez");
    row("first day of the year", QDate(2011, 1, 1),
        "Ao(s) um dia(s) do mes de janeiro do ano de dois mil e onze");
    row("teen day", QDate(2026, 6, 15),
        "Ao(s) quinze dia(s) do mes de junho do ano de dois mil e vinte e seis");
    // The only row with hundreds in the year: they follow the thousands after a comma, where the
    // tens of 2026 are joined by "e".
    row("last day of the year", QDate(1999, 12, 31),
        "Ao(s) trinta e um dia(s) do mes de dezembro do ano de um mil, novecentos e noventa e "
        "nove");
    row("round year", QDate(2000, 2, 29),
        "Ao(s) vinte e nove dia(s) do mes de fevereiro do ano de dois mil");
    row("invalid date is empty", QDate(), "");
    // QDate accepts negative years, so this date is valid and the empty text must come from a
    // check on the year itself.
    row("year before 1 is empty", QDate(-44, 3, 15), "");
}

void TestDateInWords::write() {
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(DateInWords::write(date), expected);
}

void TestDateInWords::monthNames_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("name");

    const char* const names[] = {"janeiro",  "fevereiro", "março",    "abril",
                                 "maio",     "junho",     "julho",    "agosto",
                                 "setembro", "outubro",   "novembro", "dezembro"};
    // Months count from 1 and the array from 0, hence month - 1; the name also labels the row.
    for (int month = 1; month <= 12; ++month)
        QTest::newRow(names[month - 1]) << month << QString::fromUtf8(names[month - 1]);
}

void TestDateInWords::monthNames() {
    QFETCH(int, month);
    QFETCH(QString, name);
    // Day and year stay fixed, so the month is the only part of the text that varies; day 10
    // exists in every month.
    const QDate date(2012, month, 10);
    QCOMPARE(DateInWords::write(date), QStringLiteral("Ao(s) dez dia(s) do mes de ") + name +
                                           QStringLiteral(" do ano de dois mil e doze"));
    QCOMPARE(DateInWords::shortForm(date),
             QStringLiteral("10 de ") + name + QStringLiteral(" de 2012"));
}

void TestDateInWords::shortForm_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // The day is written as 5, not 05, unlike in Dates::longDate, which pads it to two digits.
    QTest::newRow("day without a leading zero")
        << QDate(2010, 3, 5) << QStringLiteral("5 de março de 2010");
    QTest::newRow("two-digit day")
        << QDate(2026, 12, 25) << QStringLiteral("25 de dezembro de 2026");
    QTest::newRow("invalid date is empty") << QDate() << QString();
}

void TestDateInWords::shortForm() {
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(DateInWords::shortForm(date), expected);
}

QTEST_GUILESS_MAIN(TestDateInWords)
#include "tst_dateinwords.moc"
