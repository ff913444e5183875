/*
 * Checks the supplier register without its windows: Suppliers edits rows of tbfornecedor in a test
 * database, and the tests compare what its cursor shows with what SQL reads back. Before each test
 * row, init makes a new database and message recorder; the test then adds its rows, calls
 * openSuppliers and drives the edits. A message is announced with expect before the call that
 * raises it, and cleanup fails the test if one is still pending. The last test renders the
 * supplier card and checks where its texts stand on the page.
 */
#include <QSqlRecord>
#include <QTest>

#include "data/cursor.h"
#include "data/query.h"
#include "registries/core/suppliercard.h"
#include "registries/core/suppliers.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

class TestSuppliers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void taxNumberIsStoredInItsForm_data();
    void taxNumberIsStoredInItsForm();
    void taxNumberIsNormalisedWhenAnEditIsPostedByASearch();
    void newSupplierTakesTheNextCode_data();
    void newSupplierTakesTheNextCode();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void refusedSaveWritesNothing_data();
    void refusedSaveWritesNothing();
    void overLongTextsAreCutToWidth_data();
    void overLongTextsAreCutToWidth();
    void buttonsFollowTheState();
    void findMovesToTheNearestName_data();
    void findMovesToTheNearestName();
    void cardShowsTheCurrentSupplier();

private:
    qint64 addSupplier(const QVariantMap& fields);
    QVariantMap storedRow(qint64 key) const;
    // A row or field that does not exist gives an invalid QVariant, which reads as null and as an
    // empty string.
    QVariant stored(qint64 key, const QString& field) const { return storedRow(key).value(field); }
    int rowCount() const;
    Suppliers& openSuppliers();

    // The order of these three matters: the register is built on the database and the messages, so
    // it is declared last and is therefore destroyed first.
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<Suppliers> m_suppliers;
};

void TestSuppliers::init() {
    m_test = std::make_unique<TestDatabase>();
    m_messages = std::make_unique<RecordingMessages>();
}

void TestSuppliers::cleanup() {
    // An announced message that never came would otherwise go unnoticed, since the tests
    // themselves do not ask for it.
    QVERIFY2(!m_messages || m_messages->done(), qPrintable(m_messages->pending()));
    // The register goes first because it was built on the two objects released after it.
    m_suppliers.reset();
    m_messages.reset();
    m_test.reset();
}

// Returns the key of the new row, which storedRow takes as the rowid.
qint64 TestSuppliers::addSupplier(const QVariantMap& fields) {
    return m_test->db().insertRow(QStringLiteral("tbfornecedor"), fields);
}

// Reads the row straight from the table, past the register's cursor, so a test sees what was
// really written. The search is by rowid, so it does not depend on Codigo, which may be null. When
// there is no such row the map is empty.
QVariantMap TestSuppliers::storedRow(qint64 key) const {
    Query query(m_test->db(), QStringLiteral("SELECT * FROM \"tbfornecedor\" WHERE rowid = :key"));
    query.bind(QStringLiteral("key"), key);
    query.exec();
    QVariantMap row;
    if (query.next()) {
        const QSqlRecord record = query.raw().record();
        // The column names come from the record itself, so the map covers the whole row and two
        // maps can be compared to prove that nothing changed.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
    }
    return row;
}

int TestSuppliers::rowCount() const {
    return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbfornecedor\""))
        .toInt();
}

// The tests add their rows before calling this, so that the register finds them when it opens. The
// reference stays good until cleanup or another call, as m_suppliers owns the object.
Suppliers& TestSuppliers::openSuppliers() {
    m_suppliers = std::make_unique<Suppliers>(m_test->db(), *m_messages);
    m_suppliers->open();
    return *m_suppliers;
}

// The expected form depends on how many characters are left once the signs are taken out: 14 are
// grouped 2-3-3-4-2, 11 are grouped 3-3-3-2, and the other lengths here stay bare. ISENTO ABCD has
// eleven characters with its blank, which gives ISE, NTO, a blank with AB, and CD.
void TestSuppliers::taxNumberIsStoredInItsForm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("company number typed bare")
        << QStringLiteral("12345678000195") << QStringLiteral("12.345.678/0001-95");
    QTest::newRow("company number typed in its form")
        << QStringLiteral("12.345.678/0001-95") << QStringLiteral("12.345.678/0001-95");
    // Signs are removed wherever they stand. What is left here is 12345678000195, the same 14
    // digits as in the rows above.
    QTest::newRow("company number with its signs misplaced")
        << QStringLiteral("1-2345.678/00019.5") << QStringLiteral("12.345.678/0001-95");
    QTest::newRow("individual number typed bare")
        << QStringLiteral("12345678909") << QStringLiteral("123.456.789-09");
    QTest::newRow("individual number typed in its form")
        << QStringLiteral("123.456.789-09") << QStringLiteral("123.456.789-09");
    QTest::newRow("individual number typed with slashes")
        << QStringLiteral("123/456/789/09") << QStringLiteral("123.456.789-09");
    QTest::newRow("ten digits stay bare")
        << QStringLiteral("1234567890") << QStringLiteral("1234567890");
    QTest::newRow("ten digits lose their signs")
        << QStringLiteral("123.456.789-0") << QStringLiteral("1234567890");
    // Without its signs this is 123456780001, twelve digits, which fits neither form; the signs
    // that were typed are lost all the same.
    QTest::newRow("twelve digits lose their signs")
        << QStringLiteral("12.345.678/0001") << QStringLiteral("123456780001");
    // The rule counts characters, not digits.
    QTest::newRow("eleven other characters take the individual form")
        << QStringLiteral("ISENTO ABCD") << QStringLiteral("ISE.NTO. AB-CD");
    QTest::newRow("no tax number stays empty") << QString() << QString();
}

// Checks the value in two places after saving: the cursor must already show the new form, and the
// table must hold the same text.
void TestSuppliers::taxNumberIsStoredInItsForm() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Suppliers& suppliers = openSuppliers();
    QVERIFY(suppliers.addNew());
    suppliers.setField(QStringLiteral("Nome"), QStringLiteral("ACME"));
    suppliers.setField(QStringLiteral("CNPJ_CPF"), typed);
    m_messages->expect(Suppliers::SavedMessage);
    QVERIFY(suppliers.save());

    const Cursor& cursor = suppliers.cursor();
    QCOMPARE(cursor.value(QStringLiteral("CNPJ_CPF")).toString(), stored);
    // The local variable stored hides the method of that name, so the call needs this.
    const QVariant inTable = this->stored(cursor.rowId(), QStringLiteral("CNPJ_CPF"));
    QCOMPARE(inTable.toString(), stored);
    // A tax number left empty is written as NULL and not as an empty string.
    QCOMPARE(inTable.isNull(), stored.isEmpty());
}

// A search moves the cursor, so it has to post a pending edit first. That way of posting must give
// the tax number its form just as save does, although save is never called here and no message is
// announced.
void TestSuppliers::taxNumberIsNormalisedWhenAnEditIsPostedByASearch() {
    const qint64 key = addSupplier(
        {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nome"), QStringLiteral("ACME")}});
    Suppliers& suppliers = openSuppliers();
    suppliers.setField(QStringLiteral("CNPJ_CPF"), QStringLiteral("12345678909"));
    suppliers.find(QStringLiteral("A"));
    QVERIFY(!suppliers.isEditing());
    QCOMPARE(stored(key, QStringLiteral("CNPJ_CPF")).toString(), QStringLiteral("123.456.789-09"));
}

// The new code is one above the highest in the table, except when the cursor stands on a row
// without a code.
void TestSuppliers::newSupplierTakesTheNextCode_data() {
    QTest::addColumn<QVariantList>("codes");
    QTest::addColumn<QVariantList>("deleted");
    QTest::addColumn<int>("standOn"); // recNo in code order
    QTest::addColumn<double>("expected");
    // A standOn of 0 leaves the cursor where it opened, as an empty table has no record to move
    // to.
    QTest::newRow("first supplier") << QVariantList{} << QVariantList{} << 0 << 1.0;
    QTest::newRow("after the highest") << QVariantList{1, 2, 3} << QVariantList{} << 1 << 4.0;
    // Removing 5 leaves 7 as the highest code, so the next is 8 and the gap stays.
    QTest::newRow("a deleted code in the middle is not reused")
        << QVariantList{1, 2, 3, 4, 5, 6, 7} << QVariantList{5} << 1 << 8.0;
    // Removing 7 leaves 6 as the highest, so 7 comes up a second time.
    QTest::newRow("the deleted highest code is given again")
        << QVariantList{1, 2, 3, 4, 5, 6, 7} << QVariantList{7} << 1 << 7.0;
    // In code order the rows are 3, 5 and 9, so record 2 is code 5. The answer is still 10, one
    // above the highest and not one above the current row.
    QTest::newRow("standing on a lower code")
        << QVariantList{3, 9, 5} << QVariantList{} << 2 << 10.0;
    // The row without a code sorts first, so record 1 is that row. From there the new code is 1,
    // although 4 is in the table.
    QTest::newRow("standing on a row without a code starts again at one")
        << QVariantList{QVariant(), 4} << QVariantList{} << 1 << 1.0;
}

void TestSuppliers::newSupplierTakesTheNextCode() {
    QFETCH(QVariantList, codes);
    QFETCH(QVariantList, deleted);
    QFETCH(int, standOn);
    QFETCH(double, expected);
    for (const QVariant& code : codes)
        addSupplier(
            {{QStringLiteral("Codigo"), code}, {QStringLiteral("Nome"), QStringLiteral("X")}});
    // The rows are deleted before the register opens, so it can count only from the codes that are
    // left.
    for (const QVariant& code : deleted)
        Query::run(m_test->db(),
                   QStringLiteral("DELETE FROM \"tbfornecedor\" WHERE \"Codigo\" = :c"),
                   {{QStringLiteral("c"), code}});
    Suppliers& suppliers = openSuppliers();
    if (standOn > 0)
        QVERIFY(suppliers.cursor().setRecNo(standOn));

    QVERIFY(suppliers.addNew());
    QCOMPARE(suppliers.cursor().state(), Cursor::State::Insert);
    // The code is already set while the row is being inserted, before anything is saved; the last
    // check shows that saving keeps it.
    QCOMPARE(suppliers.cursor().value(QStringLiteral("Codigo")).toDouble(), expected);
    m_messages->expect(Suppliers::SavedMessage);
    QVERIFY(suppliers.save());
    QCOMPARE(stored(suppliers.cursor().rowId(), QStringLiteral("Codigo")).toDouble(), expected);
}

void TestSuppliers::deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("yes deletes") << int(Messages::Button::Yes) << 1;
    QTest::newRow("no keeps the row") << int(Messages::Button::No) << 2;
}

// The recorder replies to the question with the button from the table. Afterwards the table and
// the cursor must agree on the number of rows, so a deleted row may not linger in the cursor.
void TestSuppliers::deleteAsksFirst() {
    QFETCH(int, answer);
    QFETCH(int, rowsLeft);
    addSupplier({{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nome"), QStringLiteral("A")}});
    addSupplier({{QStringLiteral("Codigo"), 2}, {QStringLiteral("Nome"), QStringLiteral("B")}});
    Suppliers& suppliers = openSuppliers();
    m_messages->expect(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"), QStringLiteral("Exclusão"),
                       Messages::Icon::Question, Messages::Button(answer));
    // Two rows were added, so one row left means the answer was yes; remove must return true in
    // that case and false otherwise.
    QCOMPARE(suppliers.remove(), rowsLeft == 1);
    QCOMPARE(rowCount(), rowsLeft);
    QCOMPARE(suppliers.cursor().recordCount(), rowsLeft);
}

void TestSuppliers::refusedSaveWritesNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // An empty field name skips the typing step, so this row tests a save with no edit at all.
    QTest::newRow("nothing typed") << QString() << QString();
    QTest::newRow("a code that is not a number")
        << QStringLiteral("Codigo") << QStringLiteral("12a");
    QTest::newRow("a discount that is not a number")
        << QStringLiteral("Desconto") << QStringLiteral("dez");
    QTest::newRow("a delivery time with two commas")
        << QStringLiteral("EntregaDias") << QStringLiteral("1,2,3");
}

// Text that is not a number must be turned away before it starts an edit. With no edit open, save
// has nothing to write: it shows its message, returns false and leaves the whole row as it was.
void TestSuppliers::refusedSaveWritesNothing() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    const qint64 key = addSupplier({{QStringLiteral("Codigo"), 3},
                                    {QStringLiteral("Nome"), QStringLiteral("ACME")},
                                    {QStringLiteral("Desconto"), 5},
                                    {QStringLiteral("EntregaDias"), 10}});
    // Taken before the register opens, so the later comparison would also catch a column changed
    // by opening it.
    const QVariantMap before = storedRow(key);
    Suppliers& suppliers = openSuppliers();
    if (!field.isEmpty()) {
        QVERIFY(!suppliers.setNumber(field, typed));
        // The refused text leaves the old number in place, for example 5 in Desconto after typing
        // dez.
        QCOMPARE(suppliers.cursor().value(field), before.value(field).toDouble());
    }
    QVERIFY(!suppliers.isEditing());
    m_messages->expect(QStringLiteral("Não Teve Alteração Edite!"));
    QVERIFY(!suppliers.save());
    QCOMPARE(storedRow(key), before);
    QCOMPARE(rowCount(), 1);
}

void TestSuppliers::overLongTextsAreCutToWidth_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::newRow("name") << QStringLiteral("Nome") << 100;
    QTest::newRow("contact") << QStringLiteral("Contato") << 30;
    QTest::newRow("kind of service") << QStringLiteral("TipoServico") << 255;
    QTest::newRow("carrier") << QStringLiteral("Transportadora") << 50;
    QTest::newRow("payment terms") << QStringLiteral("CndPagamento") << 50;
    QTest::newRow("situation") << QStringLiteral("Situacao") << 30;
}

// Texts longer than the column are cut without a refusal, and the save succeeds. The width counts
// characters: Ação and its blank are five, though they take more bytes in UTF-8.
void TestSuppliers::overLongTextsAreCutToWidth() {
    QFETCH(QString, field);
    QFETCH(int, width);
    // Adds five characters at a time until the text is at least 20 over the width: for 30 it stops
    // at 50. The widths in the table are multiples of five, so the cut text ends in a blank, which
    // has to be kept.
    QString typed;
    while (typed.size() < width + 20)
        typed += QStringLiteral("Ação ");
    Suppliers& suppliers = openSuppliers();
    QVERIFY(suppliers.addNew());
    suppliers.setField(field, typed);
    m_messages->expect(Suppliers::SavedMessage);
    QVERIFY(suppliers.save());
    QCOMPARE(stored(suppliers.cursor().rowId(), field).toString(), typed.left(width));
}

// Walks one register through opening, editing, saving, moving, inserting, cancelling and deleting.
// Each step starts from the state the one before it left, so their order cannot be changed freely.
void TestSuppliers::buttonsFollowTheState() {
    addSupplier({{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nome"), QStringLiteral("A")}});
    addSupplier({{QStringLiteral("Codigo"), 2}, {QStringLiteral("Nome"), QStringLiteral("B")}});
    Suppliers& suppliers = openSuppliers();
    // Gives a plain bool so that QVERIFY stands at the place of the call and a failure reports
    // that line.
    const auto check = [&](bool addNew, bool save, bool cancel, bool remove, bool back,
                           bool forward) {
        const Suppliers::Buttons b = suppliers.buttons();
        return b.addNew == addNew && b.save == save && b.cancel == cancel && b.remove == remove &&
               b.back == back && b.forward == forward;
    };
    // As the screen opens, on the first of two rows: "Salvar" is there to say nothing changed.
    QVERIFY(check(true, true, false, true, false, true));
    // Setting a field opens an edit. Until it is saved or cancelled only those two buttons are on,
    // so the operator cannot move away from the row.
    suppliers.setField(QStringLiteral("Contato"), QStringLiteral("JOSE"));
    QVERIFY(check(false, true, true, false, false, false));
    m_messages->expect(Suppliers::SavedMessage);
    QVERIFY(suppliers.save());
    // After a save the save button goes off, unlike at opening, where it was on with nothing
    // changed.
    QVERIFY(check(true, false, false, true, false, true));
    suppliers.cursor().last();
    QVERIFY(check(true, false, false, true, true, false));
    QVERIFY(suppliers.addNew());
    QVERIFY(check(false, true, true, false, false, false));
    // Cancelling the insert brings the cursor back to the last row, where it stood before, and no
    // third row is left behind.
    suppliers.cancel();
    QVERIFY(check(true, false, false, true, true, false));
    QCOMPARE(rowCount(), 2);
    suppliers.setField(QStringLiteral("Nome"), QStringLiteral("C"));
    QVERIFY(check(false, true, true, false, false, false));
    // The edit is dropped first, because the remove button is off while one is open.
    suppliers.cancel();
    m_messages->expect(Suppliers::DeleteQuestion, Messages::Button::Yes);
    QVERIFY(suppliers.remove());
    // The cursor stood on the second row, so that one is gone. With a single row left there is
    // nowhere to move, and both directions are off.
    QVERIFY(check(true, false, false, true, false, false));
    // The first row added to the new table has key 1. Its contact was saved early on, and the
    // later cancels and the delete must not have touched it.
    QCOMPARE(stored(1, QStringLiteral("Contato")).toString(), QStringLiteral("JOSE"));
}

// The search takes the first name that is not below the typed text, without regard to case, and
// falls back to the last name when there is none.
void TestSuppliers::findMovesToTheNearestName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("following");
    QTest::newRow("a whole name") << QStringLiteral("BRUNO") << QStringLiteral("BRUNO")
                                  << QStringLiteral("CARLOS");
    QTest::newRow("a prefix") << QStringLiteral("CA") << QStringLiteral("CARLOS")
                              << QStringLiteral("DANIEL");
    // BZ comes after BRUNO and before CARLOS, so the search goes forward to CARLOS.
    QTest::newRow("between two names")
        << QStringLiteral("BZ") << QStringLiteral("CARLOS") << QStringLiteral("DANIEL");
    QTest::newRow("in lower case")
        << QStringLiteral("br") << QStringLiteral("BRUNO") << QStringLiteral("CARLOS");
    QTest::newRow("an empty box") << QString() << QStringLiteral("ANA") << QStringLiteral("BRUNO");
    // The cursor is already on the last name, so moving on leaves it there and the following name
    // is again DANIEL.
    QTest::newRow("after every name")
        << QStringLiteral("ZECA") << QStringLiteral("DANIEL") << QStringLiteral("DANIEL");
}

void TestSuppliers::findMovesToTheNearestName() {
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QFETCH(QString, following);
    int code = 0;
    // The names go in out of order on purpose for the check below: by code BRUNO would be followed
    // by ANA, by name it is followed by CARLOS.
    for (const char* name : {"DANIEL", "BRUNO", "ANA", "CARLOS"})
        addSupplier({{QStringLiteral("Codigo"), ++code},
                     {QStringLiteral("Nome"), QString::fromUtf8(name)}});
    Suppliers& suppliers = openSuppliers();
    suppliers.find(typed);
    Cursor& cursor = suppliers.cursor();
    QCOMPARE(cursor.value(QStringLiteral("Nome")).toString(), found);
    cursor.next();
    QCOMPARE(cursor.value(QStringLiteral("Nome")).toString(), following);
}

void TestSuppliers::cardShowsTheCurrentSupplier() {
    // This row must not appear on the card, which shows one supplier and not the list.
    addSupplier({{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nome"), QStringLiteral("OUTRO")}});
    addSupplier({{QStringLiteral("Codigo"), 2},
                 {QStringLiteral("Nome"), QStringLiteral("DISTRIBUIDORA SÃO JOSÉ")},
                 {QStringLiteral("Contato"), QStringLiteral("MARIA")},
                 {QStringLiteral("CNPJ_CPF"), QStringLiteral("12.345.678/0001-95")},
                 {QStringLiteral("TipoServico"), QStringLiteral("PEÇAS")},
                 {QStringLiteral("Telefone"), QStringLiteral("(11)3333-4444")},
                 {QStringLiteral("Transportadora"), QStringLiteral("RÁPIDO SUL")},
                 {QStringLiteral("CndPagamento"), QStringLiteral("Boleto")},
                 {QStringLiteral("Desconto"), 12.5},
                 {QStringLiteral("EntregaDias"), 7},
                 {QStringLiteral("Situacao"), QStringLiteral("Ativo")}});
    Suppliers& suppliers = openSuppliers();
    // The card is made from the row the cursor stands on, so the move to the second supplier has
    // to come first.
    suppliers.cursor().last();
    const SupplierCard card(suppliers.cursor());
    QCOMPARE(card.definition().title(), QStringLiteral("Fornecedor"));
    QCOMPARE(card.definition().page().orientation, QPageLayout::Portrait);
    const RenderedReport report = ReportRenderer::render(card.definition(), FixedClock());
    QCOMPARE(report.pageCount(), 1);
    // This refers to a page inside report, which must therefore stay alive for the rest of the
    // test.
    const RenderedPage& page = report.pages.front();
    QVERIFY(page.findText(QStringLiteral("Fornecedor")));
    QVERIFY(!page.findText(QStringLiteral("OUTRO")));
    // Pairs each printed caption with its value. The captions are compared letter for letter with
    // what the card prints, and the discount is expected with a decimal comma, 12.5 giving 12,5.
    const QList<QPair<QString, QString>> cells = {
        {QStringLiteral("Nome:"), QStringLiteral("DISTRIBUIDORA SÃO JOSÉ")},
        {QStringLiteral("Contato:"), QStringLiteral("MARIA")},
        {QStringLiteral("CPF/CNPJ:"), QStringLiteral("12.345.678/0001-95")},
        {QStringLiteral("Tipo Serviço:"), QStringLiteral("PEÇAS")},
        {QStringLiteral("Telefone:"), QStringLiteral("(11)3333-4444")},
        {QStringLiteral("Trasnportadora:"), QStringLiteral("RÁPIDO SUL")},
        {QStringLiteral("Condição Pagamento:"), QStringLiteral("Boleto")},
        {QStringLiteral("Desconto %:"), QStringLiteral("12,5")},
        {QStringLiteral("Entrega (Dias):"), QStringLiteral("7")},
        {QStringLiteral("Situação:"), QStringLiteral("Ativo")},
    };
    for (const auto& [caption, value] : cells) {
        const RenderedPage::Text* label = page.findText(caption);
        const RenderedPage::Text* text = page.findText(value);
        // findText gives a pointer that is null when the text is not on the page, so this check
        // must come before the positions are read.
        QVERIFY2(label && text, qPrintable(caption));
        // Each value stands under its own caption.
        QCOMPARE(text->x, label->x);
        // The value must start below its caption but by less than 10 units, so that it cannot be
        // mistaken for the value of a lower row.
        QVERIFY2(text->y > label->y && text->y < label->y + 10, qPrintable(caption));
    }
}

QTEST_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
