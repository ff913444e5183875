#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

private:
    void addSupplier(int code, const QString& name, double discount);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Cursor> m_cursor;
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

void TestRecordForm::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_window.reset();
    m_moves.clear();
    m_cursor.reset();
    m_messages.reset();
    m_db.reset();
}

void TestRecordForm::addSupplier(int code, const QString& name, double discount) {
    m_db->db().insertRow(QStringLiteral("tbfornecedor"), {{QStringLiteral("Codigo"), code},
                                                          {QStringLiteral("Nome"), name},
                                                          {QStringLiteral("Desconto"), discount}});
}

void TestRecordForm::theBoxesShowTheCurrentRow() {
    addSupplier(1, QStringLiteral("ACME"), 5);
    addSupplier(2, QStringLiteral("BETA"), 7.5);
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->setIndexName(QStringLiteral("byCodigo"));
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    m_code = m_form->bindNumber(new QLineEdit(m_window.get()), QStringLiteral("Codigo"));
    m_name = m_form->bindText(new QLineEdit(m_window.get()), QStringLiteral("Nome"), true);
    m_discount = m_form->bindNumber(new QLineEdit(m_window.get()), QStringLiteral("Desconto"),
                                    QStringLiteral("#,##0.00"));
    m_form->showRow();
    QCOMPARE(m_code->text(), QStringLiteral("0001"));
    QCOMPARE(m_name->text(), QStringLiteral("ACME"));
    QCOMPARE(m_discount->text(), QStringLiteral("5,00"));
    QCOMPARE(m_name->maxLength(), 100);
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
    m_db->db().insertRow(QStringLiteral("tbfornecedor"),
                         {{QStringLiteral("Codigo"), 2},
                          {QStringLiteral("TipoServico"), QStringLiteral("PEÇAS")},
                          {QStringLiteral("CndPagamento"), QStringLiteral("Boleto")}});
    m_cursor->refresh();
    m_cursor->last();
    QCOMPARE(notes->toPlainText(), QStringLiteral("PEÇAS"));
    QCOMPARE(terms->currentText(), QStringLiteral("Boleto"));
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
    QVERIFY(!m_save->isEnabled());
    QVERIFY(m_new->isEnabled());
    QStringList edited;
    connect(m_form, &RecordForm::edited, this, [&](const QString& field) { edited << field; });
    m_name->setCursorPosition(4);
    typeText(m_name, QStringLiteral(" ltda"));
    QCOMPARE(m_name->text(), QStringLiteral("ACME LTDA"));
    QCOMPARE(m_cursor->state(), Cursor::State::Edit);
    QCOMPARE(m_cursor->value(QStringLiteral("Nome")).toString(), QStringLiteral("ACME LTDA"));
    QVERIFY(m_save->isEnabled());
    QVERIFY(!m_new->isEnabled());
    QCOMPARE(edited.size(), 5);
    QVERIFY(m_cursor->post());
    QVERIFY(!m_save->isEnabled());
    QCOMPARE(Query::scalar(m_db->db(), QStringLiteral("SELECT \"Nome\" FROM \"tbfornecedor\""))
                 .toString(),
             QStringLiteral("ACME LTDA"));
}

void TestRecordForm::aNumberOrADateReachesTheRowOnceItReadsAsOne_data() {
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("a number with a decimal comma")
        << false << QStringLiteral("12,5") << QVariant(12.5);
    QTest::newRow("a number with thousands")
        << false << QStringLiteral("1.234,5") << QVariant(1234.5);
    QTest::newRow("a number emptied") << false << QString() << QVariant();
    QTest::newRow("a date") << true << QStringLiteral("31012027") << QVariant(QDate(2027, 1, 31));
}

void TestRecordForm::aNumberOrADateReachesTheRowOnceItReadsAsOne() {
    QFETCH(bool, date);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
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
    box->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, typed);
    QCOMPARE(m_cursor->isNull(field), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(m_cursor->value(field), stored);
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
    m_window->show();
    m_form->showRow();
    due->setFocus();
    due->selectAll();
    QTest::keyClicks(due, QStringLiteral("3102"));
    // Half a date leaves the stored one.
    QCOMPARE(m_cursor->value(QStringLiteral("DataVencimento")).toDate(), QDate(2026, 1, 1));
    amount->setText(QStringLiteral("1,2,3"));
    m_messages->expect(QStringLiteral("'1,2,3' não é um número válido"));
    QVERIFY(!m_form->commit());
    QTRY_COMPARE(QApplication::focusWidget(), amount);
    amount->setText(QStringLiteral("9"));
    m_messages->expect(QStringLiteral("'31/02/' não é uma data válida"));
    QVERIFY(!m_form->commit());
    QCOMPARE(m_cursor->value(QStringLiteral("Valordocumento")).toDouble(), 9.0);
}

void TestRecordForm::theNavigatorFollowsThePosition() {
    for (int code = 1; code <= 3; ++code)
        addSupplier(code, QStringLiteral("F%1").arg(code), 0);
    m_cursor = std::make_unique<Cursor>(m_db->db());
    m_cursor->setIndexName(QStringLiteral("byCodigo"));
    m_cursor->open(QStringLiteral("tbfornecedor"));
    m_window = std::make_unique<QWidget>();
    m_form = new RecordForm(*m_cursor, *m_messages, m_window.get());
    for (int i = 0; i < 4; ++i)
        m_moves << new QToolButton(m_window.get());
    m_form->setNavigator(m_moves[0], m_moves[1], m_moves[2], m_moves[3],
                         RecordForm::Moves::ByPositionWhileBrowsing);
    const auto states = [this] {
        QList<bool> list;
        for (QToolButton* b : std::as_const(m_moves))
            list << b->isEnabled();
        return list;
    };
    QCOMPARE(states(), (QList<bool>{false, false, true, true}));
    m_moves[2]->click();
    QCOMPARE(m_cursor->recNo(), 2);
    QCOMPARE(states(), (QList<bool>{true, true, true, true}));
    m_moves[3]->click();
    QCOMPARE(states(), (QList<bool>{true, true, false, false}));
    // This window does not move while a row is edited.
    QVERIFY(m_cursor->edit());
    QCOMPARE(states(), (QList<bool>{false, false, false, false}));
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
    QVERIFY(m_cursor->append());
    QVERIFY(m_code->text().isEmpty());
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
    QTest::keyClicks(m_name, QStringLiteral("NOVA"));
    QCOMPARE(m_cursor->state(), Cursor::State::Insert);
    QCOMPARE(m_name->text(), QStringLiteral("NOVA"));
    QCOMPARE(m_cursor->value(QStringLiteral("Nome")).toString(), QStringLiteral("NOVA"));
}

QTEST_MAIN(TestRecordForm)
#include "tst_recordform.moc"
