/*
 * Drives a RecordForm over a Cursor on a fresh test database and checks what passes between the
 * boxes, the current row and the buttons. A test inserts its rows, opens the cursor, creates a
 * parent window and binds editors to field names; input then goes in through the widgets, the
 * cursor or the form. Results are read back from the boxes, from the cursor's pending row, or by a
 * separate SQL query that sees the table itself. Messages the form should show are queued before
 * the call that raises them, and the test ends by checking that none is still waiting.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "data/cursor.h"
#include "data/query.h"
#include "shell/ui/recordform.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"
#include "support/typing.h"

#include <memory>

// The editing mechanism the record windows share, over a real cursor: the row shown in the
// boxes, edits started by typing only, numbers and dates handed over once they read as one,
// and the buttons following the position and the state.
class TestRecordForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and around each row of its data
    // table, so rows added by one case do not reach the next.
    void init();
    void cleanup();

    void theBoxesShowTheCurrentRow();
    void showingARowStartsNoEdit();
    void typingStartsTheEditAndReachesTheRow();
    void aNumberOrADateReachesTheRowOnceItReadsAsOne_data();
    void aNumberOrADateReachesTheRowOnceItReadsAsOne();
    void commitRefusesABoxThatHoldsNoValue();
    void theNavigatorFollowsThePosition();
    void aFieldSetByTheProgramShowsAtOnce();
    void theFirstRowOfAnEmptyTableKeepsWhatIsTyped();
    void aTextBoxTakesItsFieldsEditMask();
    void choicesChecksAndOptionsShowAndWriteTheRow();
    void buttonsFollowTheStateAndTheirOwnRules();
    void leavingWithTheRowBeingEdited_data();
    void leavingWithTheRowBeingEdited();

private:
    void addSupplier(int code, const QString& name, double discount);
    void openSuppliers();
    // Reads the table instead of the cursor, so an edit shows here once it is posted. With several
    // rows the lowest Codigo wins: with codes 1 and 2 this is row 1. The field goes into the text
    // with arg() because SQL cannot bind a column name as a parameter; a null comes back as an
    // empty string.
    QString stored(const QString& field) const {
        return Query::scalar(m_db->db(), QStringLiteral("SELECT \"%1\" FROM \"tbfornecedor\" "
                                                        "ORDER BY \"Codigo\" LIMIT 1")
                                             .arg(field))
            .toString();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Cursor> m_cursor;
    // The raw pointers from here on refer to objects created for m_window; the boxes and buttons
    // are its children and are deleted with it. They hold nothing usable between cleanup() and the
    // next test that assigns them.
    RecordForm* m_form = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_discount = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_new = nullptr;
    QList<QToolButton*> m_moves;
};

void TestRecordForm::init() {
    m_db = std::make_unique<TestDatabase>();
    m_messages = std::make_unique<RecordingMessages>();
}

// The queue check comes first, while m_messages still exists. The teardown then runs from user to
// used: the form was given references to the cursor and the messages, and the cursor was opened on
// the database, so the window goes first and the database last.
void TestRecordForm::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_window.reset();
    // Tests append to this list, so buttons left from an earlier test would shift the indexes 0 to
    // 3 and point at deleted widgets.
    m_moves.clear();
    m_cursor.reset();
    m_messages.reset();
    m_db.reset();
}

// Inserts through the database, past any cursor. Call it before the cursor is opened; a cursor
// that is already open needs refresh() to see the row.
void TestRecordForm::addSupplier(int code, const QString& name, double discount) {
    m_db->db().insertRow(QStringLiteral("tbfornecedor"), {{QStringLiteral("Codigo"), code},
                                                          {QStringLiteral("Nome"), name},
                                                          {QStringLiteral("Desconto"), discount}});
}

// Leaves a form with nothing bound: the caller still has to bind its boxes and call showRow(). The
// index is chosen before open(), so the rows come in Codigo order and the cursor starts on the
// lowest code.
void TestRecordForm::openSuppliers() {
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->setIndexName(QStringLiteral("byCodigo"));
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
}

void TestRecordForm::theBoxesShowTheCurrentRow() {
    addSupplier(1, QStringLiteral("ACME"), 5);
    addSupplier(2, QStringLiteral("BETA"), 7.5);
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->setIndexName(QStringLiteral("byCodigo"));
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    // No format is passed here, yet 1 has to show as 0001, so the pattern is not the caller's.
    // Desconto below passes its own, and 5 shows as 5,00 with a decimal comma.
    m_code = m_form->bindNumber(new QLineEdit(m_window.get()), QStringLiteral("Codigo"));
    m_name = m_form->bindText(new QLineEdit(m_window.get()), QStringLiteral("Nome"), true);
    m_discount = m_form->bindNumber(new QLineEdit(m_window.get()), QStringLiteral("Desconto"),
                                    QStringLiteral("#,##0.00"));
    m_form->showRow();
    QCOMPARE(m_code->text(), QStringLiteral("0001"));
    QCOMPARE(m_name->text(), QStringLiteral("ACME"));
    QCOMPARE(m_discount->text(), QStringLiteral("5,00"));
    // The test sets no limit on this box, and a plain QLineEdit allows far more than 100
    // characters, so the value shows that binding set one.
    QCOMPARE(m_name->maxLength(), 100);
    // There is no second showRow(): the form has to follow the cursor's move by itself.
    m_cursor->next();
    QCOMPARE(m_name->text(), QStringLiteral("BETA"));
    QCOMPARE(m_discount->text(), QStringLiteral("7,50"));
}

void TestRecordForm::showingARowStartsNoEdit() {
    addSupplier(1, QStringLiteral("ACME"), 5);
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    auto* notes =
        m_form->bindMemo(new QPlainTextEdit(m_window.get()), QStringLiteral("TipoServico"));
    auto* terms = m_form->bindText(new QComboBox(m_window.get()), QStringLiteral("CndPagamento"));
    // This row is added while the cursor is already open, so refresh() has to fetch it before
    // last() can land on it. The first supplier has neither field set, so the texts compared below
    // can come from this row alone.
    m_db->db().insertRow(QStringLiteral("tbfornecedor"),
                         {{QStringLiteral("Codigo"), 2},
                          {QStringLiteral("TipoServico"), QStringLiteral("PEÇAS")},
                          {QStringLiteral("CndPagamento"), QStringLiteral("Boleto")}});
    m_cursor->refresh();
    m_cursor->last();
    QCOMPARE(notes->toPlainText(), QStringLiteral("PEÇAS"));
    QCOMPARE(terms->currentText(), QStringLiteral("Boleto"));
    // Filling a text editor from code raises the same textChanged signal as typing does. A form
    // that took its own filling for input would leave the cursor in Edit here.
    QCOMPARE(m_cursor->state(), Cursor::State::Browse);
}

void TestRecordForm::typingStartsTheEditAndReachesTheRow() {
    addSupplier(1, QStringLiteral("ACME"), 5);
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    m_name = m_form->bindText(new QLineEdit(m_window.get()), QStringLiteral("Nome"), true);
    m_save = new QPushButton(m_window.get());
    m_new = new QPushButton(m_window.get());
    m_form->setEditButtons({m_save});
    m_form->setBrowseButtons({m_new});
    m_form->showRow();
    // In Browse the edit buttons are off and the browse buttons are on; the first keystroke has to
    // swap them, and post() has to swap them back.
    QVERIFY(!m_save->isEnabled());
    QVERIFY(m_new->isEnabled());
    QStringList edited;
    connect(m_form, &RecordForm::edited, this, [&](const QString& field) { edited << field; });
    // Position 4 is the end of "ACME", so the typed text is appended instead of landing inside the
    // name.
    m_name->setCursorPosition(4);
    // Typed in lower case and expected in capitals, both in the box and in the row: that is the
    // effect of the true passed to bindText() above.
    typeText(m_name, QStringLiteral(" ltda"));
    QCOMPARE(m_name->text(), QStringLiteral("ACME LTDA"));
    QCOMPARE(m_cursor->state(), Cursor::State::Edit);
    QCOMPARE(m_cursor->value(QStringLiteral("Nome")).toString(), QStringLiteral("ACME LTDA"));
    QVERIFY(m_save->isEnabled());
    QVERIFY(!m_new->isEnabled());
    // One signal for each character of " ltda", the space included: 5 in all. A form that also
    // signalled its own rewriting of the text in capitals would give more.
    QCOMPARE(edited.size(), 5);
    QVERIFY(m_cursor->post());
    QVERIFY(!m_save->isEnabled());
    // No WHERE is needed because the table holds a single row. The query proves that post() wrote
    // the name to the table, not just to the cursor.
    QCOMPARE(Query::scalar(m_db->db(), QStringLiteral("SELECT \"Nome\" FROM \"tbfornecedor\""))
                 .toString(),
             QStringLiteral("ACME LTDA"));
}

void TestRecordForm::aNumberOrADateReachesTheRowOnceItReadsAsOne_data() {
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("typed");
    // An invalid QVariant in this column means that the field is expected to be null.
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("a number with a decimal comma")
        << false << QStringLiteral("12,5") << QVariant(12.5);
    // The dot groups thousands and the comma starts the decimals, so 1.234,5 is 1234.5 and not
    // 1.2345.
    QTest::newRow("a number with thousands")
        << false << QStringLiteral("1.234,5") << QVariant(1234.5);
    QTest::newRow("a number emptied") << false << QString() << QVariant();
    // Digits alone are typed and the box supplies the separators: 31012027 reads as day 31, month
    // 01, year 2027.
    QTest::newRow("a date") << true << QStringLiteral("31012027") << QVariant(QDate(2027, 1, 31));
}

void TestRecordForm::aNumberOrADateReachesTheRowOnceItReadsAsOne() {
    QFETCH(bool, date);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    // The starting values differ from each expected result, so a box that wrote nothing would fail
    // the comparison.
    m_db->db().insertRow(QStringLiteral("tbreceber"),
                         {{QStringLiteral("Valordocumento"), 1.0},
                          {QStringLiteral("DataVencimento"), QDate(2026, 1, 1)}});
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->open(QStringLiteral("tbreceber"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    const QString field =
        date ? QStringLiteral("DataVencimento") : QStringLiteral("Valordocumento");
    QLineEdit* box = date ? m_form->bindDate(new QLineEdit(m_window.get()), field)
                          : m_form->bindNumber(new QLineEdit(m_window.get()), field);
    m_form->showRow();
    // Selecting the old text makes the first key replace it; otherwise the new digits would mix
    // with those of 1 or of 01/01/2026.
    box->selectAll();
    // keyClicks() with an empty string sends no key at all, so emptying the box takes a Delete on
    // the selection.
    if (typed.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, typed);
    // Null is compared on its own first, because a null field may come back as a typed null, which
    // need not equal an invalid QVariant.
    QCOMPARE(m_cursor->isNull(field), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(m_cursor->value(field), stored);
    // commit() has to accept the emptied number box too: empty counts as null, not as text that
    // fails to read.
    QVERIFY(m_form->commit());
}

void TestRecordForm::commitRefusesABoxThatHoldsNoValue() {
    m_db->db().insertRow(QStringLiteral("tbreceber"),
                         {{QStringLiteral("Valordocumento"), 1.0},
                          {QStringLiteral("DataVencimento"), QDate(2026, 1, 1)}});
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->open(QStringLiteral("tbreceber"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    QLineEdit* amount =
        m_form->bindNumber(new QLineEdit(m_window.get()), QStringLiteral("Valordocumento"));
    QLineEdit* due =
        m_form->bindDate(new QLineEdit(m_window.get()), QStringLiteral("DataVencimento"));
    // Keyboard focus is given to visible widgets, and this test checks where the focus ends up.
    m_window->show();
    m_form->showRow();
    due->setFocus();
    due->selectAll();
    // Four digits fill the day and the month and leave the year blank, so the box holds 31/02/ and
    // does not read as a date yet.
    QTest::keyClicks(due, QStringLiteral("3102"));
    // Half a date leaves the stored one.
    QCOMPARE(m_cursor->value(QStringLiteral("DataVencimento")).toDate(), QDate(2026, 1, 1));
    // Both boxes now hold something unreadable, but a single message is queued. commit() has to
    // stop at the amount, which was bound first, and say nothing yet about the date.
    amount->setText(QStringLiteral("1,2,3"));
    m_messages->expect(QStringLiteral("'1,2,3' não é um número válido"));
    QVERIFY(!m_form->commit());
    // Polls instead of comparing once, as the focus change may need the event loop to run. The
    // focus was on the date box, so it has to move to the box that was refused.
    QTRY_COMPARE(QApplication::focusWidget(), amount);
    amount->setText(QStringLiteral("9"));
    // With the amount readable, commit() gets as far as the date and quotes the box's text as it
    // stands, slashes included.
    m_messages->expect(QStringLiteral("'31/02/' não é uma data válida"));
    QVERIFY(!m_form->commit());
    // The refused commit is not all or nothing: the readable 9 is in the row although the date
    // stopped the call.
    QCOMPARE(m_cursor->value(QStringLiteral("Valordocumento")).toDouble(), 9.0);
}

void TestRecordForm::theNavigatorFollowsThePosition() {
    // Three rows give the cursor a first, a middle and a last position, and the middle one is
    // where the four moves are all on.
    for (int code = 1; code <= 3; ++code)
        addSupplier(code, QStringLiteral("F%1").arg(code), 0);
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->setIndexName(QStringLiteral("byCodigo"));
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    for (int i = 0; i < 4; ++i)
        m_moves << new QToolButton(m_window.get());
    // The clicks below show what the positions mean: index 2 steps from row 1 to row 2, index 3
    // goes to the last row and index 0 returns to row 1. Indexes 0 and 1 go off at the start, 2
    // and 3 at the end.
    m_form->setNavigator(m_moves[0], m_moves[1], m_moves[2], m_moves[3],
                         RecordForm::Moves::ByPositionWhileBrowsing);
    const auto states = [this] {
        QList<bool> list;
        for (QToolButton* b : std::as_const(m_moves))
            list << b->isEnabled();
        return list;
    };
    // Neither showRow() nor updateButtons() has been called, so setNavigator() has to set the
    // buttons' state itself.
    QCOMPARE(states(), (QList<bool>{false, false, true, true}));
    m_moves[2]->click();
    QCOMPARE(m_cursor->recNo(), 2);
    QCOMPARE(states(), (QList<bool>{true, true, true, true}));
    m_moves[3]->click();
    QCOMPARE(states(), (QList<bool>{true, true, false, false}));
    // This window does not move while a row is edited.
    QVERIFY(m_cursor->edit());
    QCOMPARE(states(), (QList<bool>{false, false, false, false}));
    // Ending the edit turns the moves back on. This has to come before the click, because click()
    // does nothing on a disabled button.
    QVERIFY(m_cursor->cancel());
    m_moves[0]->click();
    QCOMPARE(m_cursor->recNo(), 1);
}

void TestRecordForm::aFieldSetByTheProgramShowsAtOnce() {
    addSupplier(1, QStringLiteral("ACME"), 5);
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    m_code = m_form->bindNumber(new QLineEdit(m_window.get()), QStringLiteral("Codigo"),
                                QStringLiteral("000000"));
    m_form->showRow();
    // append() opens a blank row, so the box has to drop the 1 of the row shown before.
    QVERIFY(m_cursor->append());
    QVERIFY(m_code->text().isEmpty());
    // The value is set on the cursor, not in the box, and no showRow() follows. The pattern given
    // at binding still applies, so 2 shows as 000002.
    m_cursor->setValue(QStringLiteral("Codigo"), 2);
    QCOMPARE(m_code->text(), QStringLiteral("000002"));
}

void TestRecordForm::theFirstRowOfAnEmptyTableKeepsWhatIsTyped() {
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    m_name = m_form->bindText(new QLineEdit(m_window.get()), QStringLiteral("Nome"));
    m_form->showRow();
    // With no row to edit, the first key has to start an insert. Starting it brings up a blank
    // row, and a form that then refilled the box from it would lose the "N"; comparing the whole
    // word catches that.
    QTest::keyClicks(m_name, QStringLiteral("NOVA"));
    QCOMPARE(m_cursor->state(), Cursor::State::Insert);
    QCOMPARE(m_name->text(), QStringLiteral("NOVA"));
    QCOMPARE(m_cursor->value(QStringLiteral("Nome")).toString(), QStringLiteral("NOVA"));
}

void TestRecordForm::aTextBoxTakesItsFieldsEditMask() {
    m_db->db().insertRow(QStringLiteral("tbfornecedor"),
                         {{QStringLiteral("Codigo"), 1},
                          {QStringLiteral("Telefone"), QStringLiteral("(11)3333-4444")}});
    openSuppliers();
    QLineEdit* phone = m_form->bindText(new QLineEdit(m_window.get()), QStringLiteral("Telefone"));
    m_form->showRow();
    // The test sets no mask, so it comes with the binding. In Qt's mask syntax 0 is an optional
    // digit, 9 a required one, and the part after the semicolon is the character shown for blanks.
    QCOMPARE(phone->inputMask(), QStringLiteral("(00)9999-9999;_"));
    QCOMPARE(phone->text(), QStringLiteral("(11)3333-4444"));
    phone->selectAll();
    // Ten bare digits are typed and the mask puts the brackets and the dash around them. The row
    // receives the text with these literals, in the same form as the number inserted above.
    QTest::keyClicks(phone, QStringLiteral("2144445555"));
    QCOMPARE(m_cursor->value(QStringLiteral("Telefone")).toString(),
             QStringLiteral("(21)4444-5555"));
    // Emptied, the box stores no value, not its mask's literals.
    phone->selectAll();
    QTest::keyClick(phone, Qt::Key_Delete);
    QVERIFY(m_cursor->isNull(QStringLiteral("Telefone")));
}

void TestRecordForm::choicesChecksAndOptionsShowAndWriteTheRow() {
    m_db->db().insertRow(QStringLiteral("tbfornecedor"),
                         {{QStringLiteral("Codigo"), 1},
                          {QStringLiteral("Situacao"), QStringLiteral("Ativo")},
                          {QStringLiteral("CndPagamento"), QStringLiteral("S")},
                          {QStringLiteral("Contato"), QStringLiteral("B")}});
    // The second row covers the values that fit nothing: a situation outside the list, no
    // CndPagamento at all, and a Contato that neither option stands for.
    m_db->db().insertRow(QStringLiteral("tbfornecedor"),
                         {{QStringLiteral("Codigo"), 2},
                          {QStringLiteral("Situacao"), QStringLiteral("Suspenso")},
                          {QStringLiteral("Contato"), QStringLiteral("Z")}});
    openSuppliers();
    auto* situation = m_form->bindChoice(new QComboBox(m_window.get()), QStringLiteral("Situacao"),
                                         {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    auto* check = new QCheckBox(m_window.get());
    m_form->bindCheck(check, QStringLiteral("CndPagamento"), QStringLiteral("S"),
                      QStringLiteral("N"));
    auto* a = new QRadioButton(m_window.get());
    auto* b = new QRadioButton(m_window.get());
    m_form->bindOptions({{a, QStringLiteral("A")}, {b, QStringLiteral("B")}},
                        QStringLiteral("Contato"));
    m_window->show();
    m_form->showRow();
    QCOMPARE(situation->currentText(), QStringLiteral("Ativo"));
    QVERIFY(check->isChecked());
    // The options are compared by their stored value: Contato is "B", so b is checked and a is
    // not.
    QVERIFY(!a->isChecked() && b->isChecked());

    // A stored value the list does not offer still shows; a value no option stands for checks
    // none of them.
    m_cursor->next();
    QCOMPARE(situation->currentText(), QStringLiteral("Suspenso"));
    // The two offered choices plus the stored "Suspenso". The extra entry belongs to the row being
    // shown: back on the first row the count is 2 again.
    QCOMPARE(situation->count(), 3);
    QVERIFY(!check->isChecked());
    QVERIFY(!a->isChecked() && !b->isChecked());
    QCOMPARE(m_cursor->state(), Cursor::State::Browse);

    m_cursor->first();
    QCOMPARE(situation->count(), 2);
    situation->setCurrentIndex(1);
    // QComboBox sends activated() for a user's choice but not for setCurrentIndex(), so the test
    // emits it by hand to stand for a pick from the list.
    Q_EMIT situation->activated(1);
    // The box is checked because the row holds "S", so one click clears it and "N" has to be
    // written.
    QTest::mouseClick(check, Qt::LeftButton);
    QTest::mouseClick(a, Qt::LeftButton);
    QCOMPARE(m_cursor->state(), Cursor::State::Edit);
    // stored() reads the table, so the three changes have to be posted before they can be
    // compared.
    QVERIFY(m_cursor->post());
    QCOMPARE(stored(QStringLiteral("Situacao")), QStringLiteral("Inativo"));
    QCOMPARE(stored(QStringLiteral("CndPagamento")), QStringLiteral("N"));
    QCOMPARE(stored(QStringLiteral("Contato")), QStringLiteral("A"));
}

void TestRecordForm::buttonsFollowTheStateAndTheirOwnRules() {
    addSupplier(1, QStringLiteral("ACME"), 5);
    addSupplier(2, QStringLiteral("BETA"), 5);
    openSuppliers();
    auto* name = m_form->bindText(new QLineEdit(m_window.get()), QStringLiteral("Nome"));
    QList<QPushButton*> buttons;
    for (int i = 0; i < 4; ++i)
        buttons << new QPushButton(m_window.get());
    for (int i = 0; i < 4; ++i)
        m_moves << new QToolButton(m_window.get());
    QPushButton* save = buttons[0];
    QPushButton* addNew = buttons[1];
    QPushButton* remove = buttons[2];
    QPushButton* own = buttons[3];
    bool allowed = false;
    m_form->setEditButtons({save});
    m_form->setBrowseButtons({addNew});
    m_form->setRowButtons({remove, own});
    // The rule captures the flag by reference and reads its value at the time of asking, so the
    // test can change the answer later without setting a new rule.
    m_form->setButtonRule(own, [&allowed] { return allowed; });
    m_form->setNavigator(m_moves[0], m_moves[1], m_moves[2], m_moves[3],
                         RecordForm::Moves::WhileBrowsing);
    m_form->showRow();
    // The order of the list is save, addNew, remove, own, then the first and the last move button.
    // The literals below read in that order.
    const auto states = [&] {
        QList<bool> list;
        for (QAbstractButton* button :
             {static_cast<QAbstractButton*>(save), static_cast<QAbstractButton*>(addNew),
              static_cast<QAbstractButton*>(remove), static_cast<QAbstractButton*>(own),
              static_cast<QAbstractButton*>(m_moves[0]), static_cast<QAbstractButton*>(m_moves[3])})
            list << button->isEnabled();
        return list;
    };
    // On the first row all four moves are on: this navigator does not follow the position.
    QCOMPARE(states(), (QList<bool>{false, true, true, false, true, true}));
    allowed = true;
    // The form cannot know that a captured flag has changed, so the new answer shows after an
    // explicit updateButtons().
    m_form->updateButtons();
    QCOMPARE(states(), (QList<bool>{false, true, true, true, true, true}));
    typeText(name, QStringLiteral("X"));
    // While a row is edited, remove goes off but own stays on although both are row buttons: a
    // button with a rule follows the rule, not its group.
    QCOMPARE(states(), (QList<bool>{true, false, false, true, false, false}));
    // The typed X is dropped first, so that the two removals start from Browse with both rows
    // still in the table.
    QVERIFY(m_cursor->cancel());
    QVERIFY(m_cursor->remove());
    QVERIFY(m_cursor->remove());
    // With the table empty, remove goes off because there is no row, while own still follows its
    // rule. The moves stay on, as this navigator looks at the state and not at the rows.
    QCOMPARE(states(), (QList<bool>{false, true, false, true, true, true}));
}

void TestRecordForm::leavingWithTheRowBeingEdited_data() {
    QTest::addColumn<bool>("newRow");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("saveRefuses");
    QTest::addColumn<bool>("left");
    // This column says whether the leaving callback is run, not whether it succeeds. The refusing
    // save therefore has it true while left is false.
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("rows");
    QTest::newRow("nothing being edited")
        << false << QString() << QString() << false << true << false << 1;
    QTest::newRow("an untouched new row is dropped")
        << true << QString() << QString() << false << true << false << 1;
    QTest::newRow("a typed new row is saved")
        << true << QStringLiteral("BETA") << QString() << false << true << true << 2;
    QTest::newRow("a typed edit is saved")
        << false << QStringLiteral("BETA") << QString() << false << true << true << 1;
    QTest::newRow("a save that refuses keeps the window")
        << false << QStringLiteral("BETA") << QString() << true << false << true << 1;
    // Here the callback must not run at all: the unreadable discount stops the leaving before any
    // save is tried.
    QTest::newRow("a number box holding no number keeps the window")
        << false << QStringLiteral("BETA") << QStringLiteral("1,2,3") << false << false << false
        << 1;
}

void TestRecordForm::leavingWithTheRowBeingEdited() {
    QFETCH(bool, newRow);
    QFETCH(QString, typed);
    QFETCH(QString, discount);
    QFETCH(bool, saveRefuses);
    QFETCH(bool, left);
    QFETCH(bool, saved);
    QFETCH(int, rows);
    addSupplier(1, QStringLiteral("ACME"), 5);
    openSuppliers();
    m_name = m_form->bindText(new QLineEdit(m_window.get()), QStringLiteral("Nome"));
    m_discount = m_form->bindNumber(new QLineEdit(m_window.get()), QStringLiteral("Desconto"));
    int saves = 0;
    // The call is counted before the outcome is decided, so a refusal counts too. With saveRefuses
    // set, the && skips post() and the row stays in Edit.
    m_form->setLeaving([&] {
        ++saves;
        return !saveRefuses && m_cursor->post();
    });
    m_window->show();
    m_form->showRow();
    if (newRow)
        QVERIFY(m_cursor->append());
    if (!typed.isEmpty()) {
        // Selecting first makes the typed name replace "ACME", so the row ends up holding exactly
        // the text searched for below.
        m_name->selectAll();
        typeText(m_name, typed);
    }
    if (!discount.isEmpty()) {
        m_discount->setText(discount);
        // The message is queued in this case alone; in the others cleanup() would find it still
        // waiting and fail.
        m_messages->expect(QStringLiteral("'%1' não é um número válido").arg(discount));
    }
    QCOMPARE(m_form->leave(), left);
    QCOMPARE(saves, saved ? 1 : 0);
    QCOMPARE(
        Query::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbfornecedor\"")).toInt(),
        rows);
    // The row count cannot tell an edit that was saved from one that was dropped, as both leave
    // one row. Searching for the typed name can.
    if (left && !typed.isEmpty())
        QCOMPARE(Query::scalar(m_db->db(),
                               QStringLiteral("SELECT COUNT(*) FROM \"tbfornecedor\" "
                                              "WHERE \"Nome\" = :nome"),
                               {{QStringLiteral("nome"), typed}})
                     .toInt(),
                 1);
    // Leaving ends in Browse, and staying keeps the row open, so the typed text is not lost when
    // the window remains.
    QCOMPARE(m_cursor->state() != Cursor::State::Browse, !left);
}

// Makes the program's main(), with the QApplication the widgets need. The .moc include below is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRecordForm)
#include "tst_recordform.moc"
