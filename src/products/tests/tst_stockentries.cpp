/*
 * Exercises the life of a stock entry in StockEntries: opening the table, starting an entry,
 * filling it, saving, deleting, finding, and copying a product from the picker. Each test starts
 * from a fresh database with three products, adds its rows, and then calls openEntries().
 * Questions and warnings are scripted in m_messages before the call that raises them, and
 * cleanup() fails the test if one is still pending. Outcomes are checked both on the StockEntries
 * object and by reading the tables directly, so a state that was only changed in memory does not
 * pass as saved.
 */
#include <QFile>
#include <QTest>

#include "data/database.h"
#include "data/databaseerror.h"
#include "data/transaction.h"
#include "data/query.h"
#include "products/core/stockbalance.h"
#include "products/core/stockentries.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/smalldisk.h"
#include "support/testdatabase.h"

#include <memory>

using Result = StockEntries::Result;
using Button = Messages::Button;

// QTest runs every test function and data row on one instance of this class, so whatever a test
// changes in the members has to be set up again in init().
class TestStockEntries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnTheLastEntryInCodeOrder();
    void newEntryNeedsTheProductShown_data();
    void newEntryNeedsTheProductShown();
    void newEntryStartsTodayOrFillsABlankOne_data();
    void newEntryStartsTodayOrFillsABlankOne();
    void saveRequiresEveryField_data();
    void saveRequiresEveryField();
    void answeringNoLeavesTheEntryOpen();
    void savingFinalisesAndRaisesTheBalance_data();
    void savingFinalisesAndRaisesTheBalance();
    void savingAlsoRefreshesTheProductShown();
    void failedSaveWritesNothingAndKeepsTheEntry_data();
    void failedSaveWritesNothingAndKeepsTheEntry();
    void fullDiskKeepsTheEntryAndSaysSo();
    void savedEntryIsLockedButCanBeDeleted_data();
    void savedEntryIsLockedButCanBeDeleted();
    void findMovesToTheFirstEntryOfACode_data();
    void findMovesToTheFirstEntryOfACode();
    void searchShowsOnlyDescriptionsBeginningWithTheText();
    void includeCopiesThePickedProduct();
    void includeRefusals_data();
    void includeRefusals();
    void enterInTheCodeCopiesTheDescription();

private:
    // Call it after the test's rows are inserted, since the starting entry is chosen on opening.
    // The callback reads m_shown each time it is called and not once here.
    void openEntries() {
        m_entries = std::make_unique<StockEntries>(m_test->db(), m_messages, m_clock);
        m_entries->setShownProduct([this] { return m_shown; });
        m_entries->open();
    }
    // Needs an entry opened by addNew(), because a locked one ignores setField(). It leaves out
    // the date, which addNew() has filled in, and gives the same description whatever the code.
    void fillEntry(double code, double quantity) {
        m_entries->setField(QStringLiteral("Codigo"), code);
        m_entries->setField(QStringLiteral("Descricao"), QStringLiteral("PARAFUSO"));
        m_entries->setField(QStringLiteral("Fornecedor"), QStringLiteral("FORNECEDOR UM"));
        m_entries->setField(QStringLiteral("Qtd"), quantity);
        m_entries->setField(QStringLiteral("PrecoCompra"), 2.5);
        m_entries->setField(QStringLiteral("NFiscal"), 1234.0);
    }
    // Goes to the table itself, so it sees the balance that was stored and not one worked out on
    // the fly.
    double storedStock(double code) const {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" WHERE "
                                            "\"Codigo\" = :c"),
                             {{QStringLiteral("c"), code}})
            .toDouble();
    }
    // An entry still being typed is not in the table, so this count tells a refused save from a
    // completed one.
    int entryRows() const {
        return Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbReposicao\""))
            .toInt();
    }

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Builders> m_build;
    RecordingMessages m_messages;
    FixedClock m_clock;
    // Stands for the product on display in the product page: its code, description and price.
    StockEntries::Product m_shown;
    // Declared last so that it is destroyed first; it works on the database, the messages and the
    // clock above it.
    std::unique_ptr<StockEntries> m_entries;
};

void TestStockEntries::init() {
    m_test = std::make_unique<TestDatabase>();
    m_build = std::make_unique<Builders>(m_test->db());
    // Starts with an empty script, so nothing expected or recorded by an earlier test carries
    // over.
    m_messages = RecordingMessages();
    // Two descriptions begin with the same letters in different case, which the search test relies
    // on; PORCA is the one that does not match.
    m_build->product(100, {{QStringLiteral("Descricao"), QStringLiteral("PARAFUSO")}});
    m_build->product(200, {{QStringLiteral("Descricao"), QStringLiteral("PORCA")}});
    m_build->product(300, {{QStringLiteral("Descricao"), QStringLiteral("Parafuso longo")}});
    m_shown = {100.0, QStringLiteral("PARAFUSO"), 10.0};
}

// A message that was expected but never shown fails the test here, even if all its own checks
// passed. The entries are then released before the database they use.
void TestStockEntries::cleanup() {
    QVERIFY2(m_messages.done(), qPrintable(m_messages.pending()));
    m_entries.reset();
    m_build.reset();
    m_test.reset();
}

// The rows go in as 200, 300, 100, so landing on 300 shows that the order is by code and not by
// insertion, which would give 100.
void TestStockEntries::opensOnTheLastEntryInCodeOrder() {
    m_build->stockEntry(200, 1);
    m_build->stockEntry(300, 1);
    m_build->stockEntry(100, 1);
    openEntries();
    QCOMPARE(m_entries->entries().value(QStringLiteral("Codigo")).toDouble(), 300.0);
    const StockEntries::Buttons buttons = m_entries->buttons();
    QVERIFY(buttons.addNew);
    QVERIFY(!buttons.save);
    QVERIFY(!buttons.cancel);
}

// Each row lacks one of the three values. A description of blanks counts as missing.
void TestStockEntries::newEntryNeedsTheProductShown_data() {
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QVariant>("price");
    QTest::newRow("no code") << QVariant() << QStringLiteral("PARAFUSO") << QVariant(10.0);
    QTest::newRow("no description") << QVariant(100.0) << QStringLiteral("  ") << QVariant(10.0);
    QTest::newRow("no price") << QVariant(100.0) << QStringLiteral("PARAFUSO") << QVariant();
}

void TestStockEntries::newEntryNeedsTheProductShown() {
    QFETCH(QVariant, code);
    QFETCH(QString, description);
    QFETCH(QVariant, price);
    m_build->stockEntry(100, 1);
    m_shown = {code, description, price};
    openEntries();
    // Scripted before the call, as the warning is raised inside addNew().
    m_messages.expect(StockEntries::ProductRequiredMessage);
    QCOMPARE(m_entries->addNew(), Result::ShowProductPage);
    QVERIFY(!m_entries->isEditing());
    // Still the one entry made above: the refusal leaves no half-made row behind.
    QCOMPARE(m_entries->entries().recordCount(), 1);
}

// A blank entry already in the table is reused, so saving leaves 1 row; after a dated entry a new
// one is added, 1 + 1 = 2.
void TestStockEntries::newEntryStartsTodayOrFillsABlankOne_data() {
    QTest::addColumn<bool>("dated");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<int>("rowsAfterSave");
    QTest::newRow("empty table") << false << false << 1;
    QTest::newRow("blank entry is filled") << false << true << 1;
    QTest::newRow("after a dated entry") << true << false << 2;
}

void TestStockEntries::newEntryStartsTodayOrFillsABlankOne() {
    QFETCH(bool, dated);
    QFETCH(bool, blank);
    QFETCH(int, rowsAfterSave);
    if (dated)
        m_build->stockEntry(100, 1);
    // Holds a zero quantity and no date or code, which is what makes it a blank entry.
    if (blank)
        m_test->db().insertRow(QStringLiteral("tbReposicao"), {{QStringLiteral("Qtd"), 0.0}});
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    QVERIFY(m_entries->isEditing());
    QVERIFY(!m_entries->isLocked());
    // The date comes from the injected clock, so the check cannot fail when a run passes midnight.
    QCOMPARE(m_entries->entries().value(QStringLiteral("Data")).toDate(), m_clock.today());
    const StockEntries::Buttons buttons = m_entries->buttons();
    QVERIFY(!buttons.addNew);
    QVERIFY(buttons.save);
    QVERIFY(buttons.cancel);

    fillEntry(100, 5);
    // This longer form also fixes the title and the icon of the question; the shorter one used
    // elsewhere leaves them open.
    m_messages.expect(StockEntries::SaveQuestion, StockEntries::SaveTitle, Messages::Icon::Question,
                      Button::Yes);
    QCOMPARE(m_entries->save(), Result::Done);
    QCOMPARE(entryRows(), rowsAfterSave);
}

// The supplier is filled by fillEntry() but is not in this list of required fields.
void TestStockEntries::saveRequiresEveryField_data() {
    QTest::addColumn<QString>("field");
    for (const char* field : {"Data", "Codigo", "Descricao", "Qtd", "PrecoCompra", "NFiscal"})
        QTest::newRow(field) << QString::fromLatin1(field);
}

void TestStockEntries::saveRequiresEveryField() {
    QFETCH(QString, field);
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    fillEntry(100, 5);
    // Clears one field of an otherwise complete entry, so the refusal can only come from that
    // field. For Data this undoes the date set by addNew().
    m_entries->setField(field, QVariant());
    // Only the warning is scripted: the save question must not come up while a field is missing.
    m_messages.expect(StockEntries::FieldsRequiredMessage);
    QCOMPARE(m_entries->save(), Result::ShowProductPage);
    QVERIFY(m_entries->isEditing());
    QCOMPARE(entryRows(), 0);
}

// Declining the question is no failure: the entry stays as typed, can still be changed, and
// nothing reaches the table.
void TestStockEntries::answeringNoLeavesTheEntryOpen() {
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    fillEntry(100, 5);
    m_messages.expect(StockEntries::SaveQuestion, StockEntries::SaveTitle, Messages::Icon::Question,
                      Button::No);
    QCOMPARE(m_entries->save(), Result::Refused);
    QVERIFY(m_entries->isEditing());
    QVERIFY(!m_entries->isLocked());
    QVERIFY(m_entries->buttons().save);
    QCOMPARE(entryRows(), 0);
    // A locked entry would ignore this call, so the new value of 7 proves that the entry is still
    // open to typing.
    m_entries->setField(QStringLiteral("Qtd"), 7.0);
    QCOMPARE(m_entries->entries().value(QStringLiteral("Qtd")).toDouble(), 7.0);
}

// The expected balance is the 4 already in stock plus the quantity, so -3 gives 1 and 0.25 gives
// 4.25. These values are exact in binary, so they compare without rounding trouble.
void TestStockEntries::savingFinalisesAndRaisesTheBalance_data() {
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("balance");
    QTest::newRow("ten more on four") << 10.0 << 14.0;
    QTest::newRow("negative quantity lowers it") << -3.0 << 1.0;
    QTest::newRow("fractional") << 0.25 << 4.25;
}

void TestStockEntries::savingFinalisesAndRaisesTheBalance() {
    QFETCH(double, quantity);
    QFETCH(double, balance);
    m_build->stockEntry(100, 4);
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    fillEntry(100, quantity);
    m_messages.expect(StockEntries::SaveQuestion, StockEntries::SaveTitle, Messages::Icon::Question,
                      Button::Yes);
    QCOMPARE(m_entries->save(), Result::Done);
    QCOMPARE(storedStock(100), balance);
    QVERIFY(m_entries->isLocked());
    // Saving marks the entry as final with "S", and from then on it is locked and cannot be saved
    // or cancelled.
    QCOMPARE(m_entries->entries().value(QStringLiteral("Finalizada")).toString(),
             QStringLiteral("S"));
    const StockEntries::Buttons buttons = m_entries->buttons();
    QVERIFY(buttons.addNew);
    QVERIFY(!buttons.save);
    QVERIFY(!buttons.cancel);
}

// The entry is for 100 while 200 is on display, so one save has to store two balances: 3 for the
// entry's product and 6 for the one shown.
void TestStockEntries::savingAlsoRefreshesTheProductShown() {
    m_build->stockEntry(200, 6);
    m_shown = {200.0, QStringLiteral("PORCA"), 10.0};
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    fillEntry(100, 3);
    m_messages.expect(StockEntries::SaveQuestion, Button::Yes);
    QCOMPARE(m_entries->save(), Result::Done);
    QCOMPARE(storedStock(100), 3.0);
    QCOMPARE(storedStock(200), 6.0);
}

// Each text is the middle of a CREATE TRIGGER statement and picks the write that fails: the
// balance of the entry's product 100, that of the shown product 200, or the entry itself.
void TestStockEntries::failedSaveWritesNothingAndKeepsTheEntry_data() {
    QTest::addColumn<QString>("trigger"); // a temporary trigger that makes one write fail

    QTest::newRow("the entry's balance cannot be stored")
        << QStringLiteral("BEFORE UPDATE ON \"tbProdutos\" WHEN NEW.\"Codigo\" = 100");
    QTest::newRow("the shown product's balance cannot be stored")
        << QStringLiteral("BEFORE UPDATE ON \"tbProdutos\" WHEN NEW.\"Codigo\" = 200");
    QTest::newRow("the entry cannot be written")
        << QStringLiteral("BEFORE INSERT ON \"tbReposicao\"");
}

// The entry and both balances must be saved together or not at all, so a failure at any of the
// three writes has to leave the tables and the typed entry as they were.
void TestStockEntries::failedSaveWritesNothingAndKeepsTheEntry() {
    QFETCH(QString, trigger);
    m_build->stockEntry(100, 4);
    m_build->stockEntry(200, 6);
    // Stores 4 and 6 before the fault is set up, so the later checks compare with known balances.
    // With the trigger already in place, this refresh could itself be aborted.
    StockBalance(m_test->db()).whileAtualiza();
    m_shown = {200.0, QStringLiteral("PORCA"), 10.0};
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    fillEntry(100, 10);
    // RAISE(ABORT) makes the write fail with an SQL error. A temporary trigger belongs to this
    // connection and stays out of the database file.
    Query::run(m_test->db(), QStringLiteral("CREATE TEMP TRIGGER \"falha\" ") % trigger %
                                 QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'falha'); END"));

    m_messages.expect(StockEntries::SaveQuestion, Button::Yes);
    // The error reaches the caller as an exception and not as a Result. The question comes first,
    // so it is scripted here as well.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_entries->save());
    QCOMPARE(entryRows(), 2);
    QCOMPARE(storedStock(100), 4.0);
    QCOMPARE(storedStock(200), 6.0);
    // The entry is still being typed, not saved and not locked.
    QVERIFY(m_entries->isEditing());
    QVERIFY(!m_entries->isLocked());
    QVERIFY(m_entries->buttons().save);
    QCOMPARE(m_entries->entries().value(QStringLiteral("Qtd")).toDouble(), 10.0);
    QCOMPARE(m_entries->entries().value(QStringLiteral("NFiscal")).toDouble(), 1234.0);
    // The mark that makes an entry final must not remain in memory after a failed save, or the
    // entry would look finished without being stored.
    QVERIFY(m_entries->entries().isNull(QStringLiteral("Finalizada")));

    // Once the fault is gone the same entry saves, with both balances.
    Query::run(m_test->db(), QStringLiteral("DROP TRIGGER temp.\"falha\""));
    m_messages.expect(StockEntries::SaveQuestion, Button::Yes);
    QCOMPARE(m_entries->save(), Result::Done);
    QCOMPARE(entryRows(), 3);
    // 4 + 10 = 14, with the 10 counted once although the save was tried twice.
    QCOMPARE(storedStock(100), 14.0);
    QCOMPARE(storedStock(200), 6.0);
    QVERIFY(m_entries->isLocked());
}

// Repeats the failed save with a real lack of space instead of a trigger, on a database of its own
// rather than the one from init().
void TestStockEntries::fullDiskKeepsTheEntryAndSaysSo() {
    // Declared first so that it is destroyed last, after the database whose folder lies on it.
    const SmallDisk disk;
    // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    Database::Options options;
    options.folder = disk.filePath(QStringLiteral("dados"));
    options.createFolder = true;
    options.connectionName = QStringLiteral("disco-cheio");
    options.passwordCost = Password::Cost::Minimal;
    Database db(options);
    {
        // The block ends the builder and the transaction before the entries are opened on the same
        // database.
        Builders build(db);
        Transaction rows(db);
        // Enough products that the balance refresh has pages to write.
        for (int code = 1; code <= 300; ++code)
            build.product(code,
                          {{QStringLiteral("Descricao"), QStringLiteral("PECA %1").arg(code)}});
        build.stockEntry(100, 4);
        // Committed before the refresh, which then starts from stored rows and sets the balance of
        // 100 to 4.
        rows.commit();
        StockBalance(db).whileAtualiza();
    }
    const auto stored = [&db](const QString& sql) { return Query::scalar(db, sql).toDouble(); };
    // Uses the shared m_messages, so cleanup() also checks that the questions scripted here were
    // asked.
    StockEntries entries(db, m_messages, m_clock);
    entries.setShownProduct([this] { return m_shown; });
    entries.open();
    QCOMPARE(entries.addNew(), Result::Done);
    entries.setField(QStringLiteral("Codigo"), 100.0);
    entries.setField(QStringLiteral("Descricao"), QStringLiteral("PECA 100"));
    entries.setField(QStringLiteral("Qtd"), 10.0);
    entries.setField(QStringLiteral("PrecoCompra"), 2.5);
    entries.setField(QStringLiteral("NFiscal"), 77.0);
    entries.setField(QStringLiteral("Fornecedor"), QString(100, QLatin1Char('F')));
    // Filled only now, because preparing the database also needs space; the save is the first step
    // to meet the full disk.
    disk.fill(QStringLiteral("enchimento"));

    m_messages.expect(StockEntries::SaveQuestion, Button::Yes);
    // A try block instead of the throw macro, since the condition and the text of the error are
    // checked too. If save() returns normally, QFAIL ends the test.
    try {
        entries.save();
        QFAIL("an entry was saved on a full disk");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.condition(), DatabaseError::Condition::DiskFull);
        QVERIFY(e.message().contains(QStringLiteral("disco cheio")));
    }
    const QString countSql = QStringLiteral("SELECT COUNT(*) FROM \"tbReposicao\"");
    const QString stockSql =
        QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" WHERE \"Codigo\" = 100");
    // Neither part of the save may remain: one entry and a balance of 4, as before.
    QCOMPARE(stored(countSql), 1.0);
    QCOMPARE(stored(stockSql), 4.0);
    QVERIFY(entries.isEditing());
    QCOMPARE(entries.entries().value(QStringLiteral("NFiscal")).toDouble(), 77.0);

    // Removing the filler frees the space, and the same entry must then save without being typed
    // again.
    QVERIFY(QFile::remove(disk.filePath(QStringLiteral("enchimento"))));
    m_messages.expect(StockEntries::SaveQuestion, Button::Yes);
    QCOMPARE(entries.save(), Result::Done);
    QCOMPARE(stored(countSql), 2.0);
    QCOMPARE(stored(stockSql), 14.0);
    // Closed while the database is still open; both are local to this test.
    entries.close();
}

// The same question is answered both ways; the rows left, 0 or 1, also decide the expected result
// and lock state below.
void TestStockEntries::savedEntryIsLockedButCanBeDeleted_data() {
    QTest::addColumn<Button>("answer");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("yes deletes") << Button::Yes << 0;
    QTest::newRow("no keeps") << Button::No << 1;
}

// The table holds one stored entry, so opening lands on it and it is locked from the start.
void TestStockEntries::savedEntryIsLockedButCanBeDeleted() {
    QFETCH(Button, answer);
    QFETCH(int, rowsLeft);
    m_build->stockEntry(100, 4);
    openEntries();
    QVERIFY(m_entries->isLocked());
    // Typing into a locked entry is ignored without a message: it does not start editing and the
    // quantity stays 4.
    m_entries->setField(QStringLiteral("Qtd"), 99.0);
    QVERIFY(!m_entries->isEditing());
    QCOMPARE(m_entries->entries().value(QStringLiteral("Qtd")).toDouble(), 4.0);
    QVERIFY(m_entries->buttons().remove);

    m_messages.expect(StockEntries::DeleteQuestion, StockEntries::DeleteTitle,
                      Messages::Icon::Question, answer);
    QCOMPARE(m_entries->remove(), rowsLeft == 0 ? Result::Done : Result::Refused);
    QCOMPARE(entryRows(), rowsLeft);
    // After a delete the table is empty and there is no entry left to be locked.
    QCOMPARE(m_entries->isLocked(), rowsLeft == 1);
}

// An empty optional stands for a cancelled prompt, which gives no message. The quantity tells
// which row is current: 2 is the first entry of code 200, 3 the second, and 5 the entry of code
// 300 on which the table opens.
void TestStockEntries::findMovesToTheFirstEntryOfACode_data() {
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("quantity");
    QTest::newRow("found") << std::optional<QString>(QStringLiteral("200")) << QString() << 2.0;
    // The typed text is compared as a number, so leading zeros do not matter.
    QTest::newRow("zero-padded code")
        << std::optional<QString>(QStringLiteral("0000000000200")) << QString() << 2.0;
    QTest::newRow("no entry of that code")
        << std::optional<QString>(QStringLiteral("999")) << StockEntries::NotFoundMessage << 5.0;
    QTest::newRow("not a number") << std::optional<QString>(QStringLiteral("abc"))
                                  << StockEntries::NotFoundMessage << 5.0;
    QTest::newRow("cancelled") << std::optional<QString>() << QString() << 5.0;
}

void TestStockEntries::findMovesToTheFirstEntryOfACode() {
    QFETCH(std::optional<QString>, typed);
    QFETCH(QString, message);
    QFETCH(double, quantity);
    m_build->stockEntry(200, 2);
    m_build->stockEntry(200, 3);
    m_build->stockEntry(300, 5);
    openEntries();
    m_messages.expectInput(StockEntries::FindPrompt, typed);
    // A successful search and a cancelled prompt must stay silent, and an empty message in the
    // data row means just that.
    if (!message.isEmpty())
        m_messages.expect(message);
    // Done needs both a typed code and no expected warning; a cancelled prompt gives Refused, like
    // a code that is not found.
    QCOMPARE(m_entries->find(), typed && message.isEmpty() ? Result::Done : Result::Refused);
    QCOMPARE(m_entries->entries().value(QStringLiteral("Qtd")).toDouble(), quantity);
    QCOMPARE(m_messages.shown().first().prompt.title, StockEntries::FindTitle);
}

void TestStockEntries::searchShowsOnlyDescriptionsBeginningWithTheText() {
    // Contains the searched letters but does not begin with them, so a match anywhere in the text
    // would give 3 rows instead of 2.
    m_build->product(400, {{QStringLiteral("Descricao"), QStringLiteral("ARRUELA PAR")}});
    openEntries();
    m_entries->search(QStringLiteral("par"));
    // A reference, so it also shows the result of the second search further down.
    const Cursor& picker = m_entries->picker();
    QCOMPARE(picker.recordCount(), 2);
    for (int row = 1; row <= picker.recordCount(); ++row)
        QVERIFY(picker.valueAt(row, QStringLiteral("Descricao"))
                    .toString()
                    .startsWith(QStringLiteral("PAR"), Qt::CaseInsensitive));
    QCOMPARE(picker.value(QStringLiteral("Descricao")).toString(), QStringLiteral("PARAFUSO"));
    // The picker pads the code to 12 digits, while the code list of the entry uses 13.
    QCOMPARE(picker.displayText(StockEntries::PickerCodeField), QStringLiteral("000000000100"));
    // An empty text removes the filter: the three products of init() and the one added here.
    m_entries->search(QString());
    QCOMPARE(picker.recordCount(), 4);
}

// Copying takes two steps: pick() fixes the current picker row as the selection, and include()
// writes its code and description into the open entry.
void TestStockEntries::includeCopiesThePickedProduct() {
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    // Leaves PORCA as the only match, so the row that pick() takes is certain.
    m_entries->search(QStringLiteral("POR"));
    m_entries->pick();
    QCOMPARE(m_entries->selectionText(),
             QStringLiteral("Codigo: 000000000200 / PORCA  -  Selecionado "));
    QCOMPARE(m_entries->include(), Result::Done);
    QCOMPARE(m_entries->entries().value(QStringLiteral("Codigo")).toDouble(), 200.0);
    QCOMPARE(m_entries->entries().value(QStringLiteral("Descricao")).toString(),
             QStringLiteral("PORCA"));
}

// Two different refusals: picking in an empty picker, and including without having picked although
// products are listed. Each has its own message.
void TestStockEntries::includeRefusals_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("message");
    QTest::newRow("no product in the picker")
        << QStringLiteral("XYZ") << true << StockEntries::NothingPickedMessage;
    QTest::newRow("nothing picked") << QString() << false << StockEntries::PickWithoutCodeMessage;
}

void TestStockEntries::includeRefusals() {
    QFETCH(QString, search);
    QFETCH(bool, picked);
    QFETCH(QString, message);
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    m_entries->search(search);
    if (picked)
        m_entries->pick();
    m_messages.expect(message);
    QCOMPARE(m_entries->include(), Result::Refused);
    // The refused copy must leave the code of the new entry unset.
    QVERIFY(m_entries->entries().isNull(QStringLiteral("Codigo")));
}

// Choosing a code by hand looks up its description; an unknown number is still accepted, while
// text that is not a number is refused.
void TestStockEntries::enterInTheCodeCopiesTheDescription() {
    openEntries();
    QCOMPARE(m_entries->addNew(), Result::Done);
    QCOMPARE(m_entries->productCodes(),
             QStringList({QStringLiteral("0000000000100"), QStringLiteral("0000000000200"),
                          QStringLiteral("0000000000300")}));
    // The padded text is matched by its numeric value, so it finds product 300.
    QVERIFY(m_entries->chooseCode(QStringLiteral("0000000000300")));
    QCOMPARE(m_entries->entries().value(QStringLiteral("Descricao")).toString(),
             QStringLiteral("Parafuso longo"));
    // An unknown code is kept with the description already there.
    QVERIFY(m_entries->chooseCode(QStringLiteral("555")));
    QCOMPARE(m_entries->entries().value(QStringLiteral("Codigo")).toDouble(), 555.0);
    QCOMPARE(m_entries->entries().value(QStringLiteral("Descricao")).toString(),
             QStringLiteral("Parafuso longo"));
    // Refused through the return value alone: no message is scripted for it.
    QVERIFY(!m_entries->chooseCode(QStringLiteral("12a")));
}

QTEST_GUILESS_MAIN(TestStockEntries)
#include "tst_stockentries.moc"
