/*
 * Turns one debt into monthly rows of tbreceber through InstalmentPlan, then checks the rows, the
 * refusals and the printed booklet. Each test starts from its own TestContext, which holds a
 * database, a clock fixed on 18/12/2026 and a queue of expected messages. A message is queued
 * before the call that shows it, and cleanup() fails a test that leaves one unshown. The print
 * tests run the whole chain: the plan writes the rows, a LedgerBook lists them, PaymentBooklet
 * makes a report definition from that list, and ReportRenderer turns it into pages of positioned
 * texts.
 */
#include <QTest>

#include "data/cursor.h"
#include "data/databaseerror.h"
#include "data/query.h"
#include "finance/core/instalmentplan.h"
#include "finance/core/ledgerbook.h"
#include "finance/core/paymentbooklet.h"
#include "pix/core/pixsettings.h"
#include "reporting/renderedreport.h"
#include "reporting/reportrenderer.h"
#include "support/testcontext.h"

#include <memory>

// QTest keeps the cells of a data table by meta type, so the enum must be declared before it can
// be a column. The macro has to stand at global scope.
Q_DECLARE_METATYPE(InstalmentPlan::Entry)

// A debt split into monthly receivables, all of them written or none, and the booklet printed
// from the receivables listed.
class TestInstalments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void seriesOfInstalments_data();
    void seriesOfInstalments();
    void emptyingTheCountKeepsTheLastOne();
    void theSummaryFollowsTheEntryChoice();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void aFailureHalfwayLeavesNoInstalment();
    void twoInstalmentsOnOneBookletPage();
    void threeLeavesToAPage();
    void aLongNoteStaysInItsBox();
    void anEmptyListStillPrints();

private:
    // The columns of one stored receivable that differ between instalments or come from the clock.
    // Number 0 is the entry, and the instalments proper count from 1.
    struct Row {
        int number;
        QDate due;
        double amount;
        QDate issued;
    };
    // Reads the table by SQL and not through a LedgerBook, so a list filter cannot hide a row from
    // the checks.
    QList<Row> stored();
    InstalmentPlan::Input input(const QString& date) const;

    // QTest runs all the tests on one object, so anything kept here would carry over. init()
    // replaces the context each time.
    std::unique_ptr<TestContext> m_test;
};

namespace {

// Decodes as UTF-8 because the expected texts hold accents. Read as Latin-1, the "ê" of "Carnê"
// would become two characters and match nothing.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The day the test clock shows. Issue dates are compared with it, so the results do not depend on
// the day the tests run.
const QDate Today(2026, 12, 18);

} // namespace

// QTest calls this before each row of a data table too, so the rows of one table never see each
// other's receivables.
void TestInstalments::init() {
    m_test = std::make_unique<TestContext>(QDateTime(Today, QTime(11, 0)));
}

void TestInstalments::cleanup() {
    // On failure the macro returns at once and skips the reset below. The next init() then
    // replaces the old context.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Ordered by instalment number, so that row i can be compared with entry i of an expected list
// whatever order the rows were written in.
QList<TestInstalments::Row> TestInstalments::stored() {
    Query q(m_test->db(),
            QStringLiteral("SELECT \"DocParcela\", \"DataVencimento\", \"Valordocumento\", "
                           "\"DataEmissao\" FROM \"tbreceber\" ORDER BY \"DocParcela\""));
    q.exec();
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.date(QStringLiteral("DataVencimento")),
                     q.value(2).toDouble(), q.date(QStringLiteral("DataEmissao"))});
    return rows;
}

// A complete input that generate() accepts when the date is good. The values fill the members by
// position: date, document, customer, reference, amount, notes. Reordering those text members in
// Input would still compile but would shift the values.
InstalmentPlan::Input TestInstalments::input(const QString& date) const {
    return {date,           text("000123"),         text("MARIA DA SILVA"), text("TV 50\""),
            text("100,00"), text("entrega na loja")};
}

// The count leaves the entry out, so a plan with an entry writes one row more than its count. With
// an entry the start date is the due date of number 0. Without one, the first instalment falls a
// month after the start date.
void TestInstalments::seriesOfInstalments_data() {
    QTest::addColumn<InstalmentPlan::Entry>("entry");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<QDate>>("dues");
    QTest::newRow("three with an entry")
        << InstalmentPlan::Entry::Yes << 3 << text("15/03/2027") << QList<int>{0, 1, 2, 3}
        << QList<QDate>{QDate(2027, 3, 15), QDate(2027, 4, 15), QDate(2027, 5, 15),
                        QDate(2027, 6, 15)};
    // Each due date is reckoned from the start date and not from the one before. 31/01 gives
    // 28/02, then 31/03 again. Stepping on from 28/02 would give 28/03.
    QTest::newRow("three without an entry from the end of January")
        << InstalmentPlan::Entry::No << 3 << text("31/01/2027") << QList<int>{1, 2, 3}
        << QList<QDate>{QDate(2027, 2, 28), QDate(2027, 3, 31), QDate(2027, 4, 30)};
    // The same clipping in a leap year stops at 29/02, and March is back on the 31st.
    QTest::newRow("a leap February")
        << InstalmentPlan::Entry::No << 2 << text("31/01/2028") << QList<int>{1, 2}
        << QList<QDate>{QDate(2028, 2, 29), QDate(2028, 3, 31)};
    // NotChosen writes a number 0 just as Yes does. The start date lies before the clock's day and
    // is accepted, and the series runs over the end of the year.
    QTest::newRow("nothing chosen is an entry")
        << InstalmentPlan::Entry::NotChosen << 2 << text("10/12/2026") << QList<int>{0, 1, 2}
        << QList<QDate>{QDate(2026, 12, 10), QDate(2027, 1, 10), QDate(2027, 2, 10)};
}

void TestInstalments::seriesOfInstalments() {
    QFETCH(InstalmentPlan::Entry, entry);
    QFETCH(int, count);
    QFETCH(QString, start);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<QDate>, dues);
    InstalmentPlan plan(m_test->db(), m_test->clock(), m_test->messages());
    plan.setEntry(entry);
    plan.setCountText(QString::number(count));
    // Queued first, because generate() shows the message before it returns.
    m_test->messages().expect(InstalmentPlan::GeneratedMessage);
    QVERIFY(plan.generate(input(start)));
    const QList<Row> rows = stored();
    // Compared before the loop, since a mismatch ends the test here and the loop indexes both
    // lists with the same i.
    QCOMPARE(rows.size(), numbers.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).number, numbers.at(i));
        QCOMPARE(rows.at(i).due, dues.at(i));
        // The amount typed is that of one instalment. It is not divided by the count: three
        // instalments of 100,00 and an entry make four rows of 100,00.
        QCOMPARE(rows.at(i).amount, 100.0);
        QCOMPARE(rows.at(i).issued, Today);
    }
    // DISTINCT folds rows with the same customer data into one. One result, with no second behind
    // it, means the unpaid rows agree on code, name, reference and notes.
    Query q(m_test->db(), QStringLiteral("SELECT DISTINCT \"Codigo\", \"Nome\", \"Fantasia\", "
                                         "\"Observacoes\" FROM \"tbreceber\" WHERE "
                                         "\"DataPagamento\" IS NULL"));
    q.exec();
    QVERIFY(q.next());
    // The document "000123" is stored as the number 123, without its leading zeros.
    QCOMPARE(q.value(0).toInt(), 123);
    QCOMPARE(q.value(1).toString(), text("MARIA DA SILVA"));
    QCOMPARE(q.value(2).toString(), text("TV 50\""));
    QCOMPARE(q.value(3).toString(), text("entrega na loja"));
    QVERIFY(!q.next());
}

// Clearing the box on the way to a new number must not reset the count. A new plan starts at 1,
// "4" sets it, and the empty text leaves it at 4.
void TestInstalments::emptyingTheCountKeepsTheLastOne() {
    InstalmentPlan plan(m_test->db(), m_test->clock(), m_test->messages());
    QCOMPARE(plan.count(), 1);
    plan.setCountText(text("4"));
    plan.setCountText(QString());
    QCOMPARE(plan.count(), 4);
    // Without an entry the number of rows equals the count, so four rows show that generate() used
    // the kept value.
    plan.setEntry(InstalmentPlan::Entry::No);
    m_test->messages().expect(InstalmentPlan::GeneratedMessage);
    QVERIFY(plan.generate(input(text("05/01/2027"))));
    QCOMPARE(stored().size(), 4);
}

// The number shown is the count as typed, with the entry named apart: "Entrada + 3" stands for
// four rows. The function is static and needs no plan or database.
void TestInstalments::theSummaryFollowsTheEntryChoice() {
    QCOMPARE(InstalmentPlan::summary(InstalmentPlan::Entry::Yes, text("3")),
             text("Entrada + 3 Parcela(s)"));
    QCOMPARE(InstalmentPlan::summary(InstalmentPlan::Entry::No, text("12")),
             text("Sem Entrada + 12 Parcela(s)"));
}

// Each row spoils one thing in an otherwise good input. The field column names the member to
// overwrite, and an empty name leaves the input whole, so that only the count is wrong.
void TestInstalments::refusalsWriteNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    const QString missing = InstalmentPlan::MissingFieldsMessage;
    // An untouched date mask counts as a missing field, not as a wrong date.
    QTest::newRow("no date") << text("date") << text("__/__/____") << 3 << missing;
    QTest::newRow("no document") << text("document") << QString() << 3 << missing;
    // Spaces alone count as blank.
    QTest::newRow("no customer") << text("customer") << text("  ") << 3 << missing;
    QTest::newRow("no reference") << text("reference") << QString() << 3 << missing;
    QTest::newRow("one instalment") << QString() << QString() << 1 << InstalmentPlan::TooFewMessage;
    // A date filled in completely but not in the calendar gets a message of its own, apart from
    // the one for missing fields.
    QTest::newRow("a date that is none")
        << text("date") << text("30/02/2027") << 3 << text("Data Inválida!");
    QTest::newRow("two commas") << text("amount") << text("1,,5") << 3
                                << text("'1,,5' não é um valor de parcela válido");
    // This one reads as a number and is refused for its sign, with the same wording as text that
    // is no amount. The message quotes what was typed.
    QTest::newRow("a negative amount") << text("amount") << text("-10,00") << 3
                                       << text("'-10,00' não é um valor de parcela válido");
}

void TestInstalments::refusalsWriteNothing() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, count);
    QFETCH(QString, message);
    InstalmentPlan::Input in = input(text("15/03/2027"));
    if (field == QLatin1String("date"))
        in.date = value;
    else if (field == QLatin1String("document"))
        in.document = value;
    else if (field == QLatin1String("customer"))
        in.customer = value;
    else if (field == QLatin1String("reference"))
        in.reference = value;
    else if (field == QLatin1String("amount"))
        in.amount = value;
    InstalmentPlan plan(m_test->db(), m_test->clock(), m_test->messages());
    plan.setCountText(QString::number(count));
    // Only one message is queued, so a refusal must show exactly this text, and generate() must
    // return false without touching the table.
    m_test->messages().expect(message);
    QVERIFY(!plan.generate(in));
    QVERIFY(stored().isEmpty());
}

// The trigger stops the row numbered 2 and lets other numbers through. ABORT undoes just the
// failing statement, so rows already written disappear only if the series runs in one transaction.
// The empty table at the end checks that.
void TestInstalments::aFailureHalfwayLeavesNoInstalment() {
    // The third instalment cannot be written.
    Query::run(m_test->db(), QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON \"tbreceber\" "
                                            "WHEN NEW.\"DocParcela\" = 2 BEGIN SELECT "
                                            "RAISE(ABORT, 'disco cheio'); END"));
    InstalmentPlan plan(m_test->db(), m_test->clock(), m_test->messages());
    plan.setCountText(text("5"));
    // A database failure reaches the caller as an exception. It is not turned into a message and a
    // false result, as wrong input is.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, plan.generate(input(text("15/03/2027"))));
    QVERIFY(stored().isEmpty());
}

// Follows two instalments from the plan to the page and checks texts and positions. The leaves are
// counted by their title "Carnê Pagamento", which each leaf prints once.
void TestInstalments::twoInstalmentsOnOneBookletPage() {
    InstalmentPlan plan(m_test->db(), m_test->clock(), m_test->messages());
    plan.setEntry(InstalmentPlan::Entry::No);
    plan.setCountText(text("2"));
    m_test->messages().expect(InstalmentPlan::GeneratedMessage);
    QVERIFY(plan.generate(input(text("15/03/2027"))));
    LedgerBook book(LedgerProfile::receivables(), m_test->db(), m_test->clock(),
                    m_test->messages());
    book.open();
    // Both rows fall due in 2027, yet the list shows them on opening, so no date limits the
    // receivables at first.
    QCOMPARE(book.count(), 2);
    const PaymentBooklet booklet(book.list(), PixSettings(m_test->db()));
    QCOMPARE(booklet.definition().page().size(), QSizeF(210, 297));
    QCOMPARE(booklet.definition().page().margins, QMarginsF(10, 10, 10, 10));
    const RenderedReport out = ReportRenderer::render(booklet.definition(), m_test->clock());
    QCOMPARE(out.pageCount(), 1);
    QStringList texts;
    for (const RenderedPage::Text* t : out.pages.at(0).texts())
        texts << t->text;
    QCOMPARE(texts.count(text("Carnê Pagamento")), 2);
    // Printed twice on each leaf, so two leaves give four. The same holds for the amount and the
    // issue date below.
    QCOMPARE(texts.count(text("000123")), 4);
    // The instalment number, padded to six digits, differs from leaf to leaf and so appears twice
    // in all.
    QCOMPARE(texts.count(text("000001")), 2);
    QCOMPARE(texts.count(text("000002")), 2);
    QCOMPARE(texts.count(text("100,00")), 4);
    // The start date was 15/03 and there is no entry, so the first instalment is due on 15/04. Its
    // due date stands twice on its own leaf.
    QCOMPARE(texts.count(text("15/04/2027")), 2);
    QCOMPARE(texts.count(text("18/12/2026")), 4);
    QVERIFY(texts.contains(text("MARIA DA SILVA")));
    QVERIFY(texts.contains(text("entrega na loja")));
    QVERIFY(texts.contains(text("(+) Acrescimos")));
    // The second leaf starts 72.8 mm below the first, after the 11 mm title band.
    QList<float> tops;
    for (const RenderedPage::Text* t : out.pages.at(0).texts())
        if (t->text == text("Carnê Pagamento"))
            tops << t->y;
    QCOMPARE(tops.size(), 2);
    QVERIFY(qAbs(tops.at(1) - tops.at(0) - 72.8f) < 0.01f);
    // 10 mm of top margin and 11 mm of title band put the first leaf at 21 mm or lower.
    QVERIFY(tops.at(0) >= 10 + 11);
}

// An entry and three instalments make four leaves. Three end at 21 + 3 x 72.8 = 239.4 mm. A fourth
// would reach 312.2 mm, past the lower margin at 287 mm, and so goes to a second page.
void TestInstalments::threeLeavesToAPage() {
    InstalmentPlan plan(m_test->db(), m_test->clock(), m_test->messages());
    plan.setEntry(InstalmentPlan::Entry::Yes);
    plan.setCountText(text("3"));
    m_test->messages().expect(InstalmentPlan::GeneratedMessage);
    QVERIFY(plan.generate(input(text("15/03/2027"))));
    LedgerBook book(LedgerProfile::receivables(), m_test->db(), m_test->clock(),
                    m_test->messages());
    book.open();
    const PaymentBooklet booklet(book.list(), PixSettings(m_test->db()));
    const RenderedReport out = ReportRenderer::render(booklet.definition(), m_test->clock());
    QCOMPARE(out.pageCount(), 2);
    const auto leaves = [&](int page) {
        int count = 0;
        // The comparison adds 1 for a leaf title and 0 for other texts.
        for (const RenderedPage::Text* t : out.pages.at(size_t(page)).texts())
            count += t->text == text("Carnê Pagamento");
        return count;
    };
    QCOMPARE(leaves(0), 3);
    QCOMPARE(leaves(1), 1);
}

// The note runs to more than 2,000 characters. Three leaves already fill the page, so a leaf that
// grew with its note would change the spacing or push the last one to a second page.
void TestInstalments::aLongNoteStaysInItsBox() {
    InstalmentPlan plan(m_test->db(), m_test->clock(), m_test->messages());
    plan.setEntry(InstalmentPlan::Entry::Yes);
    plan.setCountText(text("2"));
    InstalmentPlan::Input in = input(text("15/03/2027"));
    in.notes = text("Garantia de um ano com o fabricante, entrega em domicílio. ").repeated(40);
    m_test->messages().expect(InstalmentPlan::GeneratedMessage);
    QVERIFY(plan.generate(in));
    LedgerBook book(LedgerProfile::receivables(), m_test->db(), m_test->clock(),
                    m_test->messages());
    book.open();
    const PaymentBooklet booklet(book.list(), PixSettings(m_test->db()));
    const RenderedReport out = ReportRenderer::render(booklet.definition(), m_test->clock());
    QCOMPARE(out.pageCount(), 1);
    QList<float> tops;
    // The lowest bottom edge of a note text on the page. At the end it is held against the last
    // leaf's box: 1 mm up from the title text to the leaf's top, 66 mm down to the end of the box,
    // and half a millimetre of tolerance.
    float lowestNote = 0;
    for (const RenderedPage::Text* t : out.pages.at(0).texts()) {
        if (t->text == text("Carnê Pagamento"))
            tops << t->y;
        // Looks for two words of the note, because a wrapped note may arrive as several texts.
        if (t->text.startsWith(text("Garantia")) || t->text.contains(text("fabricante")))
            lowestNote = qMax(lowestNote, t->y + t->height);
    }
    QCOMPARE(tops.size(), 3);
    for (int i = 1; i < tops.size(); ++i)
        QVERIFY(qAbs(tops.at(i) - tops.at(i - 1) - 72.8f) < 0.01f);
    // The last leaf's note ends inside its box (53 + 13 mm below the leaf's top).
    QVERIFY2(lowestNote <= tops.last() - 1 + 53 + 13 + 0.5f,
             qPrintable(QString::number(lowestNote)));
}

// No receivable exists, so the booklet has no leaf. It must still render as one page with its
// title, and not as a report without pages.
void TestInstalments::anEmptyListStillPrints() {
    LedgerBook book(LedgerProfile::receivables(), m_test->db(), m_test->clock(),
                    m_test->messages());
    book.open();
    const PaymentBooklet booklet(book.list(), PixSettings(m_test->db()));
    const RenderedReport out = ReportRenderer::render(booklet.definition(), m_test->clock());
    QCOMPARE(out.pageCount(), 1);
    QCOMPARE(out.title, text("Carnê"));
}

// Supplies main() and an application object. The moc file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestInstalments)
#include "tst_instalments.moc"
