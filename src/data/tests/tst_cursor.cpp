/*
 * Exercises Cursor against a real database: ordering, movement, searches, ranges, filters,
 * editing, events, master-detail links, calculated fields and display text. Each test fills a
 * fresh TestDatabase with a few rows, opens cursors on it and compares the keys they visit with a
 * list worked out by hand. Slots ending in _data supply the rows for the slot of the same name.
 * Where a write must have reached the database, the check goes through a second cursor, because
 * the first could answer from its own buffer. Expected keys depend on the order in which rows were
 * created.
 */
#include <QDate>
#include <QSignalSpy>
#include <QTest>
#include <QTime>

#include "data/cursor.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "data/filter.h"
#include "support/builders.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

// Table and field names shared by the tests. They are spelled as in the schema, though some tests
// use another case on purpose to show that lookup ignores it.
const QString Cliente = QStringLiteral("tbCliente");
const QString Chave = QStringLiteral("Chave");
const QString Nome = QStringLiteral("Nome");
const QString Codigo = QStringLiteral("Codigo");

// The keys of the view in its order.
QList<qint64> walk(Cursor& cursor, const QString& key = Chave) {
    // Moves the cursor, leaving it at eof. next() on the last row sets eof without changing the
    // record, so each row is read once; an empty view gives an empty list.
    QList<qint64> keys;
    for (cursor.first(); !cursor.eof(); cursor.next())
        keys << cursor.value(key).toLongLong();
    return keys;
}

// Puts the cursor in the order named by text: an index name, or a field list when it has ';'.
void order(Cursor& cursor, const QString& text) {
    // An empty text goes to setIndexName() and means key order. A single field name without ';'
    // would be taken for an index name, so tests that want one call setIndexFields() themselves.
    if (text.contains(QLatin1Char(';')))
        cursor.setIndexFields(text);
    else
        cursor.setIndexName(text);
}

} // namespace

// Private helpers come before the slots so that Qt Test does not run them as tests. The slot
// order() hides the free function of that name inside the class, which is why callers write
// ::order().
class TestCursor : public QObject {
    Q_OBJECT

private:
    // Usable only between init() and cleanup(), while m_db holds a database.
    Database& db() { return m_db->db(); }
    // Adds a customer through the builders rather than through Cursor, so that preparing rows does
    // not depend on the class under test. A default date leaves the field empty.
    qint64 customer(int code, const QString& name, const QVariant& date = QVariant(),
                    const QString& city = QStringLiteral("SÃO PAULO")) {
        return Builders(db()).customer({{Codigo, code},
                                        {Nome, name},
                                        {QStringLiteral("Data"), date},
                                        {QStringLiteral("Cidade"), city}});
    }
    // Keys 1..5; byCodigo 5,2,3,1,4; byNome 2,4,5,3,1; byData (empty first) 3,4,5,2,1.
    void fiveCustomers() {
        // The rows are chosen to clash: the name ANA occurs three times, two of those share a
        // date, and one customer has no date. Changing a value or the order of the calls changes
        // the expected lists of many tests.
        customer(30, QStringLiteral("CARLOS"), QDate(2024, 3, 1));
        customer(10, QStringLiteral("ANA"), QDate(2024, 1, 15));
        customer(20, QStringLiteral("BRUNO"));
        customer(40, QStringLiteral("ANA"), QDate(2023, 12, 31));
        customer(5, QStringLiteral("ANA"), QDate(2023, 12, 31));
    }
    // Keys 1..4; byNome (dictionary order, exact text breaking ties) 4, 3, 1, 2.
    void accentedCustomers() {
        // Capitals, small letters and accents are mixed so that case folding, accent handling and
        // exact comparison each give a different answer. The codes equal the keys.
        customer(1, QStringLiteral("ÁLVARO SOUZA"), QVariant(), QStringLiteral("SÃO PAULO"));
        customer(2, QStringLiteral("BEATRIZ"), QVariant(), QStringLiteral("CAMPINAS"));
        customer(3, QStringLiteral("álvaro lima"), QVariant(), QStringLiteral("CAMPINAS"));
        customer(4, QStringLiteral("ALVARO"), QVariant(), QStringLiteral("SÃO PAULO"));
    }
    QString storedName(qint64 key) {
        // A new cursor sees what is in the database, not the pending values of the cursor under
        // test. It stays in key order, so findKey() takes the key itself. A missing row gives an
        // empty string, the same as an empty name.
        Cursor reader(db());
        reader.open(Cliente);
        return reader.findKey({key}) ? reader.value(Nome).toString() : QString();
    }

    // Replaced for each test and each data row, so keys start again from 1. Cursors are locals of
    // the test function and are gone before cleanup() drops the database they refer to.
    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    void order_data();
    void order();
    void unknownNamesAreErrors();
    void movingAtTheEnds();
    void moveBy();
    void emptyTable();
    void independentCursors();
    void refreshWhenCurrentRowIsGone();
    void bookmarks();
    void findKey_data();
    void findKey();
    void findNearest_data();
    void findNearest();
    void locate_data();
    void locate();
    void namesInDictionaryOrder();
    void range_data();
    void range();
    void recordCountWithFilterAndRange();
    void insertPostsInSortedPlace();
    void editMovesRowAndCancelRestores();
    void textsCutToWidth();
    void removeMovesOn();
    void editOnEmptyTableInserts();
    void pendingEditIsPosted_data();
    void pendingEditIsPosted();
    void refusedImplicitPostKeepsPosition();
    void editingRules();
    void failedWriteKeepsTheEdit();
    void beforeHandlerAborts_data();
    void beforeHandlerAborts();
    void afterEvents();
    void masterDetail();
    void masterDetailEmptyMasterAndRefresh();
    void calculatedFields();
    void displayText_data();
    void displayText();
    void protectedTable();
    void recordSource();
};

void TestCursor::order_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<qint64>>("expected");
    // An empty order name stands for the table's key order, here the order of creation.
    QTest::newRow("key order") << QString() << QList<qint64>{1, 2, 3, 4, 5};
    // The codes 5, 10, 20, 30, 40 belong to keys 5, 2, 3, 1, 4.
    QTest::newRow("index by name") << QStringLiteral("byCodigo") << QList<qint64>{5, 2, 3, 1, 4};
    QTest::newRow("index name in other case")
        << QStringLiteral("BYCODIGO") << QList<qint64>{5, 2, 3, 1, 4};
    // The three ANA rows tie and come out by key as 2, 4, 5, followed by BRUNO (3) and CARLOS (1).
    QTest::newRow("duplicates in row order")
        << QStringLiteral("byNome") << QList<qint64>{2, 4, 5, 3, 1};
    QTest::newRow("empty date first") << QStringLiteral("ByData") << QList<qint64>{3, 4, 5, 2, 1};
    // The date now splits the ANA rows: 4 and 5 share 2023-12-31 and come before 2, dated
    // 2024-01-15.
    QTest::newRow("field list") << QStringLiteral("Nome;Data") << QList<qint64>{4, 5, 2, 3, 1};
    // Case and the blanks around each field name are ignored.
    QTest::newRow("field list, loose spelling")
        << QStringLiteral(" nome ; DATA ") << QList<qint64>{4, 5, 2, 3, 1};
}

void TestCursor::order() {
    // This local also hides the helper, so the calls below need the :: prefix.
    QFETCH(QString, order);
    QFETCH(QList<qint64>, expected);
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    ::order(cursor, order);
    QCOMPARE(walk(cursor), expected);

    // The order chosen before opening is kept by open().
    Cursor early(db());
    ::order(early, order);
    // The table name is matched without regard to case, as index and field names are.
    early.open(QStringLiteral("TBCLIENTE"));
    QCOMPARE(walk(early), expected);
}

void TestCursor::unknownNamesAreErrors() {
    fiveCustomers();
    Cursor cursor(db());
    // A failed open() must leave the cursor closed, and reading a field of a closed cursor is an
    // error too, not an empty value.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.open(QStringLiteral("tbNada")));
    QVERIFY(!cursor.isOpen());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.value(Nome));
    cursor.open(Cliente);
    // Each of these calls must check its names before touching the view; the walk at the end would
    // show a half-applied order or filter.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.setIndexName(QStringLiteral("byNada")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.setIndexFields(QStringLiteral("Nome;Nada")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.value(QStringLiteral("Nada")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.displayText(QStringLiteral("Nada")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.fieldDef(QStringLiteral("Nada")));
    // The filter is built without complaint; its field is checked when the cursor receives it.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             cursor.setFilter(Filter().equal(QStringLiteral("Nada"), 1)));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.locate(QStringLiteral("Nada"), 1));
    // A failed change leaves the cursor as it was.
    QCOMPARE(cursor.indexName(), QString());
    QCOMPARE(walk(cursor), (QList<qint64>{1, 2, 3, 4, 5}));
}

// Pins down when bof() and eof() change. Arriving at the last row with next() does not set eof;
// only a further next() does, while last() and first() set their flag at once.
void TestCursor::movingAtTheEnds() {
    customer(1, QStringLiteral("A"));
    customer(2, QStringLiteral("B"));
    customer(3, QStringLiteral("C"));
    Cursor cursor(db());
    cursor.open(Cliente);

    // One move and the state expected after it. The steps run in sequence on one cursor, so each
    // starts from the result of the one before.
    struct Step {
        void (Cursor::*move)();
        int recNo;
        bool bof;
        bool eof;
    };
    // A newly opened cursor stands on record 1 with bof already set, as after first().
    QCOMPARE(cursor.recNo(), 1);
    QVERIFY(cursor.bof());
    QVERIFY(!cursor.eof());
    // The third next() stays on record 3 and raises eof. The prior() after it goes to record 2,
    // not 3, so eof is a flag on the last row and not a position behind it.
    const QList<Step> steps{
        {&Cursor::next, 2, false, false},  {&Cursor::next, 3, false, false},
        {&Cursor::next, 3, false, true},   {&Cursor::prior, 2, false, false},
        {&Cursor::prior, 1, false, false}, {&Cursor::prior, 1, true, false},
        {&Cursor::last, 3, false, true},   {&Cursor::first, 1, true, false},
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        (cursor.*steps.at(i).move)();
        // The step index is the failure message, since each step fails on the same source line.
        QVERIFY2(cursor.recNo() == steps.at(i).recNo, qPrintable(QString::number(i)));
        QVERIFY2(cursor.bof() == steps.at(i).bof, qPrintable(QString::number(i)));
        QVERIFY2(cursor.eof() == steps.at(i).eof, qPrintable(QString::number(i)));
        // The customers were created with codes 1, 2, 3, so in key order the code equals the
        // record number and proves that the data moved with it.
        QCOMPARE(cursor.value(Codigo).toInt(), steps.at(i).recNo);
    }
    QVERIFY(cursor.setRecNo(2));
    QCOMPARE(cursor.value(Codigo).toInt(), 2);
    // A record number past the end is refused and the current row stays, instead of being clamped
    // to the last one.
    QVERIFY(!cursor.setRecNo(4));
    QCOMPARE(cursor.recNo(), 2);
}

// The return value is the signed number of rows really moved, not the number asked for.
void TestCursor::moveBy() {
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    QCOMPARE(cursor.moveBy(2), 2);
    QCOMPARE(cursor.recNo(), 3);
    // From record 3 of 5 only two rows remain, so a request for 10 returns 2 and sets eof.
    QCOMPARE(cursor.moveBy(10), 2);
    QCOMPARE(cursor.recNo(), 5);
    QVERIFY(cursor.eof());
    // From record 5 back to record 1 is -4, and running into the start sets bof.
    QCOMPARE(cursor.moveBy(-10), -4);
    QCOMPARE(cursor.recNo(), 1);
    QVERIFY(cursor.bof());
}

// On an empty view bof and eof are both true, the record number is 0 and moves do nothing. Reads
// give typed empty values and searches report a miss, but remove() is an error because there is no
// row to delete.
void TestCursor::emptyTable() {
    Cursor cursor(db());
    cursor.open(Cliente);
    QVERIFY(cursor.isEmpty());
    QVERIFY(cursor.bof());
    QVERIFY(cursor.eof());
    QCOMPARE(cursor.recNo(), 0);
    QCOMPARE(cursor.recordCount(), 0);
    cursor.next();
    cursor.prior();
    cursor.last();
    QVERIFY(cursor.bof() && cursor.eof());
    QVERIFY(cursor.isNull(Nome));
    // The empty value still carries the field's type, so callers can look at typeId() without
    // testing for an empty view first.
    QCOMPARE(cursor.value(QStringLiteral("Data")).typeId(), QMetaType::QDate);
    QCOMPARE(cursor.displayText(Codigo), QString());
    // With no row to name, the bookmark comes back unset.
    QVERIFY(!cursor.bookmark().set);
    cursor.setIndexName(QStringLiteral("byCodigo"));
    QVERIFY(!cursor.findKey({1}));
    QVERIFY(!cursor.findNearest({1}));
    QVERIFY(!cursor.locate(Nome, QStringLiteral("A")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.remove());
}

// Order, position and filter belong to one cursor and must not show in another on the same table.
// Each also keeps the view it last read until it is refreshed.
void TestCursor::independentCursors() {
    customer(1, QStringLiteral("CARLOS"));
    customer(2, QStringLiteral("ANA"));
    customer(3, QStringLiteral("BRUNO"));
    Cursor a(db());
    Cursor b(db());
    a.open(Cliente);
    b.open(Cliente);
    // By name the last row of a is CARLOS, while b, in key order, has ANA on its second row.
    a.setIndexName(QStringLiteral("byNome"));
    a.last();
    b.next();
    QCOMPARE(a.value(Nome).toString(), QStringLiteral("CARLOS"));
    QCOMPARE(b.value(Nome).toString(), QStringLiteral("ANA"));
    a.setFilter(Filter().equal(Nome, QStringLiteral("CARLOS")));
    QCOMPARE(a.recordCount(), 1);
    QCOMPARE(b.recordCount(), 3);
    a.clearFilter();
    // Puts a on CARLOS again, record 3 of 3, as the starting point for the refresh below.
    a.last();

    QVERIFY(b.insert());
    b.setValue(Nome, QStringLiteral("AAA"));
    QVERIFY(b.post());
    QCOMPARE(b.recordCount(), 4);
    // The row posted by b is not in a's view yet; it appears only with a's own refresh().
    QCOMPARE(a.recordCount(), 3);
    // The row id is compared because the record number does change: AAA sorts first and pushes
    // CARLOS from record 3 to 4.
    const qint64 before = a.rowId();
    a.refresh();
    QCOMPARE(a.recordCount(), 4);
    QCOMPARE(a.rowId(), before);
    a.first();
    QCOMPARE(a.value(Nome).toString(), QStringLiteral("AAA"));
}

void TestCursor::refreshWhenCurrentRowIsGone() {
    fiveCustomers();
    Cursor a(db());
    Cursor b(db());
    a.open(Cliente);
    b.open(Cliente);
    // Record 2 is key 2 in key order, the row that the other cursor is about to delete.
    a.setRecNo(2);
    QVERIFY(b.locate(Chave, 2));
    QVERIFY(b.remove());
    a.refresh();
    QCOMPARE(a.recordCount(), 4);
    // When its row is gone, a refreshed cursor keeps the record number and so lands on the row
    // that followed, key 3.
    QCOMPARE(a.recNo(), 2);
    QCOMPARE(a.value(Chave).toLongLong(), 3);
}

void TestCursor::bookmarks() {
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    // A default-constructed bookmark names no row and must not be taken for one.
    QVERIFY(!cursor.bookmarkValid(Cursor::Bookmark()));
    cursor.setRecNo(2);
    const Cursor::Bookmark mark = cursor.bookmark();
    QVERIFY(cursor.bookmarkValid(mark));
    cursor.last();
    QVERIFY(cursor.gotoBookmark(mark));
    QCOMPARE(cursor.value(Chave).toLongLong(), 2);
    // last() had set eof; a successful jump clears it, or a loop started from the bookmark would
    // end at once.
    QVERIFY(!cursor.eof());

    // A bookmark names the row, not the position.
    cursor.setIndexName(QStringLiteral("byCodigo"));
    // Moves away before jumping, because key 2 is record 2 both in key order and by code (5, 2, 3,
    // 1, 4); without this step the jump could do nothing and still pass.
    cursor.first();
    QVERIFY(cursor.gotoBookmark(mark));
    QCOMPARE(cursor.value(Chave).toLongLong(), 2);
    QCOMPARE(cursor.recNo(), 2);

    Cursor other(db());
    other.open(Cliente);
    QVERIFY(other.locate(Chave, 2));
    QVERIFY(other.remove());
    // The bookmark is tested after a refresh, when this cursor's view no longer holds the row that
    // the other one deleted.
    cursor.refresh();
    cursor.first();
    QVERIFY(!cursor.bookmarkValid(mark));
    QVERIFY(!cursor.gotoBookmark(mark));
    // A failed jump leaves the cursor on the row where first() had put it.
    QCOMPARE(cursor.recNo(), 1);
}

// Each search starts on the first row of its order. On a miss the expected key is therefore that
// first row, for example 5 by code.
void TestCursor::findKey_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QVariantList>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("expected"); // the row after the search

    QTest::newRow("hit") << QStringLiteral("byCodigo") << QVariantList{20} << true << qint64(3);
    // No code is 25; unlike findNearest(), the search does not settle for the next higher one, 30.
    QTest::newRow("miss stays") << QStringLiteral("byCodigo") << QVariantList{25} << false
                                << qint64(5);
    // The value is converted to the field's type before comparing, so the text "20" finds the
    // number 20.
    QTest::newRow("number given as text")
        << QStringLiteral("byCodigo") << QVariantList{QStringLiteral("20")} << true << qint64(3);
    QTest::newRow("first of equal keys")
        << QStringLiteral("byNome") << QVariantList{QStringLiteral("ANA")} << true << qint64(2);
    // Key 2 is also the first row by name, so the false flag, not the key, shows that "ana" was
    // not accepted for "ANA".
    QTest::newRow("exact case") << QStringLiteral("byNome") << QVariantList{QStringLiteral("ana")}
                                << false << qint64(2);
    // The search starts on key 4, which has the same name but another date, so both fields must
    // take part.
    QTest::newRow("two fields") << QStringLiteral("Nome;Data")
                                << QVariantList{QStringLiteral("ANA"), QDate(2024, 1, 15)} << true
                                << qint64(2);
    // A key may give fewer values than the order has fields; the missing ones are not compared.
    QTest::newRow("leading field of two")
        << QStringLiteral("Nome;Data") << QVariantList{QStringLiteral("BRUNO")} << true
        << qint64(3);
    // An empty QVariant is a real key value and matches the customer without a date.
    QTest::newRow("empty date") << QStringLiteral("byData") << QVariantList{QVariant()} << true
                                << qint64(3);
    QTest::newRow("key order") << QString() << QVariantList{4} << true << qint64(4);
}

void TestCursor::findKey() {
    QFETCH(QString, order);
    QFETCH(QVariantList, key);
    QFETCH(bool, found);
    QFETCH(qint64, expected);
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    ::order(cursor, order);
    cursor.first();
    QCOMPARE(cursor.findKey(key), found);
    QCOMPARE(cursor.value(Chave).toLongLong(), expected);
    // Three values are more than any order used here has fields, which is an error and not a miss.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.findKey({1, 2, 3}));
}

// findNearest() looks for the first row at or after the key. It returns false only when there is
// none, and then leaves the cursor on the last row with eof set.
void TestCursor::findNearest_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QVariantList>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("eof");

    QTest::newRow("between names") << QStringLiteral("byNome") << QVariantList{QStringLiteral("B")}
                                   << true << qint64(3) << false;
    QTest::newRow("exact name") << QStringLiteral("byNome") << QVariantList{QStringLiteral("ANA")}
                                << true << qint64(2) << false;
    QTest::newRow("after every name: last row")
        << QStringLiteral("byNome") << QVariantList{QStringLiteral("Z")} << false << qint64(1)
        << true;
    // No code is 15; the next one up is 20, on key 3.
    QTest::newRow("number") << QStringLiteral("byCodigo") << QVariantList{15} << true << qint64(3)
                            << false;
    QTest::newRow("date") << QStringLiteral("byData") << QVariantList{QDate(2024, 1, 1)} << true
                          << qint64(2) << false;
    // The empty date sorts below 2000-01-01, so the first row at or after that day is key 4, dated
    // 2023-12-31.
    QTest::newRow("empty date is before any date")
        << QStringLiteral("byData") << QVariantList{QDate(2000, 1, 1)} << true << qint64(4)
        << false;
    QTest::newRow("empty key is the first row")
        << QStringLiteral("byData") << QVariantList{QVariant()} << true << qint64(3) << false;
    // Keys 4 and 5 are also ANA but dated 2023-12-31, before the date asked for, so the answer is
    // key 2 with 2024-01-15.
    QTest::newRow("second field decides")
        << QStringLiteral("Nome;Data") << QVariantList{QStringLiteral("ANA"), QDate(2024, 1, 1)}
        << true << qint64(2) << false;
    // No ANA row is as late as 2025, so the search runs on to BRUNO, although his own date is
    // empty. Fields are compared from left to right, not each for itself.
    QTest::newRow("past the second field moves to the next first field")
        << QStringLiteral("Nome;Data") << QVariantList{QStringLiteral("ANA"), QDate(2025, 1, 1)}
        << true << qint64(3) << false;
    // Key 4 is the first ANA row in this order, where the date breaks the tie; by name alone it
    // would be key 2.
    QTest::newRow("leading field only")
        << QStringLiteral("Nome;Data") << QVariantList{QStringLiteral("ANA")} << true << qint64(4)
        << false;
}

void TestCursor::findNearest() {
    QFETCH(QString, order);
    QFETCH(QVariantList, key);
    QFETCH(bool, found);
    QFETCH(qint64, expected);
    QFETCH(bool, eof);
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    ::order(cursor, order);
    // Starts in the middle so that some answers lie behind the current row: by name, record 3 is
    // key 5 and ANA begins at record 1.
    cursor.setRecNo(3);
    QCOMPARE(cursor.findNearest(key), found);
    QCOMPARE(cursor.value(Chave).toLongLong(), expected);
    QCOMPARE(cursor.eof(), eof);
}

// locate() compares fields of the caller's choice, whatever the order, and takes the first match
// in the current order. On a miss the expected key is the starting row: 1 in key order, 4 by name.
void TestCursor::locate_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("expected");

    const QString cidade = QStringLiteral("Cidade");
    // Ignoring case, "álv" fits both ÁLVARO SOUZA and álvaro lima; key 1 comes first.
    QTest::newRow("accented capitals found by lower-case prefix")
        << QString() << Nome << QVariant(QStringLiteral("álv")) << true << true << true
        << qint64(1);
    // With case respected, only álvaro lima begins with "álv".
    QTest::newRow("case-sensitive prefix") << QString() << Nome << QVariant(QStringLiteral("álv"))
                                           << true << false << true << qint64(3);
    QTest::newRow("not partial: whole value")
        << QString() << Nome << QVariant(QStringLiteral("ALV")) << false << false << false
        << qint64(1);
    // Of the names here only ALVARO equals "alvaro" when case is set aside, as the accented ones
    // are longer and spelled differently.
    QTest::newRow("case-insensitive whole value")
        << QString() << Nome << QVariant(QStringLiteral("alvaro")) << false << true << true
        << qint64(4);
    // Folding changes case but not accents. Were Á treated as A, this prefix would match ÁLVARO
    // SOUZA and the result would be true.
    QTest::newRow("folding keeps accents apart")
        << QString() << Nome << QVariant(QStringLiteral("alvaro s")) << true << true << false
        << qint64(1);
    QTest::newRow("first in key order")
        << QString() << cidade << QVariant(QStringLiteral("SÃO PAULO")) << false << false << true
        << qint64(1);
    // Both keys 1 and 4 have this city; by name ALVARO (4) stands before ÁLVARO SOUZA (1).
    QTest::newRow("first in index order")
        << QStringLiteral("byNome") << cidade << QVariant(QStringLiteral("SÃO PAULO")) << false
        << false << true << qint64(4);
    // With several fields the values come as a list, in the same order as the names.
    QTest::newRow("two fields") << QString() << QStringLiteral("Nome;Cidade")
                                << QVariant(QVariantList{QStringLiteral("álvaro lima"),
                                                         QStringLiteral("CAMPINAS")})
                                << false << false << true << qint64(3);
    // Name and city both occur in the table but not in the same row, so the values must match
    // together.
    QTest::newRow("two fields, one wrong")
        << QString() << QStringLiteral("Nome;Cidade")
        << QVariant(QVariantList{QStringLiteral("álvaro lima"), QStringLiteral("SÃO PAULO")})
        << false << false << false << qint64(1);
    // A prefix makes no sense for a number; the whole value is compared even though partial is
    // set.
    QTest::newRow("number field ignores partial")
        << QString() << Codigo << QVariant(3) << true << false << true << qint64(3);
    QTest::newRow("miss leaves the row")
        << QStringLiteral("byNome") << Nome << QVariant(QStringLiteral("ZÉ")) << true << true
        << false << qint64(4);
    // If the text were cut at the NUL, "álv" would remain and find key 3; the whole text matches
    // nobody.
    QTest::newRow("NUL is a character, not an end")
        << QStringLiteral("byNome") << Nome << QVariant(QStringLiteral("álv") + QChar(0)) << true
        << true << false << qint64(4);
    // The text starts with a prefix that does occur, followed by 1 << 20 more letters. The search
    // must end in an ordinary miss and not in an error or a shortened comparison.
    QTest::newRow("1 MB text finds nothing")
        << QStringLiteral("byNome") << Nome
        << QVariant(QStringLiteral("álv") + QString(1 << 20, QLatin1Char('a'))) << true << true
        << false << qint64(4);
}

void TestCursor::locate() {
    QFETCH(QString, order);
    QFETCH(QString, fields);
    QFETCH(QVariant, value);
    QFETCH(bool, partial);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, found);
    QFETCH(qint64, expected);
    accentedCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    ::order(cursor, order);
    // Fixes the starting row, since a miss is checked by the cursor still standing on it.
    cursor.first();
    QCOMPARE(cursor.locate(fields, value, Cursor::LocateOptions{partial, caseInsensitive}), found);
    QCOMPARE(cursor.value(Chave).toLongLong(), expected);
}

// Sorting and nearest searches set case and accents aside and use the exact text only to break
// ties, whereas findKey() accepts only identical text.
void TestCursor::namesInDictionaryOrder() {
    accentedCustomers();
    customer(5, QStringLiteral("Ângela"));
    customer(6, QStringLiteral("ZÉLIA"));
    customer(7, QStringLiteral("ANGELA"));
    Cursor cursor(db());
    // The index is named before open(), so the first read of the view is already sorted.
    cursor.setIndexName(QStringLiteral("byNome"));
    cursor.open(Cliente);
    // Accents and case set aside; the exact text decides between "ANGELA" and "Ângela".
    QCOMPARE(walk(cursor), (QList<qint64>{4, 3, 1, 7, 5, 2, 6}));
    // No name is "ANGE"; the first one at or after it is ANGELA (7), not the accented Ângela (5).
    QVERIFY(cursor.findNearest({QStringLiteral("ANGE")}));
    QCOMPARE(cursor.value(Chave).toLongLong(), qint64(7));
    // All three spellings are equal once case and accents are set aside, so the exact text
    // decides: ANGELA sorts before "ÂNGELA" and is passed over, while Ângela sorts after it and is
    // the answer.
    QVERIFY(cursor.findNearest({QStringLiteral("ÂNGELA")}));
    QCOMPARE(cursor.value(Nome).toString(), QStringLiteral("Ângela"));
    // Equality stays exact: only the identical text is the key.
    QVERIFY(cursor.findKey({QStringLiteral("Ângela")}));
    QCOMPARE(cursor.value(Chave).toLongLong(), qint64(5));
    // The row ANGELA differs only in case, and that is enough for a miss.
    QVERIFY(!cursor.findKey({QStringLiteral("angela")}));
    // Range ends use the same tie-break: Ângela sorts after the exact text "ANGELA", so key 5
    // falls outside the upper end.
    cursor.setRange({QStringLiteral("ALVARO")}, {QStringLiteral("ANGELA")});
    QCOMPARE(walk(cursor), (QList<qint64>{4, 3, 1, 7}));
}

// An empty list leaves that end open, while a list holding an empty QVariant is a bound with an
// empty value. Both ends are inclusive.
void TestCursor::range_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QVariantList>("low");
    QTest::addColumn<QVariantList>("high");
    QTest::addColumn<QList<qint64>>("expected");

    QTest::newRow("both ends included") << QStringLiteral("byCodigo") << QVariantList{10}
                                        << QVariantList{30} << QList<qint64>{2, 3, 1};
    // The ends need not exist as keys; between 11 and 29 there is only code 20.
    QTest::newRow("between keys") << QStringLiteral("byCodigo") << QVariantList{11}
                                  << QVariantList{29} << QList<qint64>{3};
    QTest::newRow("open start") << QStringLiteral("byCodigo") << QVariantList{} << QVariantList{20}
                                << QList<qint64>{5, 2, 3};
    QTest::newRow("open end") << QStringLiteral("byCodigo") << QVariantList{20} << QVariantList{}
                              << QList<qint64>{3, 1, 4};
    QTest::newRow("equal ends") << QStringLiteral("byNome") << QVariantList{QStringLiteral("ANA")}
                                << QVariantList{QStringLiteral("ANA")} << QList<qint64>{2, 4, 5};
    // An end with only the leading field takes in each row with that name, whatever its date.
    QTest::newRow("leading field of two")
        << QStringLiteral("Nome;Data") << QVariantList{QStringLiteral("ANA")}
        << QVariantList{QStringLiteral("ANA")} << QList<qint64>{4, 5, 2};
    // The ends may have different lengths. The lower one cuts off the ANA rows of 2023-12-31 (4
    // and 5), while the upper one admits BRUNO despite his empty date.
    QTest::newRow("two fields against one")
        << QStringLiteral("Nome;Data") << QVariantList{QStringLiteral("ANA"), QDate(2024, 1, 1)}
        << QVariantList{QStringLiteral("BRUNO")} << QList<qint64>{2, 3};
    // The empty value sorts first, so the customer without a date (3) is inside.
    QTest::newRow("empty start keeps empty dates")
        << QStringLiteral("byData") << QVariantList{QVariant()} << QVariantList{QDate(2023, 12, 31)}
        << QList<qint64>{3, 4, 5};
    // A dated lower end leaves key 3 out. The upper end is given as text, day first, and is
    // converted to 2024-01-15, which includes key 2.
    QTest::newRow("dates") << QStringLiteral("byData") << QVariantList{QDate(2023, 12, 31)}
                           << QVariantList{QStringLiteral("15/01/2024")} << QList<qint64>{4, 5, 2};
}

void TestCursor::range() {
    QFETCH(QString, order);
    QFETCH(QVariantList, low);
    QFETCH(QVariantList, high);
    QFETCH(QList<qint64>, expected);
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    ::order(cursor, order);
    // Starts at the end so that the record number checked below can only come from setRange()
    // moving to the first row of the range.
    cursor.last();
    cursor.setRange(low, high);
    QVERIFY(cursor.hasRange());
    QCOMPARE(cursor.recNo(), expected.isEmpty() ? 0 : 1);
    QCOMPARE(cursor.recordCount(), expected.size());
    QCOMPARE(walk(cursor), expected);
}

// A filter and a range narrow the view together, and each can be taken away without disturbing the
// other.
void TestCursor::recordCountWithFilterAndRange() {
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    cursor.setIndexName(QStringLiteral("byCodigo"));
    cursor.setFilter(Filter().equal(Nome, QStringLiteral("ANA")));
    QCOMPARE(cursor.recordCount(), 3);
    // ANA has the codes 5, 10 and 40; the range leaves 5 and 10, which are keys 5 and 2.
    cursor.setRange({5}, {10});
    QCOMPARE(cursor.recordCount(), 2);
    QCOMPARE(walk(cursor), (QList<qint64>{5, 2}));
    // Stands on key 2, the row that must still be current once the range is lifted.
    cursor.last();
    cursor.cancelRange();
    QVERIFY(!cursor.hasRange());
    QCOMPARE(cursor.recordCount(), 3);
    QCOMPARE(cursor.value(Chave).toLongLong(), 2); // the row is kept
    cursor.setRange({5}, {10});
    cursor.setIndexName(QStringLiteral("byNome")); // a new order drops the range
    QVERIFY(!cursor.hasRange());
    // The filter survives the change of order, so the three ANA rows remain; clearing it brings
    // back all five.
    QCOMPARE(cursor.recordCount(), 3);
    cursor.clearFilter();
    QCOMPARE(cursor.recordCount(), 5);
}

void TestCursor::insertPostsInSortedPlace() {
    customer(1, QStringLiteral("ANA"));
    customer(2, QStringLiteral("BRUNO"));
    customer(3, QStringLiteral("CARLOS"));
    Cursor cursor(db());
    cursor.open(Cliente);
    cursor.setIndexName(QStringLiteral("byNome"));
    // Starts on CARLOS, so the new row's final place cannot be mistaken for the place where
    // insert() was called.
    cursor.last();
    QVERIFY(cursor.insert());
    QCOMPARE(cursor.state(), Cursor::State::Insert);
    QVERIFY(cursor.isNull(Nome));
    cursor.setValue(Nome, QStringLiteral("BETO"));
    cursor.setValue(Codigo, 9);
    // While the insert is pending, value() already answers with what was set.
    QCOMPARE(cursor.value(Nome).toString(), QStringLiteral("BETO"));
    QVERIFY(cursor.post());
    QCOMPARE(cursor.state(), Cursor::State::Browse);
    QCOMPARE(cursor.recordCount(), 4);
    // BETO sorts between ANA and BRUNO, so the posted row becomes record 2 and stays current; its
    // key, 4, is given by the database.
    QCOMPARE(cursor.recNo(), 2);
    QCOMPARE(cursor.value(Nome).toString(), QStringLiteral("BETO"));
    QCOMPARE(cursor.value(Chave).toLongLong(), 4);
    QCOMPARE(cursor.value(Codigo).toInt(), 9);

    // append() does not fix the place of the row either: in name order AAA is posted as record 1.
    QVERIFY(cursor.append());
    cursor.setValue(Nome, QStringLiteral("AAA"));
    QVERIFY(cursor.post());
    QCOMPARE(cursor.recNo(), 1);
    QCOMPARE(cursor.value(Chave).toLongLong(), 5);
}

void TestCursor::editMovesRowAndCancelRestores() {
    customer(1, QStringLiteral("ANA"));
    customer(2, QStringLiteral("BRUNO"));
    customer(3, QStringLiteral("CARLOS"));
    Cursor cursor(db());
    cursor.open(Cliente);
    cursor.setIndexName(QStringLiteral("byNome"));
    // Opening and choosing the order leave the cursor on ANA, record 1 and key 1.
    QVERIFY(cursor.edit());
    QCOMPARE(cursor.state(), Cursor::State::Edit);
    cursor.setValue(Nome, QStringLiteral("ZECA"));
    QVERIFY(cursor.isModified());
    QVERIFY(cursor.post());
    // Renamed from ANA to ZECA, the row sorts last; the cursor follows it from record 1 to 3
    // instead of staying at the old place.
    QCOMPARE(cursor.recNo(), 3);
    QCOMPARE(cursor.value(Chave).toLongLong(), 1);
    QCOMPARE(storedName(1), QStringLiteral("ZECA"));

    QVERIFY(cursor.edit());
    cursor.setValue(Nome, QStringLiteral("XAVIER"));
    // The pending value is visible through this cursor until cancel() brings back the stored one.
    QCOMPARE(cursor.value(Nome).toString(), QStringLiteral("XAVIER"));
    QVERIFY(cursor.cancel());
    QCOMPARE(cursor.state(), Cursor::State::Browse);
    QCOMPARE(cursor.value(Nome).toString(), QStringLiteral("ZECA"));
    QCOMPARE(storedName(1), QStringLiteral("ZECA"));

    // An edit that leaves the order's fields alone keeps the row where it is.
    QVERIFY(cursor.edit());
    cursor.setValue(QStringLiteral("Cidade"), QStringLiteral("CAMPINAS"));
    QVERIFY(cursor.post());
    QCOMPARE(cursor.recNo(), 3);
    QCOMPARE(cursor.value(QStringLiteral("Cidade")).toString(), QStringLiteral("CAMPINAS"));

    // Emptying a field stores NULL.
    QVERIFY(cursor.edit());
    // An empty string and a missing value are not kept apart: after the post the field reads as
    // null.
    cursor.setValue(QStringLiteral("Cidade"), QString());
    QVERIFY(cursor.post());
    QVERIFY(cursor.isNull(QStringLiteral("Cidade")));
}

// Text longer than the field is shortened silently rather than refused.
void TestCursor::textsCutToWidth() {
    Cursor cursor(db());
    cursor.open(Cliente);
    QVERIFY(cursor.insert());
    cursor.setValue(Nome, QString(60, QLatin1Char('N')));
    cursor.setValue(QStringLiteral("UF"), QStringLiteral("SPX"));
    // The cut happens in setValue(), so the shortened text can be read back before the post.
    QCOMPARE(cursor.value(QStringLiteral("UF")).toString(), QStringLiteral("SP"));
    QVERIFY(cursor.post());
    // The field holds 50 characters, so 60 become 50. post() has put the new key into the cursor,
    // which makes the row easy to find again.
    QCOMPARE(storedName(cursor.value(Chave).toLongLong()), QString(50, QLatin1Char('N')));
    Cursor reader(db());
    reader.open(Cliente);
    QCOMPARE(reader.value(QStringLiteral("UF")).toString(), QStringLiteral("SP"));
}

void TestCursor::removeMovesOn() {
    customer(1, QStringLiteral("A"));
    customer(2, QStringLiteral("B"));
    customer(3, QStringLiteral("C"));
    Cursor cursor(db());
    cursor.open(Cliente);
    cursor.setRecNo(2);
    QVERIFY(cursor.remove());
    QCOMPARE(cursor.recordCount(), 2);
    // The row that followed moves up into the gap, so the record number stays 2 while the code
    // changes from 2 to 3.
    QCOMPARE(cursor.recNo(), 2);
    QCOMPARE(cursor.value(Codigo).toInt(), 3);
    QVERIFY(cursor.remove()); // the last row: back to the previous one
    QCOMPARE(cursor.recNo(), 1);
    QCOMPARE(cursor.value(Codigo).toInt(), 1);

    QVERIFY(cursor.insert());
    // While inserting, remove() discards the pending row and leaves the table alone, so the count
    // stays at 1.
    QVERIFY(cursor.remove()); // a new row is only dropped
    QCOMPARE(cursor.state(), Cursor::State::Browse);
    QCOMPARE(cursor.recordCount(), 1);

    QVERIFY(cursor.remove());
    QVERIFY(cursor.isEmpty());
    QVERIFY(cursor.eof() && cursor.bof());
    // A separate cursor confirms that the deletions reached the database and not just this view.
    Cursor reader(db());
    reader.open(Cliente);
    QCOMPARE(reader.recordCount(), 0);
}

void TestCursor::editOnEmptyTableInserts() {
    Cursor cursor(db());
    cursor.open(QStringLiteral("Checkbox"));
    QVERIFY(cursor.isEmpty());
    // There is no row to edit, so edit() starts an insert; callers can use it without checking for
    // an empty table.
    QVERIFY(cursor.edit());
    QCOMPARE(cursor.state(), Cursor::State::Insert);
    cursor.setValue(QStringLiteral("01"), true);
    // A logical field takes a bool or its text form, and both read back as bool.
    cursor.setValue(QStringLiteral("02"), QStringLiteral("False"));
    QVERIFY(cursor.post());
    QCOMPARE(cursor.recordCount(), 1);
    QCOMPARE(cursor.value(QStringLiteral("01")), QVariant(true));
    QCOMPARE(cursor.value(QStringLiteral("02")), QVariant(false));
    // A field that was never set stays null and does not turn into false.
    QVERIFY(cursor.isNull(QStringLiteral("03")));
    // Now that a row exists, the same call edits it.
    QVERIFY(cursor.edit());
    QCOMPARE(cursor.state(), Cursor::State::Edit);
}

// The operations that leave or rebuild the view and must therefore post a pending edit first. The
// metatype declaration below lets the values travel in a test data column.
enum class Change { IndexName, IndexFields, Filter, Range, Refresh, Next, FindKey };
Q_DECLARE_METATYPE(Change)

void TestCursor::pendingEditIsPosted_data() {
    QTest::addColumn<Change>("change");
    QTest::newRow("index by name") << Change::IndexName;
    QTest::newRow("index by fields") << Change::IndexFields;
    QTest::newRow("filter") << Change::Filter;
    QTest::newRow("range") << Change::Range;
    QTest::newRow("refresh") << Change::Refresh;
    QTest::newRow("move") << Change::Next;
    QTest::newRow("find") << Change::FindKey;
}

void TestCursor::pendingEditIsPosted() {
    QFETCH(Change, change);
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    cursor.setIndexName(QStringLiteral("byCodigo"));
    QVERIFY(cursor.edit());
    cursor.setValue(Nome, QStringLiteral("EDITADO"));
    // Read before the change, because several of the operations move the cursor to another row.
    const qint64 key = cursor.value(Chave).toLongLong();
    switch (change) {
    case Change::IndexName:
        cursor.setIndexName(QStringLiteral("byNome"));
        break;
    case Change::IndexFields:
        // The helper order() would take this single name for an index, so the field list is set
        // directly.
        cursor.setIndexFields(QStringLiteral("Data"));
        break;
    case Change::Filter:
        cursor.setFilter(Filter().notNull(Nome));
        break;
    case Change::Range:
        // The codes run from 5 to 40, so the range takes in every row and only the implicit post
        // is being tested.
        cursor.setRange({1}, {100});
        break;
    case Change::Refresh:
        cursor.refresh();
        break;
    case Change::Next:
        cursor.next();
        break;
    case Change::FindKey:
        cursor.findKey({40});
        break;
    }
    QCOMPARE(cursor.state(), Cursor::State::Browse);
    // Returning to Browse would also happen if the edit were thrown away; the value read through
    // another cursor shows that it was written.
    QCOMPARE(storedName(key), QStringLiteral("EDITADO"));
}

// If the implicit post is refused, the move that caused it must not happen either, or the user's
// pending values would be lost.
void TestCursor::refusedImplicitPostKeepsPosition() {
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    cursor.setBeforeHandler(Cursor::Operation::Post, [](Cursor&) { return false; });
    QVERIFY(cursor.edit());
    cursor.setValue(Nome, QStringLiteral("EDITADO"));
    // next() reports nothing; the refusal shows in the unchanged record number and in the state,
    // still Edit.
    cursor.next();
    QCOMPARE(cursor.recNo(), 1);
    QCOMPARE(cursor.state(), Cursor::State::Edit);
    // Key 3 exists, so false here means that the search was not carried out, not that it missed.
    QVERIFY(!cursor.findKey({3}));
    QCOMPARE(cursor.recNo(), 1);
    QCOMPARE(storedName(1), QStringLiteral("CARLOS"));
}

void TestCursor::editingRules() {
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    // Added only so that writing to a calculated field can be tried below.
    cursor.addCalculatedField(QStringLiteral("Rotulo"), [](const Cursor&) { return QVariant(); });
    // Writing and posting need a prior edit() or insert(), but cancel() in Browse succeeds and
    // does nothing.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.setValue(Nome, QStringLiteral("X")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.post());
    QVERIFY(cursor.cancel()); // nothing to cancel
    QVERIFY(cursor.insert());
    // The key and calculated fields cannot be written. A value that does not convert to the
    // field's type, such as "abc" for a number, is an error at setValue() and does not wait for
    // the post.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.setValue(Chave, 99));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.setValue(QStringLiteral("Rotulo"), 1));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.setValue(Codigo, QStringLiteral("abc")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.setValue(QStringLiteral("Nada"), 1));
    QVERIFY(cursor.cancel());
    QCOMPARE(cursor.recordCount(), 5);
    // A calculated field may not take the name of a field the table already has.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             cursor.addCalculatedField(Nome, [](const Cursor&) { return 1; }));
}

void TestCursor::failedWriteKeepsTheEdit() {
    // Occupies product code 7, so that the insert below breaks the unique key.
    Builders(db()).product(7);
    Cursor products(db());
    products.open(QStringLiteral("tbProdutos"));
    QVERIFY(products.insert());
    products.setValue(Codigo, 7); // the product code is the table's unique key
    products.setValue(QStringLiteral("Descricao"), QStringLiteral("REPETIDO"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, products.post());
    // After a failed write the cursor is still inserting and holds the typed values, so correcting
    // the code and posting again is enough.
    QCOMPARE(products.state(), Cursor::State::Insert);
    QCOMPARE(products.value(QStringLiteral("Descricao")).toString(), QStringLiteral("REPETIDO"));
    products.setValue(Codigo, 8);
    QVERIFY(products.post());
    QCOMPARE(products.recordCount(), 2);
    QCOMPARE(products.value(Codigo).toDouble(), 8.0);
}

// Needed to pass the enum through a test data column and QFETCH.
Q_DECLARE_METATYPE(Cursor::Operation)

void TestCursor::beforeHandlerAborts_data() {
    QTest::addColumn<Cursor::Operation>("operation");
    QTest::newRow("insert") << Cursor::Operation::Insert;
    QTest::newRow("edit") << Cursor::Operation::Edit;
    QTest::newRow("post") << Cursor::Operation::Post;
    QTest::newRow("cancel") << Cursor::Operation::Cancel;
    QTest::newRow("delete") << Cursor::Operation::Delete;
}

void TestCursor::beforeHandlerAborts() {
    QFETCH(Cursor::Operation, operation);
    fiveCustomers();
    Cursor cursor(db());
    cursor.open(Cliente);
    // Counts the handler's calls, to show that one operation asks it exactly once, whether refused
    // or allowed.
    int calls = 0;
    cursor.setBeforeHandler(operation, [&calls](Cursor& c) {
        ++calls;
        // Value() answers for the row the operation starts from. For an insert that is still the
        // current row, because the handler runs before the new one is begun.
        return c.value(Chave).toLongLong() != 1; // refuses on the first row only
    });
    using Op = Cursor::Operation;
    // Runs the operation under test and returns its result. Post and Cancel first need a pending
    // change; the edit() for it passes because only the tested operation has a handler.
    const auto run = [&cursor, operation] {
        switch (operation) {
        case Op::Insert:
            return cursor.insert();
        case Op::Edit:
            return cursor.edit();
        case Op::Post:
        case Op::Cancel:
            cursor.edit();
            cursor.setValue(Nome, QStringLiteral("EDITADO"));
            return operation == Op::Post ? cursor.post() : cursor.cancel();
        case Op::Delete:
            return cursor.remove();
        }
        return false;
    };
    QVERIFY(!run());
    QCOMPARE(calls, 1);
    // A refused post or cancel leaves the edit open, while a refused insert, edit or delete never
    // leaves Browse.
    const Cursor::State stateAfterRefusal = operation == Op::Post || operation == Op::Cancel
                                                ? Cursor::State::Edit
                                                : Cursor::State::Browse;
    QCOMPARE(cursor.state(), stateAfterRefusal);
    QCOMPARE(cursor.recordCount(), 5);
    QCOMPARE(cursor.recNo(), 1);
    QCOMPARE(storedName(1), QStringLiteral("CARLOS"));

    // On another row the same handler lets the operation through.
    cursor.setBeforeHandler(Op::Post, nullptr);
    cursor.setBeforeHandler(Op::Cancel, nullptr);
    // Closes the edit left by a refused post or cancel. With the handlers still set, the cancel
    // would be refused again on key 1, or the move to record 2 would fail in its implicit post.
    cursor.cancel();
    // Installed again because clearing the handlers above also removed the tested one in the Post
    // and Cancel cases.
    cursor.setBeforeHandler(operation, [&calls](Cursor& c) {
        ++calls;
        return c.value(Chave).toLongLong() != 1;
    });
    cursor.setRecNo(2);
    QVERIFY(run());
    // One call from the refused run and one from this one; the clean-up in between did not ask the
    // handler.
    QCOMPARE(calls, 2);
}

void TestCursor::afterEvents() {
    fiveCustomers();
    Cursor cursor(db());
    // The spies are attached before open(), since opening already reports a scroll.
    QSignalSpy scrolled(&cursor, &Cursor::afterScroll);
    QSignalSpy inserted(&cursor, &Cursor::afterInsert);
    QSignalSpy edited(&cursor, &Cursor::afterEdit);
    QSignalSpy posted(&cursor, &Cursor::afterPost);
    QSignalSpy cancelled(&cursor, &Cursor::afterCancel);
    QSignalSpy deleted(&cursor, &Cursor::afterDelete);
    cursor.open(Cliente);
    QCOMPARE(scrolled.count(), 1);
    cursor.next();
    // next() and a successful search add one scroll each to the one from opening, making 3.
    QVERIFY(cursor.findKey({4}));
    QCOMPARE(scrolled.count(), 3);
    QVERIFY(!cursor.locate(Nome, QStringLiteral("NINGUÉM")));
    // A failed search does not move the cursor and so must not report a scroll.
    QCOMPARE(scrolled.count(), 3);
    QVERIFY(cursor.edit());
    cursor.setValue(Nome, QStringLiteral("X"));
    QVERIFY(cursor.post());
    QVERIFY(cursor.insert());
    QVERIFY(cursor.cancel());
    QVERIFY(cursor.remove());
    QCOMPARE(edited.count(), 1);
    QCOMPARE(posted.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(deleted.count(), 1);
    // Only growth is checked, so the test does not fix how many scrolls posting, cancelling and
    // removing cause.
    QVERIFY(scrolled.count() > 3);
}

void TestCursor::masterDetail() {
    Builders make(db());
    // Each item is given as bar code, quantity and unit price. The sales have two items, one item
    // and none, so each step of the master changes the size of the detail.
    const qint64 first = make.sale({}, {{789, 1, 2.5}, {790, 2, 1.0}});
    const qint64 second = make.sale({}, {{791, 1, 4.0}});
    make.sale({});
    Cursor master(db());
    Cursor detail(db());
    master.open(QStringLiteral("tbVendas"));
    detail.open(QStringLiteral("tbItems"));
    detail.setIndexName(QStringLiteral("ByLink"));
    // Ties the master's Chave to the detail's Link; from here on the detail shows only the items
    // of the master's current row.
    detail.setMaster(master, {Chave}, {QStringLiteral("Link")});
    QCOMPARE(detail.recordCount(), 2);
    QCOMPARE(walk(detail, QStringLiteral("CodBarra")), (QList<qint64>{789, 790}));
    master.next();
    QCOMPARE(walk(detail, QStringLiteral("CodBarra")), QList<qint64>{791});
    master.next();
    // The third sale has no items, which gives an empty detail and not an error.
    QVERIFY(detail.isEmpty());
    master.prior();

    // A new item belongs to the master's current row, and a move posts the detail's edit.
    QVERIFY(detail.insert());
    // The link field is filled in by insert() itself, without a setValue().
    QCOMPARE(detail.value(QStringLiteral("Link")).toLongLong(), second);
    detail.setValue(QStringLiteral("CodBarra"), 792);
    QVERIFY(detail.post());
    QCOMPARE(detail.recordCount(), 2);
    QVERIFY(detail.edit());
    // Left pending on purpose: moving the master has to post it before the detail is read again
    // for another sale.
    detail.setValue(QStringLiteral("Qtd"), 7);
    master.first();
    QCOMPARE(detail.state(), Cursor::State::Browse);
    QCOMPARE(walk(detail, QStringLiteral("CodBarra")), (QList<qint64>{789, 790}));
    master.next();
    QCOMPARE(walk(detail, QStringLiteral("CodBarra")), (QList<qint64>{791, 792}));
    QVERIFY(detail.locate(QStringLiteral("CodBarra"), 792));
    // The quantity is checked after leaving the sale and coming back, so it comes from a new read
    // of the detail.
    QCOMPARE(detail.value(QStringLiteral("Qtd")).toDouble(), 7.0);

    detail.clearMaster();
    // Without the master all items show: 789, 790, 791 and 792.
    QCOMPARE(detail.recordCount(), 4);
    Q_UNUSED(first);
}

void TestCursor::masterDetailEmptyMasterAndRefresh() {
    Builders make(db());
    const qint64 sale = make.sale({}, {{789, 1, 2.5}});
    Cursor master(db());
    Cursor detail(db());
    // Linked before either is open: the link takes effect on opening.
    detail.setMaster(master, {Chave}, {QStringLiteral("Link")});
    master.open(QStringLiteral("tbVendas"));
    detail.open(QStringLiteral("tbItems"));
    QCOMPARE(detail.recordCount(), 1);

    // An unlinked cursor must set Link itself. It stands for another part of a program adding an
    // item to the same sale.
    Cursor writer(db());
    writer.open(QStringLiteral("tbItems"));
    QVERIFY(writer.insert());
    writer.setValue(QStringLiteral("Link"), sale);
    writer.setValue(QStringLiteral("CodBarra"), 800);
    QVERIFY(writer.post());
    QCOMPARE(detail.recordCount(), 1);
    // Refreshing the master also reads the detail again, although the master's current row is the
    // same.
    master.refresh();
    QCOMPARE(detail.recordCount(), 2);

    // No sale has this number, so the master has no current row and the detail must be empty
    // instead of showing all items.
    master.setFilter(Filter().equal(QStringLiteral("CodVenda"), 999));
    QVERIFY(master.isEmpty());
    QVERIFY(detail.isEmpty());
    QVERIFY(detail.insert());
    // With no master row there is no key to copy, so the link of a new item stays null.
    QVERIFY(detail.isNull(QStringLiteral("Link")));
    QVERIFY(detail.cancel());
    master.clearFilter();
    QCOMPARE(detail.recordCount(), 2);
    master.close();
    // Closing the master empties the detail in the same way, though the detail itself stays open.
    QVERIFY(detail.isEmpty());
}

void TestCursor::calculatedFields() {
    Builders make(db());
    make.sale({}, {{789, 3, 411.5}, {790, 2, 1.25}});
    Cursor items(db());
    items.open(QStringLiteral("tbItems"));
    // A full FieldDef gives the calculated field a type and a format; the overload used for Rotulo
    // takes just a name.
    FieldDef total;
    total.name = QStringLiteral("Total");
    total.type = FieldType::Money;
    total.displayFormat = QStringLiteral("#,##0.00");
    // The function reads its operands through the cursor it is handed, which answers for the row
    // being computed and not necessarily for the current one.
    items.addCalculatedField(total, [](const Cursor& c) {
        return QVariant(c.value(QStringLiteral("Qtd")).toDouble() *
                        c.value(QStringLiteral("ValorUni")).toDouble());
    });
    items.addCalculatedField(QStringLiteral("Rotulo"), [](const Cursor& c) {
        return QVariant(c.displayText(QStringLiteral("CodBarra")) + QStringLiteral(" x") +
                        c.displayText(QStringLiteral("Qtd")));
    });
    QVERIFY(items.fieldNames().contains(QStringLiteral("Total")));
    // 3 × 411.5 = 1234.5, shown with a point for thousands and a comma for decimals.
    QCOMPARE(items.value(QStringLiteral("Total")).toDouble(), 1234.5);
    QCOMPARE(items.displayText(QStringLiteral("Total")), QStringLiteral("1.234,50"));
    QCOMPARE(items.displayText(QStringLiteral("Rotulo")), QStringLiteral("0000000000789 x3,00"));
    // Computes row 2 (2 × 1.25) while the cursor stays on row 1, so reading another row must not
    // move it.
    QCOMPARE(items.valueAt(2, QStringLiteral("Total")).toDouble(), 2.5);
    QCOMPARE(items.recNo(), 1);
    items.next();
    QCOMPARE(items.value(QStringLiteral("Total")).toDouble(), 2.5);
    QCOMPARE(items.valueAt(1, QStringLiteral("Total")).toDouble(), 1234.5);
    QVERIFY(items.edit());
    items.setValue(QStringLiteral("Qtd"), 4);
    // A pending quantity counts at once: 4 × 1.25 = 5. valueAt() for the edited row agrees, and
    // row 1 keeps its own total.
    QCOMPARE(items.value(QStringLiteral("Total")).toDouble(), 5.0);
    QCOMPARE(items.valueAt(2, QStringLiteral("Total")).toDouble(), 5.0);
    QCOMPARE(items.valueAt(1, QStringLiteral("Total")).toDouble(), 1234.5);
}

// Each row gives a stored value, the text to be shown and the type that value() must return. The
// type is checked because the text alone would not tell a number from a string.
void TestCursor::displayText_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("type");

    QTest::newRow("integer with format") << Cliente << Codigo << QVariant(42)
                                         << QStringLiteral("000042") << int(QMetaType::LongLong);
    QTest::newRow("date") << Cliente << QStringLiteral("Data") << QVariant(QDate(2024, 3, 5))
                          << QStringLiteral("05/03/2024") << int(QMetaType::QDate);
    // A missing value gives an empty text yet keeps the field's type.
    QTest::newRow("empty text") << Cliente << Nome << QVariant() << QString()
                                << int(QMetaType::QString);
    // A money field without its own format falls back to the currency form, with symbol and
    // thousands separator; the next row has a format, which replaces that entirely.
    QTest::newRow("money without format is currency")
        << QStringLiteral("tbProdutos") << QStringLiteral("Valor") << QVariant(1234.5)
        << QStringLiteral("R$ 1.234,50") << int(QMetaType::Double);
    QTest::newRow("money with format")
        << QStringLiteral("tbProdutos") << QStringLiteral("PrecoCusto") << QVariant(1234.5)
        << QStringLiteral("1234,50") << int(QMetaType::Double);
    // The integer 3 is stored in a numeric field and so comes back as a double.
    QTest::newRow("number with format")
        << QStringLiteral("tbProdutos") << QStringLiteral("EstoqueMinimo") << QVariant(3)
        << QStringLiteral("03") << int(QMetaType::Double);
    QTest::newRow("number without format")
        << QStringLiteral("tbProdutos") << QStringLiteral("Margem") << QVariant(12.5)
        << QStringLiteral("12,5") << int(QMetaType::Double);
    QTest::newRow("logical true") << QStringLiteral("Checkbox") << QStringLiteral("01")
                                  << QVariant(true) << QStringLiteral("True")
                                  << int(QMetaType::Bool);
    QTest::newRow("logical false")
        << QStringLiteral("Checkbox") << QStringLiteral("01") << QVariant(false)
        << QStringLiteral("False") << int(QMetaType::Bool);
    QTest::newRow("time") << QStringLiteral("tbReposicao") << QStringLiteral("Hora")
                          << QVariant(QTime(9, 5)) << QStringLiteral("09:05:00")
                          << int(QMetaType::QTime);
}

void TestCursor::displayText() {
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    QFETCH(int, type);
    QVariantMap row{{field, stored}};
    // Product rows also get a code, the table's unique key; for the other tables the tested field
    // is enough.
    if (table == QLatin1String("tbProdutos"))
        row.insert(Codigo, 1);
    db().insertRow(table, row);
    Cursor cursor(db());
    cursor.open(table);
    QCOMPARE(cursor.displayText(field), expected);
    QCOMPARE(cursor.value(field).typeId(), type);
    // The positional form must agree with the form for the current row; positions count from 1.
    QCOMPARE(cursor.displayTextAt(1, field), expected);
}

void TestCursor::protectedTable() {
    Cursor cursor(db());
    // This table cannot be opened until the database has been unlocked for it, and the refusal
    // leaves the cursor closed but usable for another try.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.open(QStringLiteral("USUARIOS")));
    QVERIFY(!cursor.isOpen());
    m_db->unlockUsers();
    cursor.open(QStringLiteral("usuarios"));
    // A new test database already holds this user, so no row is inserted here.
    QCOMPARE(cursor.value(QStringLiteral("LOGIN")).toString(), QStringLiteral("SUP"));
}

void TestCursor::recordSource() {
    customer(1, QStringLiteral("ANA"));
    customer(2, QStringLiteral("BRUNO"));
    Cursor cursor(db());
    // Uses the cursor through its RecordSource interface, the way code that knows nothing of
    // Cursor would.
    RecordSource& source = cursor;
    QVERIFY(!source.isOpen());
    // On a closed source first() does nothing and eof() is true, so the usual loop simply runs
    // zero times.
    source.first();
    QVERIFY(source.eof());
    cursor.open(Cliente);
    QStringList seen;
    for (source.first(); !source.eof(); source.next())
        seen << source.displayText(Codigo) + QLatin1Char(' ') + source.value(Nome).toString();
    QCOMPARE(seen, (QStringList{QStringLiteral("000001 ANA"), QStringLiteral("000002 BRUNO")}));
    cursor.close();
    QVERIFY(!source.isOpen());
    QVERIFY(source.eof());
    QCOMPARE(cursor.state(), Cursor::State::Inactive);
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCursor)
#include "tst_cursor.moc"
