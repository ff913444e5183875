/*
 * Checks the translation of edit masks into Qt input masks and the two conversions around an input
 * box. One turns the box text into the value to store, the other turns the stored value back into
 * box text. A mask may carry two more sections after semicolons: whether literals are kept in the
 * stored value, and which character marks a blank. The boxText test chains both conversions to
 * show that a value survives being displayed and stored again.
 */
#include <QTest>

#include "common/editmask.h"

namespace {

// Digits swap meaning on the way to Qt: 9, an optional digit here, becomes Qt's 0, and 0, a
// required digit, becomes Qt's 9. A backslash makes the next character a literal, and the leading
// "!" does not appear in the Qt mask.
const QString Phone = QStringLiteral("!\\(99\\)0000-0000;1;_");
const QString PostalCode = QStringLiteral("00000\\-999;1;_");
const QString Cpf = QStringLiteral("000.000.000\\-99;1;_");
const QString ShortDate = QStringLiteral("!99/99/0000;1;_");
const QString Time = QStringLiteral("!90:00;1;_");
// With no sections, the mask keeps its literals and uses "_" as the blank.
const QString PlainDate = QStringLiteral("99/99/9999");
// The same shapes with literals left out of the stored value.
const QString BareCpf = QStringLiteral("000.000.000\\-99;0;_");
// The character after the last semicolon is a space, which is the blank; trimming this string
// would change the mask.
const QString BarePostalCode = QStringLiteral("00000\\-999;0; ");

} // namespace

class TestEditMask : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inputMask_data();
    void inputMask();
    void storedValue_data();
    void storedValue();
    void boxText_data();
    void boxText();
    void emptyMaskPassesTextThrough();
};

void TestEditMask::inputMask_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("savesLiterals");
    QTest::addColumn<QChar>("blank");

    const QChar underscore = u'_';
    QTest::newRow("phone") << Phone << QStringLiteral("(00)9999-9999;_") << true << underscore;
    QTest::newRow("postal code") << PostalCode << QStringLiteral("99999-000;_") << true
                                 << underscore;
    QTest::newRow("CPF") << Cpf << QStringLiteral("999.999.999-00;_") << true << underscore;
    QTest::newRow("short date") << ShortDate << QStringLiteral("00/00/9999;_") << true
                                << underscore;
    QTest::newRow("time") << Time << QStringLiteral("09:99;_") << true << underscore;
    QTest::newRow("no sections: literals saved, blank '_'")
        << PlainDate << QStringLiteral("00/00/0000;_") << true << underscore;
    QTest::newRow("literals not saved, blank space")
        << BarePostalCode << QStringLiteral("99999-000; ") << false << QChar(u' ');
    // Letter by letter: L, l become A, a; A, a become N, n; C, c become X, x. The case marks and #
    // stay as they are.
    QTest::newRow("letters, alphanumerics, any character, case")
        << QStringLiteral(">LlAa<Cc#;1;*") << QStringLiteral(">AaNn<Xx#;*") << true << QChar(u'*');
    // "<>" ends case conversion, which Qt writes as "!".
    QTest::newRow("case conversion off")
        << QStringLiteral(">L<>l") << QStringLiteral(">A!a;_") << true << underscore;
    // H, x and [ are plain literals in the source mask but have a meaning in Qt's, so they gain a
    // backslash; A, 9 and 0 were already escaped and keep theirs, while # is a mask character and
    // stays bare.
    QTest::newRow("Qt mask characters as literals are escaped")
        << QStringLiteral("\\A\\9\\0-H#x[;0;_") << QStringLiteral("\\A\\9\\0-\\H#\\x\\[;_") << false
        << underscore;
    // The escaped semicolon belongs to the pattern, so the sections must not be split at it.
    QTest::newRow("escaped section separator")
        << QStringLiteral("00\\;00;0;_") << QStringLiteral("99\\;99;_") << false << underscore;
    // Inside the pattern "_" stands for a literal space; only in the third section does it name
    // the blank.
    QTest::newRow("underscore inserts a space")
        << QStringLiteral("00_00") << QStringLiteral("99 99;_") << true << underscore;
}

void TestEditMask::inputMask() {
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QFETCH(bool, savesLiterals);
    QFETCH(QChar, blank);
    const EditMask editMask(mask);
    QCOMPARE(editMask.inputMask(), expected);
    QCOMPARE(editMask.savesLiterals(), savesLiterals);
    QCOMPARE(editMask.blank(), blank);
    // The mask text is kept exactly as given, sections included.
    QCOMPARE(editMask.source(), mask);
}

void TestEditMask::storedValue_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("expected");

    QTest::newRow("full phone") << Phone << QStringLiteral("(11)3333-4444")
                                << QStringLiteral("(11)3333-4444");
    QTest::newRow("phone shown empty is NULL")
        << Phone << QStringLiteral("(__)____-____") << QString();
    // QLineEdit::text() leaves blanks out, so an untouched box can also arrive as bare literals.
    // That must count as empty too.
    QTest::newRow("phone text without blanks is NULL")
        << Phone << QStringLiteral("()-") << QString();
    // Once something is typed, the literals stay even where nothing follows them, so the value
    // ends in "-".
    QTest::newRow("partial phone drops the blanks")
        << Phone << QStringLiteral("(11)3333-____") << QStringLiteral("(11)3333-");
    QTest::newRow("postal code") << PostalCode << QStringLiteral("12345-678")
                                 << QStringLiteral("12345-678");
    QTest::newRow("empty CPF is NULL") << Cpf << QStringLiteral("___.___.___-__") << QString();
    QTest::newRow("CPF with literals")
        << Cpf << QStringLiteral("123.456.789-09") << QStringLiteral("123.456.789-09");
    QTest::newRow("CPF without literals")
        << BareCpf << QStringLiteral("123.456.789-09") << QStringLiteral("12345678909");
    // Both the "-" and the three blank spaces go, leaving only what was typed.
    QTest::newRow("postal code without literals, blank space")
        << BarePostalCode << QStringLiteral("12345-   ") << QStringLiteral("12345");
    // An unfilled optional digit closes up: "1_" becomes "1" and the date keeps its shape.
    QTest::newRow("date with an optional digit left blank")
        << ShortDate << QStringLiteral("1_/02/2026") << QStringLiteral("1/02/2026");
    QTest::newRow("empty date is NULL") << PlainDate << QStringLiteral("__/__/____") << QString();
    QTest::newRow("time") << Time << QStringLiteral("08:30") << QStringLiteral("08:30");
}

void TestEditMask::storedValue() {
    QFETCH(QString, mask);
    QFETCH(QString, box);
    QFETCH(QString, expected);
    const QString stored = EditMask(mask).storedValue(box);
    QCOMPARE(stored, expected);
    // QString compares null and empty as equal, so the line above cannot tell them apart; an empty
    // box has to give a null string, not just an empty one.
    QCOMPARE(stored.isNull(), expected.isNull());
}

void TestEditMask::boxText_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("saved literals are the box text")
        << Phone << QStringLiteral("(11)3333-4444") << QStringLiteral("(11)3333-4444");
    QTest::newRow("literals put back")
        << BareCpf << QStringLiteral("12345678909") << QStringLiteral("123.456.789-09");
    // A literal is put back only when a character follows it: the first dot comes before the 4,
    // and the rest of the mask is left off.
    QTest::newRow("short value stops at its last character")
        << BareCpf << QStringLiteral("1234") << QStringLiteral("123.4");
    QTest::newRow("NULL shows an empty box") << BareCpf << QString() << QString();
    QTest::newRow("postal code") << BarePostalCode << QStringLiteral("12345678")
                                 << QStringLiteral("12345-678");
}

void TestEditMask::boxText() {
    QFETCH(QString, mask);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const EditMask editMask(mask);
    const QString box = editMask.boxText(stored);
    QCOMPARE(box, expected);
    // Shown and stored again, the value comes back unchanged.
    QCOMPARE(editMask.storedValue(box), stored);
}

// A default-made mask changes nothing: the underscore and the outer spaces, which a mask could
// treat as blanks, stay in the value.
void TestEditMask::emptyMaskPassesTextThrough() {
    const EditMask none;
    QVERIFY(none.isEmpty());
    QCOMPARE(none.inputMask(), QString());
    QCOMPARE(none.storedValue(QStringLiteral(" a_b ")), QStringLiteral(" a_b "));
    QCOMPARE(none.boxText(QStringLiteral("x")), QStringLiteral("x"));
}

QTEST_GUILESS_MAIN(TestEditMask)
#include "tst_editmask.moc"
