/*
 * Checks the record list that feeds reports: walking rows, looking up fields, turning values into
 * text, closing, and names that do not exist. A cell is read through the current row, which
 * first() and next() move, so the tests position the list before they read. Raw values and display
 * text are compared apart, because a mask may change only the text.
 */
#include <QDate>
#include <QTest>

#include "reporting/recordlist.h"
#include "reporting/reporterror.h"

class TestReportRecordList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void walksItsRowsInOrder();
    void displayText_data();
    void displayText();
    void closedListReadsAsEmpty();
    void unknownFieldIsAnError();
};

void TestReportRecordList::walksItsRowsInOrder() {
    RecordList list({QStringLiteral("Codigo"), QStringLiteral("Nome")});
    // The second row is one value short and the third one value too long: the missing name must
    // read as empty text and the surplus 99 must not disturb the row.
    list.append({1, QStringLiteral("Ana")}).append({2}).append({3, QStringLiteral("Caio"), 99});
    QCOMPARE(list.count(), 3);

    QStringList names;
    QList<int> codes;
    for (list.first(); !list.eof(); list.next()) {
        // Both names are spelt in another case than the declared ones, so the lookup has to ignore
        // case.
        codes << list.value(QStringLiteral("CODIGO")).toInt();
        names << list.displayText(QStringLiteral("nome"));
    }
    QCOMPARE(codes, (QList<int>{1, 2, 3}));
    QCOMPARE(names, (QStringList{QStringLiteral("Ana"), QString(), QStringLiteral("Caio")}));
    // Past the last row a known field reads as null instead of raising an error, and first() makes
    // the list readable again.
    QVERIFY(list.value(QStringLiteral("Nome")).isNull());
    list.first();
    QCOMPARE(list.value(QStringLiteral("Codigo")).toInt(), 1);
}

void TestReportRecordList::displayText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");

    QTest::newRow("money mask") << QVariant(1234.5) << QStringLiteral("#,##0.00")
                                << QStringLiteral("1.234,50");
    QTest::newRow("currency mask")
        << QVariant(25.0) << QStringLiteral("R$ ###,##0.00") << QStringLiteral("R$ 25,00");
    QTest::newRow("product code padded to 13 digits")
        << QVariant(qlonglong(7891234)) << QStringLiteral("0000000000000")
        << QStringLiteral("0000007891234");
    QTest::newRow("number without mask") << QVariant(12.5) << QString() << QStringLiteral("12,5");
    QTest::newRow("date") << QVariant(QDate(2026, 2, 3)) << QString()
                          << QStringLiteral("03/02/2026");
    QTest::newRow("time") << QVariant(QTime(8, 5, 0)) << QString() << QStringLiteral("08:05:00");
    QTest::newRow("text") << QVariant(QStringLiteral("São João")) << QString()
                          << QStringLiteral("São João");
    QTest::newRow("empty number") << QVariant() << QStringLiteral("#,##0.00") << QString();
}

void TestReportRecordList::displayText() {
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(QString, text);

    RecordList list({QStringLiteral("Campo")});
    list.setFormat(QStringLiteral("Campo"), mask).append({value});
    list.first();
    QCOMPARE(list.displayText(QStringLiteral("Campo")), text);
    // The mask shapes only the text: 1234.5 shows as 1.234,50 while value() still returns the
    // number.
    QCOMPARE(list.value(QStringLiteral("Campo")), value);
}

void TestReportRecordList::closedListReadsAsEmpty() {
    RecordList list({QStringLiteral("Nome")});
    list.append({QStringLiteral("Ana")});
    list.setOpen(false);
    QVERIFY(!list.isOpen());
    list.first();
    QVERIFY(list.eof());
    QVERIFY(list.displayText(QStringLiteral("Nome")).isEmpty());
    // Reopening needs no new first(): the list stands on its row at once.
    list.setOpen(true);
    QVERIFY(!list.eof());
    QCOMPARE(list.displayText(QStringLiteral("Nome")), QStringLiteral("Ana"));
}

void TestReportRecordList::unknownFieldIsAnError() {
    RecordList list({QStringLiteral("Nome")});
    list.append({QStringLiteral("Ana")});
    list.first();
    try {
        list.value(QStringLiteral("Nomee"));
        // QFAIL leaves the test function, so the message is checked only when value() throws.
        QFAIL("an unknown field was read");
    } catch (const ReportError& error) {
        QVERIFY(error.message().contains(QStringLiteral("Nomee")));
    }
    QVERIFY_THROWS_EXCEPTION(ReportError, list.setFormat(QStringLiteral("Valor"), {}));
}

QTEST_GUILESS_MAIN(TestReportRecordList)
#include "tst_reportrecordlist.moc"
