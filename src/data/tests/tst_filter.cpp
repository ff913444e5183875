/*
 * Runs compiled Filter objects against a test database and compares the keys of the selected rows
 * with expected lists. The _data functions only build filters; the test functions then insert a
 * fixed set of rows and call matching, which compiles the filter, binds its values and reads the
 * keys back. Expected keys are plain numbers counted from 1, so they depend on the insertion order
 * and on a new database for each data row. The placeholder and error tests stop at compile and run
 * no query.
 */
#include <QDate>
#include <QTest>

#include "data/database.h"
#include "data/databaseerror.h"
#include "data/filter.h"
#include "data/query.h"
#include "support/builders.h"
#include "support/testdatabase.h"

#include <memory>

// Needed for Filter to serve as a test data column, since addColumn and QFETCH go through the
// meta-type system. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Filter)

namespace {

// Holds a quote, both LIKE wildcards, a backslash and an SQL condition in one value. The doubled
// backslash in the literal is one character in the text.
const QString Hostile = QStringLiteral("O'Brien%_\\ OR 1=1");

} // namespace

class TestFilter : public QObject {
    Q_OBJECT

private:
    // The keys of the rows of table that pass filter, in key order.
    QList<qint64> matching(const QString& table, const Filter& filter) {
        // The table must exist in the schema, because the result of the lookup is dereferenced at
        // once. It must also have a Chave column, as tbreceber and tbCliente do.
        const TableDef* def = m_db->db().schema().table(table);
        const SqlCondition where = filter.compile(*def);
        QString sql = QStringLiteral("SELECT \"Chave\" FROM ") + quoteIdentifier(def->name);
        // An empty condition means every row. WHERE followed directly by ORDER BY would not parse,
        // so the keyword goes in only with a condition.
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where.sql;
        // QCOMPARE on lists is sensitive to order, and SQL promises none without ORDER BY.
        Query q(m_db->db(), sql + QStringLiteral(" ORDER BY \"Chave\""));
        for (const auto& [name, value] : where.params)
            q.bind(name, value);
        q.exec();
        QList<qint64> keys;
        while (q.next())
            keys << q.value(0).toLongLong();
        return keys;
    }

    // Still null while a _data function runs, because Qt Test calls those before init. They must
    // not touch the database.
    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    // Called before each data row, not once per test function, so keys start at 1 again every
    // time.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    void emptyDateIsLowest_data();
    void emptyDateIsLowest();
    void texts_data();
    void texts();
    void numbersCompareAsNumbers();
    void longerValueIsNotCutToWidth();
    void searchTextsAreOrdinaryTexts_data();
    void searchTextsAreOrdinaryTexts();
    void placeholdersAreAsciiAndPrefixed();
    void errors_data();
    void errors();
};

// One rule explains the lists: an empty date lies below every real date. A bare SQL comparison
// with NULL is never true and would drop row 1 everywhere, even from < and <>.
void TestFilter::emptyDateIsLowest_data() {
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QList<qint64>>("expected");

    // Rows 1..4: payment empty, 31/12/1989, 01/01/1990, 10/05/2024.
    const QString field = QStringLiteral("DataPagamento");
    // Equal to the date of row 3, so that < and <=, or > and >=, give different lists.
    const QDate cutoff(1990, 1, 1);
    QTest::newRow("unpaid as < text date")
        << Filter().less(field, QStringLiteral("01/01/1990")) << QList<qint64>{1, 2};
    QTest::newRow("unpaid as < QDate") << Filter().less(field, cutoff) << QList<qint64>{1, 2};
    QTest::newRow("<= includes empty and equal")
        << Filter().lessOrEqual(field, cutoff) << QList<qint64>{1, 2, 3};
    QTest::newRow("> never matches empty") << Filter().greater(field, cutoff) << QList<qint64>{4};
    QTest::newRow(">= never matches empty")
        << Filter().greaterOrEqual(field, cutoff) << QList<qint64>{3, 4};
    QTest::newRow("= date") << Filter().equal(field, QStringLiteral("01/01/1990"))
                            << QList<qint64>{3};
    QTest::newRow("<> date keeps empty")
        << Filter().notEqual(field, cutoff) << QList<qint64>{1, 2, 4};
    // A null value and an invalid QDate both stand for the empty date, so they find row 1.
    QTest::newRow("= null is empty") << Filter().equal(field, QVariant()) << QList<qint64>{1};
    QTest::newRow("= invalid QDate is empty") << Filter().equal(field, QDate()) << QList<qint64>{1};
    // As text, "31/12/1989" is above both "01/01/1990" and "10/05/2024" and nothing would match.
    // As dates, rows 3 and 4 are later.
    QTest::newRow("compares as dates, not as day-first text")
        << Filter().greater(field, QStringLiteral("31/12/1989")) << QList<qint64>{3, 4};
    QTest::newRow("isNull") << Filter().isNull(field) << QList<qint64>{1};
    QTest::newRow("notNull") << Filter().notNull(field) << QList<qint64>{2, 3, 4};
    QTest::newRow("joined by and")
        << Filter().less(field, cutoff).notNull(field) << QList<qint64>{2};
    // The upper bound alone would give 1, 2 and 3. A real date as lower bound on the same field
    // puts the empty date below the range.
    QTest::newRow("a range leaves the empty field out")
        << Filter().greaterOrEqual(field, QDate(1989, 12, 31)).lessOrEqual(field, cutoff)
        << QList<qint64>{2, 3};
    // The result must not depend on which end is added first. Both ends are open here, so rows 2
    // and 4, which lie on them, drop out.
    QTest::newRow("the upper end written first")
        << Filter().less(field, QDate(2024, 5, 10)).greater(field, QDate(1989, 12, 31))
        << QList<qint64>{3};
    // The empty date is equal to "no date", so this lower end excludes nothing and row 1 stays.
    QTest::newRow("a range from no date keeps the empty field")
        << Filter().greaterOrEqual(field, QVariant()).lessOrEqual(field, cutoff)
        << QList<qint64>{1, 2, 3};
    // Strictly above no date means any real date, rows 2 to 4; only row 2 of these is before the
    // cutoff.
    QTest::newRow("above no date, below a date")
        << Filter().greater(field, QVariant()).less(field, cutoff) << QList<qint64>{2};
    // Only a lower bound on the same field may exclude its empty value. The inserted rows set no
    // DataVencimento, so this case also rests on the date Builders gives by default.
    QTest::newRow("another field's bound keeps the empty field")
        << Filter().greaterOrEqual(QStringLiteral("DataVencimento"), QDate(2000, 1, 1))
               .lessOrEqual(field, cutoff)
        << QList<qint64>{1, 2, 3};
}

void TestFilter::emptyDateIsLowest() {
    QFETCH(Filter, filter);
    QFETCH(QList<qint64>, expected);
    Builders make(m_db->db());
    // The insertion order gives the keys 1 to 4 that the data function names; a new row belongs at
    // the end.
    make.receivable({{QStringLiteral("DataPagamento"), QVariant()}});
    make.receivable({{QStringLiteral("DataPagamento"), QDate(1989, 12, 31)}});
    make.receivable({{QStringLiteral("DataPagamento"), QDate(1990, 1, 1)}});
    make.receivable({{QStringLiteral("DataPagamento"), QDate(2024, 5, 10)}});

    QCOMPARE(matching(QStringLiteral("tbreceber"), filter), expected);
}

void TestFilter::texts_data() {
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QList<qint64>>("expected");

    // Rows 1..7: the hostile name, "O'Brien", "ÁLVARO SOUZA", "álvaro lima", "ALVARO",
    // "Beatriz", an empty name.
    const QString nome = QStringLiteral("Nome");
    QTest::newRow("hostile value equals only itself")
        << Filter().equal(nome, Hostile) << QList<qint64>{1};
    // Row 2, "O'Brien", has no % after the n. As a wildcard the % would let it in.
    QTest::newRow("hostile value as prefix")
        << Filter().startsWith(nome, QStringLiteral("O'Brien%")) << QList<qint64>{1};
    QTest::newRow("quote in prefix")
        << Filter().startsWith(nome, QStringLiteral("O'B")) << QList<qint64>{1, 2};
    QTest::newRow("% is no wildcard")
        << Filter().startsWith(nome, QStringLiteral("%")) << QList<qint64>{};
    // As a LIKE wildcard the underscore would stand for the first letter and find ALVARO.
    QTest::newRow("_ is no wildcard")
        << Filter().startsWith(nome, QStringLiteral("_LVARO")) << QList<qint64>{};
    QTest::newRow("'text*' is a prefix")
        << Filter().matches(nome, QStringLiteral("ÁL*")) << QList<qint64>{3};
    // Without the star "ALV" has to be the whole name, so ALVARO is not found.
    QTest::newRow("text without * is equality")
        << Filter().matches(nome, QStringLiteral("ALV")) << QList<qint64>{};
    QTest::newRow("'*' alone matches every row")
        << Filter().matches(nome, QStringLiteral("*")) << QList<qint64>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("prefix is case-sensitive by default")
        << Filter().startsWith(nome, QStringLiteral("álv")) << QList<qint64>{4};
    // Folding turns Á into á but keeps the accent, so ALVARO in row 5 stays out.
    QTest::newRow("case-insensitive prefix folds accented capitals")
        << Filter().matches(nome, QStringLiteral("álv*"), Qt::CaseInsensitive)
        << QList<qint64>{3, 4};
    QTest::newRow("case-insensitive equality")
        << Filter().equal(nome, QStringLiteral("beatriz"), Qt::CaseInsensitive) << QList<qint64>{6};
    QTest::newRow("whole value is a prefix of itself")
        << Filter().startsWith(nome, QStringLiteral("Beatriz")) << QList<qint64>{6};
    // Á and á lie beyond ASCII and sort after B, which leaves ALVARO and the empty name.
    QTest::newRow("empty text compares lowest")
        << Filter().less(nome, QStringLiteral("B")) << QList<qint64>{5, 7};
    QTest::newRow("<> keeps the empty name")
        << Filter().notEqual(nome, QStringLiteral("Beatriz")) << QList<qint64>{1, 2, 3, 4, 5, 7};
    QTest::newRow("field name in another case")
        << Filter().equal(QStringLiteral("NOME"), QStringLiteral("Beatriz")) << QList<qint64>{6};
    QTest::newRow("= empty text is empty") << Filter().equal(nome, QString()) << QList<qint64>{7};
    QTest::newRow("contains is case-sensitive by default")
        << Filter().contains(nome, QStringLiteral("VARO")) << QList<qint64>{3, 5};
    QTest::newRow("contains, case ignored, folds accented capitals")
        << Filter().contains(nome, QStringLiteral("ÁlVaRo"), Qt::CaseInsensitive)
        << QList<qint64>{3, 4};
    QTest::newRow("contains, case ignored, ASCII text")
        << Filter().contains(nome, QStringLiteral("varo"), Qt::CaseInsensitive)
        << QList<qint64>{3, 4, 5};
    QTest::newRow("contains: hostile value is only itself")
        << Filter().contains(nome, QStringLiteral("%_\\ OR"), Qt::CaseInsensitive)
        << QList<qint64>{1};
    // As a wildcard, % would stand for the quote in "O'Brien" and match rows 1 and 2.
    QTest::newRow("contains: % is no wildcard")
        << Filter().contains(nome, QStringLiteral("O%B")) << QList<qint64>{};
    QTest::newRow("contains: empty text matches every row")
        << Filter().contains(nome, QString(), Qt::CaseInsensitive)
        << QList<qint64>{1, 2, 3, 4, 5, 6, 7};
}

void TestFilter::texts() {
    QFETCH(Filter, filter);
    QFETCH(QList<qint64>, expected);
    Builders make(m_db->db());
    // The position in this list is the key: Hostile becomes 1 and the empty name 7.
    for (const QString& name : {Hostile, QStringLiteral("O'Brien"), QStringLiteral("ÁLVARO SOUZA"),
                                QStringLiteral("álvaro lima"), QStringLiteral("ALVARO"),
                                QStringLiteral("Beatriz"), QString()})
        make.customer({{QStringLiteral("Nome"), name}});

    QCOMPARE(matching(QStringLiteral("tbCliente"), filter), expected);
}

void TestFilter::numbersCompareAsNumbers() {
    Builders make(m_db->db());
    for (int code : {9, 10, 100})
        make.customer({{QStringLiteral("Codigo"), code}});
    // As text "9" > "10"; as numbers it is not.
    QCOMPARE(matching(QStringLiteral("tbCliente"),
                      Filter().greater(QStringLiteral("Codigo"), QStringLiteral("9"))),
             (QList<qint64>{2, 3}));
}

void TestFilter::longerValueIsNotCutToWidth() {
    Builders make(m_db->db());
    // Nome is 50 characters wide. If the 51-character value were cut to that width it would equal
    // the stored one; the second comparison shows that the full-width value itself is found.
    const QString stored(50, QLatin1Char('A'));
    make.customer({{QStringLiteral("Nome"), stored}});
    QCOMPARE(matching(QStringLiteral("tbCliente"),
                      Filter().equal(QStringLiteral("Nome"), QString(stored + QLatin1Char('B')))),
             QList<qint64>{});
    QCOMPARE(matching(QStringLiteral("tbCliente"), Filter().equal(QStringLiteral("Nome"), stored)),
             QList<qint64>{1});
}

void TestFilter::searchTextsAreOrdinaryTexts_data() {
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QList<qint64>>("expected");

    // Rows 1..4: "Beatriz", "BEATRIZ", "Bea", 50 X. A NUL is a character like any other, and a text
    // longer than the field (a 1 MB paste) matches nothing and is no error.
    const QString nome = QStringLiteral("Nome");
    // Cut at the NUL this would read "Bea", which finds rows 1 and 3 as a prefix and row 3 as a
    // value.
    const QString withNul = QStringLiteral("Bea") + QChar(0) + QStringLiteral("triz");
    const QString huge = QStringLiteral("Beatriz") + QString(1 << 20, QLatin1Char('z'));
    // Seven letters and 44 blanks make 51 characters, one above the width. Trimming the blanks
    // would wrongly turn it back into "Beatriz".
    const QString justTooLong = QStringLiteral("Beatriz") + QString(50 - 7 + 1, QLatin1Char(' '));
    for (const auto cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        const char* kind = cs == Qt::CaseSensitive ? "" : ", case ignored";
        QTest::addRow("NUL in a prefix%s", kind)
            << Filter().startsWith(nome, withNul, cs) << QList<qint64>{};
        QTest::addRow("NUL in a value%s", kind)
            << Filter().equal(nome, withNul, cs) << QList<qint64>{};
        QTest::addRow("NUL at the end%s", kind)
            << Filter().startsWith(nome, QStringLiteral("Bea") + QChar(0), cs) << QList<qint64>{};
        QTest::addRow("1 MB prefix%s", kind)
            << Filter().startsWith(nome, huge, cs) << QList<qint64>{};
        QTest::addRow("1 MB value%s", kind) << Filter().equal(nome, huge, cs) << QList<qint64>{};
        QTest::addRow("one more than the width%s", kind)
            << Filter().startsWith(nome, justTooLong, cs) << QList<qint64>{};
        QTest::addRow("NUL in a contained text%s", kind)
            << Filter().contains(nome, QStringLiteral("triz") + QChar(0), cs) << QList<qint64>{};
        QTest::addRow("1 MB contained text%s", kind)
            << Filter().contains(nome, huge, cs) << QList<qint64>{};
    }
    // A prefix cut at its first NUL would be empty and match every row.
    QTest::newRow("NUL as the whole prefix")
        << Filter().startsWith(nome, QString(QChar(0))) << QList<qint64>{};
    QTest::newRow("a short prefix still matches")
        << Filter().startsWith(nome, QStringLiteral("Bea")) << QList<qint64>{1, 3};
    // The length limit includes the width itself: 50 x match the 50 X of row 4.
    QTest::newRow("a text as long as the field still matches")
        << Filter().contains(nome, QString(50, QLatin1Char('x')), Qt::CaseInsensitive)
        << QList<qint64>{4};
}

void TestFilter::searchTextsAreOrdinaryTexts() {
    QFETCH(Filter, filter);
    QFETCH(QList<qint64>, expected);
    Builders make(m_db->db());
    for (const QString& name : {QStringLiteral("Beatriz"), QStringLiteral("BEATRIZ"),
                                QStringLiteral("Bea"), QString(50, QLatin1Char('X'))})
        make.customer({{QStringLiteral("Nome"), name}});

    QCOMPARE(matching(QStringLiteral("tbCliente"), filter), expected);
}

void TestFilter::placeholdersAreAsciiAndPrefixed() {
    const TableDef* def = m_db->db().schema().table(QStringLiteral("cadastro"));
    // These field names contain ç and a blank, which would show up in a placeholder that simply
    // copied the name. The condition is compiled but never run.
    const SqlCondition where = Filter()
                                   .equal(QStringLiteral("Nendereço"), QStringLiteral("Rua ção"))
                                   .startsWith(QStringLiteral("Dia mes"), QStringLiteral("1"))
                                   .compile(*def, QStringLiteral("x"));
    QVERIFY(!where.params.isEmpty());
    for (const auto& [name, value] : where.params) {
        QVERIFY2(name.startsWith(QLatin1String(":x")), qPrintable(name));
        for (QChar c : name)
            QVERIFY2(c.unicode() < 0x80, qPrintable(name));
        QVERIFY2(where.sql.contains(name), qPrintable(where.sql));
    }
    // Values may reach the statement only through the parameters, never as part of its text.
    QVERIFY(!where.sql.contains(QStringLiteral("Rua ção")));
}

void TestFilter::errors_data() {
    QTest::addColumn<Filter>("filter");
    QTest::newRow("unknown field") << Filter().equal(QStringLiteral("Nada"), 1);
    QTest::newRow("text for a number")
        << Filter().equal(QStringLiteral("Codigo"), QStringLiteral("abc"));
    // Has the form of a date, but February has no 31st day.
    QTest::newRow("not a date") << Filter().less(QStringLiteral("Data"),
                                                 QStringLiteral("31/02/2024"));
    QTest::newRow("prefix on a date")
        << Filter().startsWith(QStringLiteral("Data"), QStringLiteral("01"));
}

void TestFilter::errors() {
    QFETCH(Filter, filter);
    const TableDef* def = m_db->db().schema().table(QStringLiteral("tbCliente"));
    // Building these filters in the data function raises nothing. The error comes from compile,
    // where the table's field types are known.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, filter.compile(*def));
}

QTEST_GUILESS_MAIN(TestFilter)
#include "tst_filter.moc"
