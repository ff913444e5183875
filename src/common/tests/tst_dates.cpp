/*
 * Checks the date helpers: conversion to and from day/month/year text and ISO text, month
 * arithmetic, and Portuguese names and long dates. Accepted and refused texts have separate tests,
 * because fromText answers with an optional while fromIso answers with a null date. The null date
 * runs through most groups as a case of its own and has to come back as null or as an empty text.
 */
#include <QTest>

#include "common/dates.h"

class TestDates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toText_data();
    void toText();
    void fromTextAccepted_data();
    void fromTextAccepted();
    void fromTextRefused_data();
    void fromTextRefused();
    void iso_data();
    void iso();
    void addMonths_data();
    void addMonths();
    void monthBounds_data();
    void monthBounds();
    void longDate_data();
    void longDate();
    void names();
};

void TestDates::toText_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two-digit day and month") << QDate(2026, 12, 18) << QStringLiteral("18/12/2026");
    QTest::newRow("zero-padded") << QDate(2027, 1, 1) << QStringLiteral("01/01/2027");
    QTest::newRow("null date is empty") << QDate() << QString();
}

void TestDates::toText() {
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(Dates::toText(date), expected);
}

void TestDates::fromTextAccepted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("full") << QStringLiteral("18/12/2026") << QDate(2026, 12, 18);
    // Reading is more lenient than writing: 1/2/2026 is accepted, though toText would give
    // 01/02/2026.
    QTest::newRow("single-digit day and month") << QStringLiteral("1/2/2026") << QDate(2026, 2, 1);
    QTest::newRow("leap day") << QStringLiteral("29/02/2024") << QDate(2024, 2, 29);
    QTest::newRow("surrounding blanks") << QStringLiteral(" 05/06/2026 ") << QDate(2026, 6, 5);
}

void TestDates::fromTextAccepted() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The expected date is wrapped so that both sides of the comparison are optionals.
    QCOMPARE(Dates::fromText(text), std::optional<QDate>(expected));
    // Goes through the padded text as well, so whatever toText writes for these dates must be
    // readable by fromText.
    QCOMPARE(Dates::fromText(Dates::toText(expected)), std::optional<QDate>(expected));
}

void TestDates::fromTextRefused_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("no such day") << QStringLiteral("31/02/2026");
    QTest::newRow("no leap day") << QStringLiteral("29/02/2026");
    // Read month first, this would be 13 December; refusing it shows that the day comes first and
    // that the order is not swapped to make a date fit.
    QTest::newRow("month 13") << QStringLiteral("12/13/2026");
    QTest::newRow("ISO text") << QStringLiteral("2026-01-01");
    // A short year is refused, so no century is guessed: 26 could mean 1926 or 2026.
    QTest::newRow("two-digit year") << QStringLiteral("18/12/26");
    // What remains of a date box with nothing typed once the blanks are gone.
    QTest::newRow("empty mask box") << QStringLiteral("//");
    QTest::newRow("day zero") << QStringLiteral("00/12/2026");
    // The whole text has to match; a valid date at the start is not enough.
    QTest::newRow("trailing text") << QStringLiteral("18/12/2026x");
}

void TestDates::fromTextRefused() {
    QFETCH(QString, text);
    // Refusal means no value at all, not an optional that holds a null date.
    QCOMPARE(Dates::fromText(text), std::nullopt);
}

void TestDates::iso_data() {
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QDate>("date");

    QTest::newRow("date") << QStringLiteral("2026-12-18") << QDate(2026, 12, 18);
    // The year is padded to four digits in both directions, so 999 is written 0999.
    QTest::newRow("padded") << QStringLiteral("0999-01-02") << QDate(999, 1, 2);
    QTest::newRow("empty is null") << QString() << QDate();
    QTest::newRow("not a date") << QStringLiteral("2026-02-30") << QDate();
    QTest::newRow("shop format is not ISO") << QStringLiteral("18/12/2026") << QDate();
    QTest::newRow("unpadded is not ISO") << QStringLiteral("2026-1-2") << QDate();
}

void TestDates::iso() {
    QFETCH(QString, iso);
    QFETCH(QDate, date);
    QCOMPARE(Dates::fromIso(iso), date);
    // Only text that parsed can be written back unchanged. For refused text the date is null, and
    // toIso must give an empty string, not the original input.
    if (date.isValid())
        QCOMPARE(Dates::toIso(date), iso);
    else
        QCOMPARE(Dates::toIso(date), QString());
}

void TestDates::addMonths_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("plain") << QDate(2026, 1, 15) << 1 << QDate(2026, 2, 15);
    // February 2026 has no day 31, so the day is cut to the last one, 28, and does not run over
    // into March.
    QTest::newRow("month end to February") << QDate(2026, 1, 31) << 1 << QDate(2026, 2, 28);
    QTest::newRow("month end to leap February") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    // Three months after November is February of the next year, where day 30 is cut to 28.
    QTest::newRow("across the year") << QDate(2026, 11, 30) << 3 << QDate(2027, 2, 28);
    QTest::newRow("backwards to a shorter month") << QDate(2026, 3, 31) << -1 << QDate(2026, 2, 28);
    // Two months back from January 2026 is November 2025, which has 30 days, so the 31st becomes
    // the 30th.
    QTest::newRow("backwards across the year") << QDate(2026, 1, 31) << -2 << QDate(2025, 11, 30);
    QTest::newRow("zero months") << QDate(2026, 5, 31) << 0 << QDate(2026, 5, 31);
    QTest::newRow("null stays null") << QDate() << 1 << QDate();
}

void TestDates::addMonths() {
    QFETCH(QDate, date);
    QFETCH(int, months);
    QFETCH(QDate, expected);
    QCOMPARE(Dates::addMonths(date, months), expected);
}

void TestDates::monthBounds_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    QTest::newRow("31-day month") << QDate(2026, 12, 18) << QDate(2026, 12, 1)
                                  << QDate(2026, 12, 31);
    QTest::newRow("February") << QDate(2026, 2, 10) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    // The date is already the last day of its month, so lastDayOfMonth has to return it unchanged;
    // the next row does the same for the first day.
    QTest::newRow("leap February") << QDate(2024, 2, 29) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("30-day month") << QDate(2026, 4, 1) << QDate(2026, 4, 1) << QDate(2026, 4, 30);
    QTest::newRow("null") << QDate() << QDate() << QDate();
}

void TestDates::monthBounds() {
    QFETCH(QDate, date);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QCOMPARE(Dates::firstDayOfMonth(date), first);
    QCOMPARE(Dates::lastDayOfMonth(date), last);
}

void TestDates::longDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("friday") << QDate(2026, 12, 18)
                            << QStringLiteral("sexta-feira, 18 de dezembro de 2026");
    // The day takes two digits here, so the 1st is written 01.
    QTest::newRow("day zero-padded")
        << QDate(2027, 1, 1) << QStringLiteral("sexta-feira, 01 de janeiro de 2027");
    QTest::newRow("accented month")
        << QDate(2026, 3, 2) << QStringLiteral("segunda-feira, 02 de março de 2026");
    QTest::newRow("accented day") << QDate(2026, 1, 3)
                                  << QStringLiteral("sábado, 03 de janeiro de 2026");
    QTest::newRow("sunday") << QDate(2026, 1, 4)
                            << QStringLiteral("domingo, 04 de janeiro de 2026");
    QTest::newRow("null is empty") << QDate() << QString();
}

void TestDates::longDate() {
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(Dates::longDate(date), expected);
}

void TestDates::names() {
    const QStringList months = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    // Month numbers start at 1 and the list at 0, hence m - 1.
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(Dates::monthName(m), months.at(m - 1));
    // Numbers just outside 1 to 12 give an empty name, so a caller gets no text for them instead
    // of a neighbouring month.
    QCOMPARE(Dates::monthName(0), QString());
    QCOMPARE(Dates::monthName(13), QString());

    // The week starts on Monday as 1 and ends on Sunday as 7, the numbering QDate::dayOfWeek uses.
    const QStringList days = {QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
                              QStringLiteral("quarta-feira"),  QStringLiteral("quinta-feira"),
                              QStringLiteral("sexta-feira"),   QStringLiteral("sábado"),
                              QStringLiteral("domingo")};
    for (int d = 1; d <= 7; ++d)
        QCOMPARE(Dates::dayName(d), days.at(d - 1));
    QCOMPARE(Dates::dayName(0), QString());
    QCOMPARE(Dates::dayName(8), QString());
}

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
