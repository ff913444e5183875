/*
 * Drives a LedgerBook as its window would and checks what it lists, totals, writes and asks. A
 * test usually adds its rows first and then opens the book, acts on it, and compares the list or
 * reads the table by SQL to see past the filter. The start of the data tag decides whether the
 * receivables or the payables profile is used. Messages and the answers to questions are queued
 * before the call that shows them, and cleanup() fails the test if one is left over. The clock
 * stands at 18/12/2026, which fixes "today", "overdue" and "this month".
 */
#include <QTest>

#include "common/dates.h"
#include "data/query.h"
#include "finance/core/accountrules.h"
#include "finance/core/ledgerbook.h"
#include "support/testcontext.h"

#include <memory>

// Both enums are columns of the data tables below, and QTest stores a column by its meta type.
Q_DECLARE_METATYPE(RecordChoice)
Q_DECLARE_METATYPE(SearchChoice)

// The rules the receivables and payables windows share, run on both profiles: numbering, the
// save sequence and its messages, the next-month copy, receiving and reversing, the filters
// with their totals and counts, locating and the due-today reminder.
class TestLedgerBook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // QTest does not run a slot whose name ends in _data as a test, so this one can hold the table
    // that others share.
    void bothProfiles_data();
    // QTest finds a table by the test's own name with _data added, hence one forwarding slot for
    // each test that uses the shared table.
    void newRecordsTakeTheNextCodeOfTheWholeTable_data() { bothProfiles_data(); }
    void newRecordsTakeTheNextCodeOfTheWholeTable();
    void saveRefusesAMissingAmountOrReference_data() { bothProfiles_data(); }
    void saveRefusesAMissingAmountOrReference();
    void receivingOffersTheNextMonthCopy_data();
    void receivingOffersTheNextMonthCopy();
    void savingAPaidRecordAgainOffersTheCopyAgain_data() { bothProfiles_data(); }
    void savingAPaidRecordAgainOffersTheCopyAgain();
    void aCopyNeedsADueDate();
    void reversingAsksOnceAndSavesAtOnce_data() { bothProfiles_data(); }
    void reversingAsksOnceAndSavesAtOnce();
    void recordChoicesListTheirRecords_data();
    void recordChoicesListTheirRecords();
    void currentMonthInALeapFebruary();
    void aDateTypedWrongChangesNoList_data() { bothProfiles_data(); }
    void aDateTypedWrongChangesNoList();
    void searchChoicesListTheirRecords_data();
    void searchChoicesListTheirRecords();
    void aCancelledNameQuestionChangesNothing();
    void theNameAskedForIsAValue_data();
    void theNameAskedForIsAValue();
    void creditorListsOpenOnlyForReceivables_data() { bothProfiles_data(); }
    void creditorListsOpenOnlyForReceivables();
    void tabsOpenWithTheirOwnChoice_data() { bothProfiles_data(); }
    void tabsOpenWithTheirOwnChoice();
    void totalsAreSumsOfTheAmountsInCents();
    void locatingByCodeAndReference_data() { bothProfiles_data(); }
    void locatingByCodeAndReference();
    void theLocalizarBoxMovesToTheNearestReference();
    void theReminderListsOpenRecordsDueToday_data() { bothProfiles_data(); }
    void theReminderListsOpenRecordsDueToday();
    void theStatusBoxFollowsTheRecord_data() { bothProfiles_data(); }
    void theStatusBoxFollowsTheRecord();
    void deletingAsksFirst();
    void leavingWithAnEditSavesItOrStays();

private:
    // Depends on the data row being run, so it is meaningful only inside a test.
    const LedgerProfile& profile() const;
    std::unique_ptr<LedgerBook> openBook(const LedgerProfile& profile);
    qint64 add(const LedgerProfile& profile, const QVariantMap& fields);
    static QStringList references(const Cursor& list);
    static QStringList codes(const Cursor& list);

    // Holds the database, clock and messages that a book works with. The books are locals of the
    // tests and are gone before cleanup() resets this.
    std::unique_ptr<TestContext> m_test;
};

namespace {

// The clock's day. It is the default issue and due date of a new record and the day the reminder
// looks at.
const QDate Today(2026, 12, 18);
// Both profiles show this same text, for a saved receivable as well.
const QString Saved = QStringLiteral("Despesa Salva com sucesso!");
const QString CopyQuestion = QStringLiteral("Deseja Cadastrar Essa Conta para Mês Seguinte?");

// Serves for column names and for values alike. UTF-8 keeps accented values such as "ÁGUA" whole.
QString field(const char* name) {
    return QString::fromUtf8(name);
}

} // namespace

// Runs before each data row as well, so the receivables row and the payables row of a test start
// from separate contexts.
void TestLedgerBook::init() {
    m_test = std::make_unique<TestContext>(QDateTime(Today, QTime(10, 30)));
}

void TestLedgerBook::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// The tags are more than labels: profile() reads them to choose the ledger.
void TestLedgerBook::bothProfiles_data() {
    QTest::addColumn<bool>("payables");
    QTest::newRow("receivables") << false;
    QTest::newRow("payables") << true;
}

// Only the start of the tag counts, so "payables Mês Atual" also selects the payables. A test
// without a table may have no tag, which is why the pointer is checked first. Everything else
// falls to the receivables.
const LedgerProfile& TestLedgerBook::profile() const {
    return QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).startsWith("payables")
               ? LedgerProfile::payables()
               : LedgerProfile::receivables();
}

// The list is filled by open(), so rows that a test wants to see at the start must be added before
// this call.
std::unique_ptr<LedgerBook> TestLedgerBook::openBook(const LedgerProfile& profile) {
    auto book =
        std::make_unique<LedgerBook>(profile, m_test->db(), m_test->clock(), m_test->messages());
    book->open();
    return book;
}

// Fields left out take the builder's defaults. Tests rely on two of them: the record is unpaid and
// its amount is 100,00.
qint64 TestLedgerBook::add(const LedgerProfile& profile, const QVariantMap& fields) {
    return profile.kind == LedgerProfile::Kind::Payables ? m_test->build().payable(fields)
                                                         : m_test->build().receivable(fields);
}

QStringList TestLedgerBook::references(const Cursor& list) {
    QStringList result;
    // Cursor rows count from 1, and the result keeps the order of the list.
    for (int row = 1; row <= list.recordCount(); ++row)
        result << list.valueAt(row, AccountRules::Reference).toString();
    return result;
}

QStringList TestLedgerBook::codes(const Cursor& list) {
    QStringList result;
    // Converted to a whole number first, so a code compares as "3" whatever numeric type the
    // column delivers.
    for (int row = 1; row <= list.recordCount(); ++row)
        result << QString::number(list.valueAt(row, AccountRules::Code).toLongLong());
    return result;
}

// The next code comes from the highest in the table and not from the records listed. With 57
// records and a filter that shows just code 3, the new one must be 58 and not 4.
void TestLedgerBook::newRecordsTakeTheNextCodeOfTheWholeTable() {
    const LedgerProfile& p = profile();
    {
        auto book = openBook(p);
        QVERIFY(book->newRecord());
        QCOMPARE(book->list().value(AccountRules::Code).toInt(), 1);
        QCOMPARE(book->list().value(AccountRules::IssueDate).toDate(), Today);
        QCOMPARE(book->list().value(AccountRules::DueDate).toDate(), Today);
        // Only a profile with numbersInstalment set fills the instalment number of a new record.
        QCOMPARE(book->list().isNull(AccountRules::Instalment), !p.numbersInstalment);
        // Dropped unsaved, so that the loop below can use code 1 itself.
        book->cancel();
    }
    for (int code = 1; code <= 57; ++code)
        add(p, {{field("Codigo"), code},
                {field("Fantasia"), code == 3 ? field("ALUGUEL") : field("LUZ")}});
    auto book = openBook(p);
    // The question's text depends on the profile, so the prompt is taken from the same option that
    // chooseSearch() uses.
    m_test->messages().expectInput(p.searchOption(SearchChoice::ReferenceAll)->prompt,
                                   field("ALUGUEL"));
    QVERIFY(book->chooseSearch(SearchChoice::ReferenceAll));
    QCOMPARE(codes(book->list()), QStringList{field("3")});
    QVERIFY(book->newRecord());
    QCOMPARE(book->list().value(AccountRules::Code).toInt(), 58);
    // Starting a record lifts the filter. Otherwise the new one, whose reference is not ALUGUEL,
    // would not belong to the list being shown.
    QVERIFY(book->list().filter().isEmpty());
    book->setField(AccountRules::Reference, field("ÁGUA"));
    book->setField(AccountRules::Amount, 10.0);
    m_test->messages().expect(Saved);
    // Focus::None means the record was saved. Any other value names the box to return to.
    QCOMPARE(book->save(), LedgerBook::Focus::None);
    QCOMPARE(book->count(), 58);
}

// Takes one record through two refusals to a successful save. A refused save keeps the edit open
// and leaves the table empty.
void TestLedgerBook::saveRefusesAMissingAmountOrReference() {
    const LedgerProfile& p = profile();
    auto book = openBook(p);
    QVERIFY(book->newRecord());
    book->setField(AccountRules::Name, field("JOSÉ"));

    // Amount and reference are both missing here, yet one message appears: the amount is checked
    // first.
    m_test->messages().expect(p.blankAmountMessage, field("Erro"), Messages::Icon::Error);
    QCOMPARE(book->save(), LedgerBook::Focus::Amount);
    QVERIFY(book->isEditing());

    // Three decimals on purpose, to see below that the save rounds to cents.
    book->setField(AccountRules::Amount, 12.345);
    m_test->messages().expect(p.blankReferenceMessage, field("Erro"), Messages::Icon::Error);
    // A missing reference sends the user to the Name box, not to the reference.
    QCOMPARE(book->save(), LedgerBook::Focus::Name);
    QVERIFY(book->isEditing());
    QCOMPARE(Query::scalar(m_test->db(),
                           QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(p.table)))
                 .toInt(),
             0);

    book->setField(AccountRules::Reference, field("CONTA DE LUZ"));
    m_test->messages().expect(Saved, LedgerBook::ConfirmTitle, Messages::Icon::Information);
    QCOMPARE(book->save(), LedgerBook::Focus::None);
    QVERIFY(!book->isEditing());
    // Stored in cents, half away from zero.
    QCOMPARE(Query::scalar(
                 m_test->db(),
                 QStringLiteral("SELECT \"Valordocumento\" FROM %1").arg(quoteIdentifier(p.table)))
                 .toDouble(),
             12.35);
}

// The copy falls on the same day of the next month, or on that month's last day when it is
// shorter. The tag carries the profile's name in front, so each date pair runs on both ledgers.
void TestLedgerBook::receivingOffersTheNextMonthCopy_data() {
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QDate>("copyDue");
    for (const char* kind : {"receivables", "payables"}) {
        const QByteArray tag(kind);
        QTest::newRow(QByteArray(tag + " 31/01 to the end of February").constData())
            << QDate(2026, 1, 31) << QDate(2026, 2, 28);
        QTest::newRow(QByteArray(tag + " 31/01 of a leap year").constData())
            << QDate(2028, 1, 31) << QDate(2028, 2, 29);
        QTest::newRow(QByteArray(tag + " 31/03 to 30/04").constData())
            << QDate(2026, 3, 31) << QDate(2026, 4, 30);
        // December leads into January of the next year.
        QTest::newRow(QByteArray(tag + " same day next month").constData())
            << QDate(2026, 12, 15) << QDate(2027, 1, 15);
        // The only pair whose copy falls in the clock's month, which decides what the payables
        // list at the end.
        QTest::newRow(QByteArray(tag + " into this month").constData())
            << QDate(2026, 11, 18) << QDate(2026, 12, 18);
    }
}

// Paying a record saves it with today's date and then offers a copy for the next month. The test
// checks the copy, the original and the list shown afterwards.
void TestLedgerBook::receivingOffersTheNextMonthCopy() {
    QFETCH(QDate, due);
    QFETCH(QDate, copyDue);
    const LedgerProfile& p = profile();
    // A second open record. The receivables list it beside the copy, while the payables leave it
    // out because it is not due in December 2026.
    add(p, {{field("Codigo"), 7}, {field("DocParcela"), 2}});
    add(p, {{field("Codigo"), 40},
            {field("Nome"), field("MARIA")},
            {field("Fantasia"), field("MENSALIDADE")},
            {field("DataVencimento"), due},
            {field("Valordocumento"), 150.5},
            {field("Observacoes"), field("nota")}});
    auto book = openBook(p);
    QVERIFY(book->list().locate(AccountRules::Code, 40.0));

    // The order is fixed: the question is answered, the payment saved, and only then is the copy
    // offered and confirmed with its due date.
    m_test->messages()
        .expect(LedgerBook::PayQuestion, LedgerBook::ConfirmTitle, Messages::Icon::Question,
                Messages::Button::Yes)
        .expect(Saved)
        .expect(CopyQuestion, LedgerBook::ConfirmTitle, Messages::Icon::Question,
                Messages::Button::Yes)
        .expect(LedgerBook::CopiedMessage + Dates::toText(copyDue) + QLatin1Char('!'));
    QVERIFY(book->toggleStatus());

    // Read from the table, since the copy may lie outside the list's filter. Its code is 41, one
    // above the highest.
    Query copy(m_test->db(),
               QStringLiteral("SELECT \"Codigo\", \"Nome\", \"Fantasia\", \"Valordocumento\", "
                              "\"DataEmissao\", \"DataVencimento\", \"DataPagamento\", "
                              "\"DocParcela\", \"Observacoes\" FROM %1 WHERE \"Codigo\" = 41")
                   .arg(quoteIdentifier(p.table)));
    copy.exec();
    QVERIFY(copy.next());
    QCOMPARE(copy.value(1).toString(), field("MARIA"));
    QCOMPARE(copy.value(2).toString(), field("MENSALIDADE"));
    QCOMPARE(copy.value(3).toDouble(), 150.5);
    // The copy is issued today, not on the original's issue date.
    QCOMPARE(copy.date(QStringLiteral("DataEmissao")), Today);
    QCOMPARE(copy.date(QStringLiteral("DataVencimento")), copyDue);
    // The copy starts unpaid, and the instalment number and the notes are not carried over.
    QVERIFY(copy.value(6).isNull());
    QVERIFY(copy.value(7).isNull());
    QVERIFY(copy.value(8).isNull());
    // The original keeps its due date and has today as its payment date, stored as ISO text.
    QCOMPARE(Query::scalar(m_test->db(),
                           QStringLiteral("SELECT \"DataPagamento\" FROM %1 WHERE \"Codigo\" = 40")
                               .arg(quoteIdentifier(p.table)))
                 .toString(),
             Dates::toIso(Today));

    // The receivables show the open records; the payables the open ones of this month.
    if (p.kind == LedgerProfile::Kind::Receivables) {
        QCOMPARE(book->filterLabel(), field("Não Pagas"));
        QCOMPARE(codes(book->list()), (QStringList{field("7"), field("41")}));
    } else {
        QCOMPARE(book->filterLabel(), field("Todas Não Pagas"));
        QCOMPARE(book->recordDates().from, field("01/12/2026"));
        QCOMPARE(book->recordDates().to, field("31/12/2026"));
        // A copy due in January or in another year lies outside 01/12 to 31/12/2026, so the
        // payables list is then empty.
        const bool thisMonth = copyDue.month() == 12 && copyDue.year() == 2026;
        QCOMPARE(codes(book->list()), thisMonth ? QStringList{field("41")} : QStringList{});
    }
}

// The copy is offered whenever a paid record is saved, not just at the moment of payment. Changing
// the name is enough.
void TestLedgerBook::savingAPaidRecordAgainOffersTheCopyAgain() {
    const LedgerProfile& p = profile();
    add(p, {{field("DataPagamento"), Today}, {field("DataVencimento"), QDate(2026, 12, 10)}});
    auto book = openBook(p);
    // The book opens on unpaid records, so the paid one must be listed before it can be edited.
    QVERIFY(book->chooseRecord(RecordChoice::Paid));
    book->setField(AccountRules::Name, field("OUTRO NOME"));
    m_test->messages().expect(Saved).expect(CopyQuestion, Messages::Button::No);
    QCOMPARE(book->save(), LedgerBook::Focus::None);
    QCOMPARE(Query::scalar(m_test->db(),
                           QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(p.table)))
                 .toInt(),
             1);
    // With the copy declined the filter stays on the paid records. Accepting it moves the list to
    // the open ones, as the test of the next-month copy shows.
    QCOMPARE(book->filterLabel(), p.recordOption(RecordChoice::Paid)->label);
    QCOMPARE(book->count(), 1);
}

// Without a due date there is no next month to reckon from, so a message takes the place of the
// copy question. The payment itself is still saved, which is why toggleStatus() returns true.
void TestLedgerBook::aCopyNeedsADueDate() {
    const LedgerProfile& p = LedgerProfile::receivables();
    // An empty QVariant stores NULL and so overrides the builder's own due date.
    add(p, {{field("DataVencimento"), QVariant()}});
    auto book = openBook(p);
    m_test->messages()
        .expect(LedgerBook::PayQuestion, Messages::Button::Yes)
        .expect(Saved)
        .expect(LedgerBook::NoDueDateMessage);
    QVERIFY(book->toggleStatus());
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbreceber\"")).toInt(),
        1);
}

void TestLedgerBook::reversingAsksOnceAndSavesAtOnce() {
    const LedgerProfile& p = profile();
    add(p, {{field("DataVencimento"), Today},
            {field("DataPagamento"), Today},
            {field("Valordocumento"), 80.0}});
    auto book = openBook(p);
    QCOMPARE(book->count(), 0);
    // The record is due today but paid, so the reminder leaves it out.
    QCOMPARE(book->reminder().cursor().recordCount(), 0);
    QVERIFY(book->chooseRecord(RecordChoice::Paid));
    QVERIFY(book->status().paid);

    // Answering No returns false and leaves the record paid.
    m_test->messages().expect(p.reverseQuestion, LedgerBook::ConfirmTitle, Messages::Icon::Question,
                              Messages::Button::No);
    QVERIFY(!book->toggleStatus());
    QVERIFY(book->status().paid);

    // No "saved" message is queued after the question: reversing writes at once without reporting
    // it.
    m_test->messages().expect(p.reverseQuestion, Messages::Button::Yes);
    QVERIFY(book->toggleStatus());
    QVERIFY(!book->isEditing());
    // The filter is still "paid", so the reversed record drops out of the list at the same moment.
    QCOMPARE(book->count(), 0);
    QVERIFY(Query::scalar(
                m_test->db(),
                QStringLiteral("SELECT \"DataPagamento\" FROM %1").arg(quoteIdentifier(p.table)))
                .isNull());
    // The reminder is refreshed by the same call. The record is open and due today again, and its
    // 80,00 counts.
    QCOMPARE(book->reminder().cursor().recordCount(), 1);
    QCOMPARE(book->reminder().totalText(), field("Total: 80,00"));
    QVERIFY(book->chooseRecord(RecordChoice::NotPaid));
    QCOMPARE(book->count(), 1);
}

// The from and to columns fill the date boxes before the choice, and fromAfter and toAfter say
// what the boxes must hold after it. Some choices read the dates, some ignore them, and some
// rewrite them.
void TestLedgerBook::recordChoicesListTheirRecords_data() {
    QTest::addColumn<RecordChoice>("choice");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("fromAfter");
    QTest::addColumn<QString>("toAfter");

    const QString dec1 = field("01/12/2026");
    const QString dec31 = field("31/12/2026");
    // The mask of an untouched date box, which counts as no date.
    const QString blank = field("__/__/____");
    const auto list = [](std::initializer_list<const char*> names) {
        QStringList result;
        for (const char* name : names)
            result << QString::fromLatin1(name);
        return result;
    };
    // OPEN-NOV (due 10/11, open), OPEN-DEC (due 18/12, open), OPEN-JAN (due 05/01, open),
    // PAID-DEC (due 05/12, paid 06/12), PAID-NOV (due 01/11, paid after the period, 02/12).
    QTest::newRow("receivables Não Paga without dates")
        << RecordChoice::NotPaid << blank << blank << list({"OPEN-NOV", "OPEN-DEC", "OPEN-JAN"})
        << field("Não Pagas") << blank << blank;
    // A single date makes no range, so the list is as if both were blank, and the date stays in
    // its box.
    QTest::newRow("receivables Não Paga with one date lists every open record")
        << RecordChoice::NotPaid << dec1 << blank << list({"OPEN-NOV", "OPEN-DEC", "OPEN-JAN"})
        << field("Não Pagas") << dec1 << blank;
    QTest::newRow("receivables Não Paga within the due dates")
        << RecordChoice::NotPaid << dec1 << dec31 << list({"OPEN-DEC"}) << field("Não Pagas")
        << dec1 << dec31;
    // The period is held against the due date, not the payment date. PAID-NOV was paid on 02/12
    // but fell due on 01/11, so December leaves it out.
    QTest::newRow("receivables Paga within the due dates")
        << RecordChoice::Paid << dec1 << dec31 << list({"PAID-DEC"}) << field("Pagas") << dec1
        << dec31;
    QTest::newRow("receivables Paga")
        << RecordChoice::Paid << blank << blank << list({"PAID-DEC", "PAID-NOV"}) << field("Pagas")
        << blank << blank;
    // Here the boxes end up as empty text, not as the blank mask.
    QTest::newRow("receivables Todas clears the dates")
        << RecordChoice::All << dec1 << dec31
        << list({"OPEN-NOV", "OPEN-DEC", "OPEN-JAN", "PAID-DEC", "PAID-NOV"})
        << field("Todas Cadastradas") << QString() << QString();
    // Range looks at the due date alone, paid or not, and the receivables give it no label.
    QTest::newRow("receivables Enter in A: lists paid and open within the dates")
        << RecordChoice::Range << dec1 << dec31 << list({"OPEN-DEC", "PAID-DEC"}) << QString()
        << dec1 << dec31;
    // Overdue means open and due before today. OPEN-DEC is due on the clock's very day and so is
    // not listed. The dates are ignored but left in their boxes.
    QTest::newRow("payables Vencidas ignores the dates")
        << RecordChoice::Overdue << dec1 << dec31 << list({"OPEN-NOV"}) << field("Vencidas") << dec1
        << dec31;
    // This choice writes the first and last day of the clock's month into the boxes and lists only
    // open records, so PAID-DEC is missing although it is due in December.
    QTest::newRow("payables Mês Atual")
        << RecordChoice::CurrentMonth << blank << blank << list({"OPEN-DEC"})
        << field("Todas Não Pagas") << dec1 << dec31;
    QTest::newRow("payables O&k") << RecordChoice::Range << dec1 << dec31
                                  << list({"OPEN-DEC", "PAID-DEC"}) << field("Todas") << dec1
                                  << dec31;
    QTest::newRow("payables Todas")
        << RecordChoice::All << dec1 << dec31
        << list({"OPEN-NOV", "OPEN-DEC", "OPEN-JAN", "PAID-DEC", "PAID-NOV"})
        << field("Todas cadastrada") << QString() << QString();
}

void TestLedgerBook::recordChoicesListTheirRecords() {
    QFETCH(RecordChoice, choice);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    QFETCH(QString, label);
    QFETCH(QString, fromAfter);
    QFETCH(QString, toAfter);
    const LedgerProfile& p = profile();
    // Each amount is double the one before, so different sets of records have different totals. A
    // total of 100,00 can only be OPEN-DEC with PAID-DEC, 20 + 80.
    const QList<std::tuple<const char*, QDate, QDate, double>> rows{
        {"OPEN-NOV", QDate(2026, 11, 10), QDate(), 10.0},
        {"OPEN-DEC", QDate(2026, 12, 18), QDate(), 20.0},
        {"OPEN-JAN", QDate(2027, 1, 5), QDate(), 40.0},
        {"PAID-DEC", QDate(2026, 12, 5), QDate(2026, 12, 6), 80.0},
        {"PAID-NOV", QDate(2026, 11, 1), QDate(2026, 12, 2), 160.0},
    };
    qint64 expected = 0;
    for (const auto& [name, due, paid, amount] : rows) {
        add(p, {{field("Fantasia"), field(name)},
                {field("DataVencimento"), due},
                {field("DataPagamento"), paid.isValid() ? QVariant(paid) : QVariant()},
                {field("Valordocumento"), amount}});
        // The expected total comes from the listed names. The amounts are whole, so turning them
        // into cents is exact.
        if (listed.contains(field(name)))
            expected += qint64(amount * 100);
    }
    auto book = openBook(p);
    // The dates must be in place first, because chooseRecord() reads them when it is called.
    book->setRecordDates({from, to});
    QVERIFY(book->chooseRecord(choice));
    QStringList shown = references(book->list());
    // Both sides are sorted, so the test says nothing about the order of the list.
    shown.sort();
    listed.sort();
    QCOMPARE(shown, listed);
    QCOMPARE(book->count(), listed.size());
    QCOMPARE(book->totalCents(), expected);
    QCOMPARE(book->filterLabel(), label);
    QCOMPARE(book->recordDates().from, fromAfter);
    QCOMPARE(book->recordDates().to, toAfter);
}

// The end of the month comes from the calendar: in 2028 February runs to the 29th. One record is
// due on that day and one on 01/03, just outside.
void TestLedgerBook::currentMonthInALeapFebruary() {
    // Set before the book is opened, so that the book sees only the new day.
    m_test->clock().set(QDateTime(QDate(2028, 2, 10), QTime(9, 0)));
    const LedgerProfile& p = LedgerProfile::payables();
    add(p, {{field("Fantasia"), field("FIM DE FEVEREIRO")},
            {field("DataVencimento"), QDate(2028, 2, 29)}});
    add(p, {{field("Fantasia"), field("MARÇO")}, {field("DataVencimento"), QDate(2028, 3, 1)}});
    auto book = openBook(p);
    QVERIFY(book->chooseRecord(RecordChoice::CurrentMonth));
    QCOMPARE(book->recordDates().from, field("01/02/2028"));
    QCOMPARE(book->recordDates().to, field("29/02/2028"));
    QCOMPARE(references(book->list()), QStringList{field("FIM DE FEVEREIRO")});
    // The receivables offer no such choice.
    auto receivables = openBook(LedgerProfile::receivables());
    // A choice the profile does not offer returns false, and no message is expected.
    QVERIFY(!receivables->chooseRecord(RecordChoice::CurrentMonth));
    QVERIFY(!receivables->chooseRecord(RecordChoice::Overdue));
}

// The dates are read before anything changes, so a wrong one leaves list and total as they were.
// Each attempt shows its message again.
void TestLedgerBook::aDateTypedWrongChangesNoList() {
    const LedgerProfile& p = profile();
    add(p, {{field("Fantasia"), field("ABERTA")}});
    add(p, {{field("Fantasia"), field("PAGA")}, {field("DataPagamento"), Today}});
    auto book = openBook(p);
    QCOMPARE(references(book->list()), QStringList{field("ABERTA")});
    const qint64 total = book->totalCents();

    // 31/02 has all its digits but is not in the calendar. The message quotes the wrong box, not
    // the good one beside it.
    book->setRecordDates({field("31/02/2026"), field("10/03/2026")});
    m_test->messages().expect(field("'31/02/2026' não é uma data válida"));
    QVERIFY(!book->chooseRecord(RecordChoice::Paid));
    m_test->messages().expect(field("'31/02/2026' não é uma data válida"));
    QVERIFY(!book->chooseRecord(RecordChoice::Range));
    // The search tab has its own pair of dates. A mask filled in halfway is an error, unlike one
    // left blank.
    book->setSearchDates({field("01/01/2026"), field("1_/03/2026")});
    m_test->messages().expect(field("'1_/03/2026' não é uma data válida"));
    QVERIFY(!book->chooseSearch(SearchChoice::Paid));
    QCOMPARE(references(book->list()), QStringList{field("ABERTA")});
    QCOMPARE(book->totalCents(), total);
    // "Todas" reads no date.
    QVERIFY(book->chooseRecord(RecordChoice::All));
    // Both records are listed although the wrong date is still in its box.
    QCOMPARE(book->count(), 2);
}

void TestLedgerBook::searchChoicesListTheirRecords_data() {
    QTest::addColumn<SearchChoice>("choice");
    QTest::addColumn<QString>("answer"); // empty: no question
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("listed");

    const QString nov1 = field("01/11/2026");
    const QString nov30 = field("30/11/2026");
    const auto list = [](std::initializer_list<const char*> names) {
        QStringList result;
        for (const char* name : names)
            result << QString::fromLatin1(name);
        return result;
    };
    // Codes: 1 LUZ due 05/11 paid, 2 LUZ due 05/12 open, 3 AGUA due 10/11 open,
    // 4 LUZ due 20/12 open.
    for (const char* kind : {"receivables", "payables"}) {
        const QByteArray tag(kind);
        // Both November records, whether paid or not.
        QTest::newRow(QByteArray(tag + " Enter in the second date").constData())
            << SearchChoice::Range << QString() << nov1 << nov30 << list({"1", "3"});
        QTest::newRow(QByteArray(tag + " paid").constData())
            << SearchChoice::Paid << QString() << QString() << QString() << list({"1"});
        QTest::newRow(QByteArray(tag + " not paid in the range").constData())
            << SearchChoice::NotPaid << QString() << nov1 << nov30 << list({"3"});
        // The answer is typed in lower case and still finds LUZ, because the name is upper-cased
        // before it is compared.
        QTest::newRow(QByteArray(tag + " reference, paid or not").constData())
            << SearchChoice::ReferenceAll << field("luz") << QString() << QString()
            << list({"1", "2", "4"});
        QTest::newRow(QByteArray(tag + " reference typed in lower case, paid").constData())
            << SearchChoice::ReferencePaid << field("luz") << QString() << QString() << list({"1"});
        // Reference, payment and dates apply together. Code 4 is also an open LUZ, but it is due
        // on 20/12, after the range.
        QTest::newRow(QByteArray(tag + " reference, open, in the range").constData())
            << SearchChoice::ReferenceNotPaid << field("LUZ") << field("01/12/2026")
            << field("10/12/2026") << list({"2"});
        // The dates are passed in but must not narrow the list.
        QTest::newRow(QByteArray(tag + " all").constData())
            << SearchChoice::All << QString() << nov1 << nov30 << list({"1", "2", "3", "4"});
    }
    // Code 2 was due on 05/12 and code 3 on 10/11. Code 4 is due on 20/12, two days after the
    // clock's day, and is not overdue yet.
    QTest::newRow("payables overdue ignores the dates")
        << SearchChoice::Overdue << QString() << field("01/12/2026") << field("31/12/2026")
        << list({"2", "3"});
}

void TestLedgerBook::searchChoicesListTheirRecords() {
    QFETCH(SearchChoice, choice);
    QFETCH(QString, answer);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    const LedgerProfile& p = profile();
    add(p, {{field("Codigo"), 1},
            {field("Fantasia"), field("LUZ")},
            {field("DataVencimento"), QDate(2026, 11, 5)},
            {field("DataPagamento"), QDate(2026, 11, 6)}});
    add(p, {{field("Codigo"), 2},
            {field("Fantasia"), field("LUZ")},
            {field("DataVencimento"), QDate(2026, 12, 5)}});
    add(p, {{field("Codigo"), 3},
            {field("Fantasia"), field("AGUA")},
            {field("DataVencimento"), QDate(2026, 11, 10)}});
    add(p, {{field("Codigo"), 4},
            {field("Fantasia"), field("LUZ")},
            {field("DataVencimento"), QDate(2026, 12, 20)}});
    auto book = openBook(p);
    book->setSearchDates({from, to});
    // Only the reference choices ask something. For the others nothing is queued.
    if (!answer.isEmpty())
        m_test->messages().expectInput(p.searchOption(choice)->prompt, answer);
    QVERIFY(book->chooseSearch(choice));
    QStringList shown = codes(book->list());
    // Sorting as text is enough, since the codes have one digit.
    shown.sort();
    QCOMPARE(shown, listed);
    QCOMPARE(book->count(), listed.size());
    // None of the four records sets an amount, so each counts with the builder's 100,00, or 10000
    // cents.
    QCOMPARE(book->totalCents(), listed.size() * 10000);
    // Listing everything also empties the search dates.
    if (choice == SearchChoice::All) {
        QVERIFY(book->searchDates().from.isEmpty());
        QVERIFY(book->searchDates().to.isEmpty());
    }
}

// Cancelling is not the same as an empty answer: the choice returns false and the list stays as it
// was.
void TestLedgerBook::aCancelledNameQuestionChangesNothing() {
    const LedgerProfile& p = LedgerProfile::receivables();
    add(p, {{field("Fantasia"), field("LUZ")}});
    add(p, {{field("Fantasia"), field("AGUA")}});
    auto book = openBook(p);
    // Moves off the first record, so that the question is asked with a known reference at hand.
    QVERIFY(book->list().locate(AccountRules::Reference, field("AGUA")));
    // The question offers the current record's reference.
    m_test->messages().expectInput(field("Entre com o nome da referência"), std::nullopt);
    QVERIFY(!book->chooseSearch(SearchChoice::ReferenceAll));
    QCOMPARE(book->count(), 2);
    QCOMPARE(m_test->messages().shown().last().prompt.title, field("Filtrar"));
}

// The answer is upper-cased and then compared with the whole reference. A trailing asterisk turns
// it into a prefix. Other characters, quotes included, stand for themselves.
void TestLedgerBook::theNameAskedForIsAValue_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("listed");
    // XAB is also in the table and must stay out, because the text has to match from the start.
    QTest::newRow("a trailing asterisk is a prefix")
        << field("ab*") << QStringList{field("AB"), field("ABACAXI"), field("ABC")};
    QTest::newRow("without it the name is equal") << field("AB") << QStringList{field("AB")};
    QTest::newRow("a quote is part of the name") << field("D'AGUA") << QStringList{field("D'AGUA")};
    // The answer is compared as one text, which no record bears. Read as a condition it would list
    // all seven records.
    QTest::newRow("a quote cannot change the condition") << field("X' OR '1'='1") << QStringList{};
    // Upper-casing limited to ASCII would leave "ç" and "ã" as they are and miss the record.
    QTest::newRow("accented letters are upper-cased") << field("ção") << QStringList{field("ÇÃO")};
}

void TestLedgerBook::theNameAskedForIsAValue() {
    QFETCH(QString, answer);
    QFETCH(QStringList, listed);
    const LedgerProfile& p = LedgerProfile::receivables();
    for (const char* name : {"AB", "ABACAXI", "ABC", "XAB", "D'AGUA", "DAGUA", "ÇÃO"})
        add(p, {{field("Fantasia"), QString::fromUtf8(name)}});
    auto book = openBook(p);
    m_test->messages().expectInput(field("Entre com o nome da referência"), answer);
    QVERIFY(book->chooseSearch(SearchChoice::ReferenceAll));
    QStringList shown = references(book->list());
    shown.sort();
    QCOMPARE(shown, listed);
}

// JOÃO has one paid and one open record. The receivables show the open one alone, the payables
// show both. PEDRO checks that the name filters at all.
void TestLedgerBook::creditorListsOpenOnlyForReceivables() {
    const LedgerProfile& p = profile();
    add(p, {{field("Nome"), field("JOÃO")}, {field("DataPagamento"), Today}});
    add(p, {{field("Nome"), field("JOÃO")}});
    add(p, {{field("Nome"), field("PEDRO")}});
    auto book = openBook(p);
    // Typed in lower case with its accent, so creditor names too are upper-cased before the
    // comparison.
    m_test->messages().expectInput(p.searchOption(SearchChoice::Creditor)->prompt, field("joão"));
    QVERIFY(book->chooseSearch(SearchChoice::Creditor));
    QCOMPARE(book->count(), p.kind == LedgerProfile::Kind::Receivables ? 1 : 2);
}

// Entering a tab applies a choice of its own and does not keep the previous list. The dates set
// beforehand show whether that choice clears them.
void TestLedgerBook::tabsOpenWithTheirOwnChoice() {
    const LedgerProfile& p = profile();
    add(p, {{field("Fantasia"), field("ABERTA")}});
    add(p, {{field("Fantasia"), field("PAGA")}, {field("DataPagamento"), Today}});
    auto book = openBook(p);
    book->setSearchDates({field("01/01/2020"), field("31/12/2030")});
    book->enterSearchTab();
    // The receivables open the search tab on all records and clear its dates. The payables open it
    // on the unpaid ones.
    if (p.kind == LedgerProfile::Kind::Receivables) {
        QCOMPARE(book->count(), 2);
        QVERIFY(book->searchDates().from.isEmpty());
    } else {
        QCOMPARE(references(book->list()), QStringList{field("ABERTA")});
    }
    book->setRecordDates({field("01/01/2020"), field("31/12/2030")});
    // The record tab opens on all records in both profiles.
    book->enterRecordTab();
    QCOMPARE(book->count(), 2);
    QVERIFY(book->recordDates().from.isEmpty());
    QCOMPARE(book->filterLabel(), p.recordOption(RecordChoice::All)->label);
}

void TestLedgerBook::totalsAreSumsOfTheAmountsInCents() {
    const LedgerProfile& p = LedgerProfile::receivables();
    // Amounts written elsewhere unrounded still count as the cents they show.
    for (double amount : {0.1, 0.2, 0.3, 1234.005, 0.004999})
        add(p, {{field("Valordocumento"), amount}});
    auto book = openBook(p);
    // Each amount is rounded to cents before it is added: 1234.005 counts as 123401 and 0.004999
    // as nothing, which makes 123461.
    QCOMPARE(book->totalCents(), 10 + 20 + 30 + 123401 + 0);
    QCOMPARE(book->totalText(), field("Total: 1.234,61"));
    QVERIFY(book->chooseRecord(RecordChoice::Paid));
    // An empty list has a total of zero, not a blank text.
    QCOMPARE(book->totalText(), field("Total: 0,00"));
}

// Locating moves the current record and filters nothing. When the answer is not found, is no
// number or is cancelled, the current record stays where it was.
void TestLedgerBook::locatingByCodeAndReference() {
    const LedgerProfile& p = profile();
    add(p, {{field("Codigo"), 5}, {field("Fantasia"), field("LUZ")}});
    add(p, {{field("Codigo"), 9}, {field("Fantasia"), field("AGUA")}});
    auto book = openBook(p);

    m_test->messages().expectInput(LedgerBook::CodePrompt, field("9"));
    book->locateCode();
    QCOMPARE(book->list().value(AccountRules::Code).toInt(), 9);
    QCOMPARE(m_test->messages().shown().last().prompt.title, p.codeLocateTitle);

    // The question is answered first and the message follows, so both are queued in that order.
    m_test->messages()
        .expectInput(LedgerBook::CodePrompt, field("77"))
        .expect(p.codeNotFoundMessage);
    book->locateCode();
    QCOMPARE(book->list().value(AccountRules::Code).toInt(), 9);

    m_test->messages()
        .expectInput(LedgerBook::CodePrompt, field("nove"))
        .expect(field("'nove' não é um número válido"));
    book->locateCode();

    // The label search compares case and all: lower case finds nothing.
    m_test->messages()
        .expectInput(LedgerBook::NamePrompt, field("luz"))
        .expect(LedgerBook::ReferenceNotFoundMessage);
    // Unlike the reference filter, this search does not upper-case the answer, so "luz" misses LUZ
    // and code 9 stays current.
    book->locateReference();
    QCOMPARE(book->list().value(AccountRules::Code).toInt(), 9);
    m_test->messages().expectInput(LedgerBook::NamePrompt, field("LUZ"));
    book->locateReference();
    QCOMPARE(book->list().value(AccountRules::Code).toInt(), 5);
    QCOMPARE(m_test->messages().shown().last().prompt.title, p.referenceLocateTitle);

    // An answer without a value is a cancelled question: no message follows, and the record found
    // before stays current.
    m_test->messages().expectInput(LedgerBook::CodePrompt, std::nullopt);
    book->locateCode();
    QCOMPARE(book->list().value(AccountRules::Code).toInt(), 5);
}

// findNearest() goes to the first reference that is equal to the text or comes after it, so it
// lands on a record even when nothing begins with what was typed.
void TestLedgerBook::theLocalizarBoxMovesToTheNearestReference() {
    const LedgerProfile& p = LedgerProfile::receivables();
    for (const char* name : {"MARIA", "ANA", "JOSÉ", "PEDRO"})
        add(p, {{field("Fantasia"), QString::fromUtf8(name)}});
    auto book = openBook(p);
    // In reference order the list is ANA, JOSÉ, MARIA, PEDRO. "JO" sorts just before JOSÉ.
    book->findNearest(field("JO"));
    QCOMPARE(book->list().value(AccountRules::Reference).toString(), QString::fromUtf8("JOSÉ"));
    // The search switches the list to the index on the reference, which gives "nearest" its
    // meaning.
    QCOMPARE(book->list().indexName(), field("byfantasia"));
    // No reference begins with N, so the next one in order is taken, which is PEDRO.
    book->findNearest(field("N"));
    QCOMPARE(book->list().value(AccountRules::Reference).toString(), field("PEDRO"));
    // The reference order stays.
    QCOMPARE(references(book->list()), (QStringList{field("ANA"), QString::fromUtf8("JOSÉ"),
                                                    field("MARIA"), field("PEDRO")}));
}

// The reminder wants records that are open and due exactly today. One due yesterday and one
// already paid must both stay out.
void TestLedgerBook::theReminderListsOpenRecordsDueToday() {
    const LedgerProfile& p = profile();
    add(p, {{field("DataVencimento"), Today.addDays(-1)}, {field("Valordocumento"), 1.0}});
    add(p, {{field("DataVencimento"), Today},
            {field("DataPagamento"), Today},
            {field("Valordocumento"), 2.0}});
    auto book = openBook(p);
    QCOMPARE(book->reminder().cursor().recordCount(), 0);
    QVERIFY(!book->reminder().hasAmount());
    QCOMPARE(book->reminder().totalText(), field("Total: 0,00"));
    QCOMPARE(book->reminder().day(), Today);

    // A new record is due today unless changed, so saving it is enough to put it in the reminder.
    QVERIFY(book->newRecord());
    book->setField(AccountRules::Reference, field("HOJE"));
    book->setField(AccountRules::Amount, 35.5);
    m_test->messages().expect(Saved);
    book->save();
    QVERIFY(book->reminder().hasAmount());
    QCOMPARE(book->reminder().totalText(), field("Total: 35,50"));
    // The list's filter does not touch it.
    QVERIFY(book->chooseRecord(RecordChoice::Paid));
    QCOMPARE(book->reminder().cursor().recordCount(), 1);
    QVERIFY(book->chooseRecord(RecordChoice::NotPaid));
    // The open list also holds yesterday's record, so the one to delete must be found first.
    QVERIFY(book->list().locate(AccountRules::Reference, field("HOJE")));
    m_test->messages().expect(LedgerBook::DeleteQuestion, LedgerBook::ConfirmTitle,
                              Messages::Icon::Question, Messages::Button::Yes);
    QVERIFY(book->remove());
    // The deletion updates the reminder as well, without the book being reopened.
    QVERIFY(!book->reminder().hasAmount());
}

void TestLedgerBook::theStatusBoxFollowsTheRecord() {
    const LedgerProfile& p = profile();
    add(p, {{field("Codigo"), 1}, {field("DataPagamento"), QDate(2026, 12, 1)}});
    add(p, {{field("Codigo"), 2}});
    auto book = openBook(p);
    // Lists both records, since the opening list would hide the paid one.
    QVERIFY(book->chooseRecord(RecordChoice::All));
    QVERIFY(book->list().locate(AccountRules::Code, 1.0));
    // A copy of the state at this moment. It does not follow the list, so status() is called again
    // after the move to code 2.
    LedgerBook::Status status = book->status();
    QVERIFY(status.paid);
    // The caption for a paid record comes from the profile, while the one for an open record is
    // the same in both.
    QCOMPARE(status.caption, p.paidCaption);
    QCOMPARE(status.date, field("01/12/2026"));
    QCOMPARE(status.button, field("Desfazer Pag."));
    QVERIFY(book->list().locate(AccountRules::Code, 2.0));
    status = book->status();
    QVERIFY(!status.paid);
    QCOMPARE(status.caption, field("Não Paga"));
    // An open record has no payment date, and the box then gets empty text.
    QVERIFY(status.date.isEmpty());
    QCOMPARE(status.button, field("Quitar Agora"));
}

void TestLedgerBook::deletingAsksFirst() {
    const LedgerProfile& p = LedgerProfile::payables();
    // No fields given: the builder's defaults are enough for a record that is only to be deleted.
    add(p, {});
    auto book = openBook(p);
    // No keeps the record, and remove() returns false, as it also does further down when the list
    // is empty.
    m_test->messages().expect(LedgerBook::DeleteQuestion, Messages::Button::No);
    QVERIFY(!book->remove());
    QCOMPARE(book->count(), 1);
    m_test->messages().expect(LedgerBook::DeleteQuestion, Messages::Button::Yes);
    QVERIFY(book->remove());
    QCOMPARE(book->count(), 0);
    // The total is worked out again after the deletion.
    QCOMPARE(book->totalCents(), 0);
    // Nothing to delete, nothing asked.
    QVERIFY(!book->remove());
}

// leave() and a new choice treat an open edit alike: an untouched new record is dropped, a changed
// one is saved, and a refused save keeps the user where he is.
void TestLedgerBook::leavingWithAnEditSavesItOrStays() {
    const LedgerProfile& p = LedgerProfile::receivables();
    auto book = openBook(p);
    // A new record nobody typed into is dropped, also by a move or a choice.
    QVERIFY(book->newRecord());
    QVERIFY(book->chooseRecord(RecordChoice::Paid));
    QVERIFY(!book->isEditing());
    QVERIFY(book->newRecord());
    QVERIFY(book->leave());
    // Both records above were dropped, so the table is still empty.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbreceber\"")).toInt(),
        0);

    QVERIFY(book->newRecord());
    // One field typed is enough to make the record worth saving, so leaving now runs the same
    // checks as save().
    book->setField(AccountRules::Name, field("ANA"));
    m_test->messages().expect(p.blankAmountMessage);
    QVERIFY(!book->leave());
    QVERIFY(book->isEditing());
    // The choice tries to save the same edit, meets the same refusal and changes nothing.
    m_test->messages().expect(p.blankAmountMessage);
    QVERIFY(!book->chooseRecord(RecordChoice::All));
    book->setField(AccountRules::Amount, 5.0);
    book->setField(AccountRules::Reference, field("VENDA"));
    m_test->messages().expect(Saved);
    // With amount and reference filled in, leaving saves without asking first, and only the usual
    // message appears.
    QVERIFY(book->leave());
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Nome\" FROM \"tbreceber\""))
                 .toString(),
             field("ANA"));
}

// Creates the application object and runs the slots. The moc output is included below because the
// class lives in this source file.
QTEST_MAIN(TestLedgerBook)
#include "tst_ledgerbook.moc"
