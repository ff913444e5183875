/*
 * Checks Products, the logic behind the product screen, without any window: editing states and the
 * buttons they allow, the rules for saving and deleting, searching, price calculation, stock
 * balance and picture choice. A test first adds its records through m_build, then calls open(),
 * which creates the Products object and settles it on a record. Questions and notices go to
 * m_messages, where the expected text and the answer are queued before the call that triggers
 * them; cleanup() fails if one is left over. Outcomes are compared on the cursor and, through
 * stored(), in the table itself.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "data/database.h"
#include "data/query.h"
#include "products/core/products.h"
#include "support/builders.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

namespace {

const QString Code = QStringLiteral("Codigo");

// Actions that buttonsFollowEditingStates() replays in the order given by a data row.
enum class Step { Open, Insert, Edit, Save, Cancel, Delete };
// The different ways of arriving at a product, or of asking about its stock, after which its
// balance must have been written to the table.
enum class Look {
    Navigator,
    SearchText,
    SearchRow,
    RefreshButton,
    StockField,
    Delete,
    CloseReports
};

// Reads the table directly instead of the cursor, so it shows what was really saved and not a
// pending edit. The field name is placed into the SQL text because a column name cannot be bound
// as a parameter; the code is bound.
QVariant stored(Database& db, double code, const QString& field) {
    return Query::scalar(
        db, QStringLiteral("SELECT \"%1\" FROM \"tbProdutos\" WHERE \"Codigo\" = :c").arg(field),
        {{QStringLiteral("c"), code}});
}

// COUNT(*) includes rows whose code is null, so an unfinished record counts as well.
int productCount(Database& db) {
    return Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"tbProdutos\"")).toInt();
}

} // namespace

// Data columns hold their values in QVariants, so both enums and the list of steps have to be
// known to Qt's type system.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Look)
Q_DECLARE_METATYPE(QList<Step>)

class TestProducts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void emptyTableStartsNewProductWithDefaults();
    void opensOnLastProductLocked();
    void buttonsFollowEditingStates_data();
    void buttonsFollowEditingStates();
    void novoProdutoFillsBlankRecord();
    void saveRefusesAndWritesNothing_data();
    void saveRefusesAndWritesNothing();
    void savedNewProductLocksItsCode();
    void saveChangesWithoutEditIsRefused();
    void calculoVenda_data();
    void calculoVenda();
    void findByCode_data();
    void findByCode();
    void localizarDropsUnsavedChanges();
    void deleteRefusedWhileEntriesExist();
    void deleteWithSalesOnlyAsksAndRefreshesNext();
    void lookingAtProductStoresBalance_data();
    void lookingAtProductStoresBalance();
    void searchByNameGoesToNearest();
    void serviceHidesStockFields();
    void pictureChoice();

private:
    // Records the test wants to start from must be inserted before this call. The reference stays
    // valid until the next open() or until cleanup(), both of which replace or release the object.
    Products& open() {
        m_products = std::make_unique<Products>(m_test->db(), m_messages);
        m_products->open();
        return *m_products;
    }

    // m_products comes last so that it is destroyed first, ahead of the messages and the database
    // it was built on.
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Builders> m_build;
    RecordingMessages m_messages;
    std::unique_ptr<Products> m_products;
};

void TestProducts::init() {
    m_test = std::make_unique<TestDatabase>();
    m_build = std::make_unique<Builders>(m_test->db());
    m_messages = RecordingMessages();
}

void TestProducts::cleanup() {
    // Checked before anything is released: a message that was queued but never shown fails the
    // test, with the pending ones in the output.
    QVERIFY2(m_messages.done(), qPrintable(m_messages.pending()));
    // Released from the top down: Products and the builders were both made with the database that
    // goes last.
    m_products.reset();
    m_build.reset();
    m_test.reset();
}

void TestProducts::emptyTableStartsNewProductWithDefaults() {
    Products& p = open();
    // With no product to show, open() goes straight into a new record.
    QVERIFY(p.isInserting());
    QCOMPARE(p.cursor().state(), Cursor::State::Insert);
    const Cursor& c = p.cursor();
    QCOMPARE(c.value(QStringLiteral("MonitorarEstq")).toString(), QStringLiteral("S"));
    QCOMPARE(c.value(QStringLiteral("PermiteVenda")).toString(), QStringLiteral("S"));
    for (const char* field : {"Estoque", "EstoqueMinimo", "PrecoCusto", "Margem"}) {
        // The null check is needed besides the value, because a null converted to double is also
        // 0.0.
        QVERIFY2(!c.isNull(QString::fromLatin1(field)), field);
        QCOMPARE(c.value(QString::fromLatin1(field)).toDouble(), 0.0);
    }
    // The code is the one field left null: the user has to type it, so it is not locked and there
    // is nothing to copy yet.
    QVERIFY(c.isNull(Code));
    QVERIFY(!p.codeLocked());
    QVERIFY(!p.copyCodeVisible());
}

void TestProducts::opensOnLastProductLocked() {
    // The largest code is inserted in the middle, so opening on it shows that "last" means the
    // highest code and not the latest row.
    m_build->product(30);
    m_build->product(7891234567895);
    m_build->product(5);
    Products& p = open();
    QCOMPARE(p.cursor().state(), Cursor::State::Browse);
    QCOMPARE(p.codeText(), QStringLiteral("7891234567895"));
    QVERIFY(p.codeLocked());
    QVERIFY(p.copyCodeVisible());
    // A locked code refuses the change by returning false, and the record keeps its value.
    QVERIFY(!p.setCode(QStringLiteral("1")));
    QCOMPARE(p.cursor().value(Code).toDouble(), 7891234567895.0);
}

void TestProducts::buttonsFollowEditingStates_data() {
    // Each row starts with Step::Open, since no Products object exists before it.
    QTest::addColumn<QList<Step>>("steps");
    // addNew, save, alterar, cancel, navigator, search, report, barcode
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("browsing after open")
        << QList<Step>{Step::Open}
        << QList<bool>{true, false, false, false, true, true, true, false};
    // Save and barcode are on for a new record only. Moving, searching and reports are off,
    // leaving save or cancel as the ways on.
    QTest::newRow("inserting") << QList<Step>{Step::Open, Step::Insert}
                               << QList<bool>{false, true, false, true, false, false, false, true};
    // An existing product is stored through alterar and not through save. Navigation is off, but
    // search and reports stay available.
    QTest::newRow("editing an existing product")
        << QList<Step>{Step::Open, Step::Edit}
        << QList<bool>{false, false, true, true, false, true, true, false};
    QTest::newRow("browsing after save")
        << QList<Step>{Step::Open, Step::Edit, Step::Save}
        << QList<bool>{true, false, false, false, true, true, true, false};
    // Cancelling a new record returns to an existing one, so the buttons match those right after
    // opening.
    QTest::newRow("browsing after cancel")
        << QList<Step>{Step::Open, Step::Insert, Step::Cancel}
        << QList<bool>{true, false, false, false, true, true, true, false};
    QTest::newRow("after a delete")
        << QList<Step>{Step::Open, Step::Delete}
        << QList<bool>{true, false, false, false, true, true, true, false};
}

void TestProducts::buttonsFollowEditingStates() {
    QFETCH(QList<Step>, steps);
    QFETCH(QList<bool>, expected);
    // Two products, so that one is left after the delete step and the object can go back to
    // browsing.
    m_build->product(1);
    m_build->product(2);
    for (Step step : steps) {
        switch (step) {
        case Step::Open:
            open();
            break;
        case Step::Insert:
            QVERIFY(m_products->novoProduto());
            break;
        case Step::Edit:
            // Setting a field on a browsed record starts the edit by itself; there is no separate
            // step for it.
            m_products->setField(QStringLiteral("Descricao"), QStringLiteral("OUTRO"));
            break;
        case Step::Save:
            QVERIFY(m_products->saveChanges());
            break;
        case Step::Cancel:
            m_products->cancel();
            break;
        case Step::Delete:
            // Queued in the order they appear: the question, answered with Yes, then the notice
            // that the product is gone.
            m_messages.expect(Products::DeleteQuestion, Messages::Button::Yes)
                .expect(Products::DeletedMessage);
            QVERIFY(m_products->remove());
            break;
        }
    }
    const Products::Buttons& b = m_products->buttons();
    // The order must match the one listed at the expected column, as the lists are compared
    // position by position.
    const QList<bool> actual{b.addNew,    b.save,   b.alterar, b.cancel,
                             b.navigator, b.search, b.report,  b.barcode};
    QCOMPARE(actual, expected);
}

void TestProducts::novoProdutoFillsBlankRecord() {
    // A row left without a code. open() must treat it as a new product, with the defaults filled
    // in, although the table is not empty.
    m_test->db().insertRow(QStringLiteral("tbProdutos"),
                           {{QStringLiteral("Descricao"), QStringLiteral("SOBRA")}});
    Products& p = open();
    QVERIFY(p.isInserting());
    QCOMPARE(p.cursor().value(QStringLiteral("MonitorarEstq")).toString(), QStringLiteral("S"));
    QVERIFY(p.setCode(QStringLiteral("789")));
    p.setField(QStringLiteral("Descricao"), QStringLiteral("CABO"));
    // Numbers are typed with a decimal comma.
    QVERIFY(p.setNumber(QStringLiteral("Valor"), QStringLiteral("12,50")));
    QVERIFY(p.save());
    // Still one row: the save filled the blank record instead of adding a second one.
    QCOMPARE(productCount(m_test->db()), 1);
    QCOMPARE(stored(m_test->db(), 789, QStringLiteral("Descricao")).toString(),
             QStringLiteral("CABO"));
}

void TestProducts::saveRefusesAndWritesNothing_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    // Description and price are missing too, so two refusals would fit. The duplicate code must be
    // the one reported.
    QTest::newRow("code already saved, before the required fields")
        << QStringLiteral("10") << QString() << QString() << Products::DuplicateCodeMessage;
    QTest::newRow("no code") << QString() << QStringLiteral("CABO") << QStringLiteral("5")
                             << Products::RequiredFieldsMessage;
    // A description made of spaces counts as missing.
    QTest::newRow("no description") << QStringLiteral("11") << QStringLiteral("  ")
                                    << QStringLiteral("5") << Products::RequiredFieldsMessage;
    QTest::newRow("no sale price") << QStringLiteral("11") << QStringLiteral("CABO") << QString()
                                   << Products::RequiredFieldsMessage;
}

void TestProducts::saveRefusesAndWritesNothing() {
    QFETCH(QString, code);
    QFETCH(QString, description);
    QFETCH(QString, price);
    QFETCH(QString, message);
    m_build->product(10);
    Products& p = open();
    QVERIFY(p.novoProduto());
    // An empty code is accepted here and refused only at saving, as the row without a code shows.
    // The same goes for the empty price below.
    QVERIFY(p.setCode(code));
    p.setField(QStringLiteral("Descricao"), description);
    QVERIFY(p.setNumber(QStringLiteral("Valor"), price));
    m_messages.expect(message);
    QVERIFY(!p.save());
    QCOMPARE(productCount(m_test->db()), 1);
    // After a refusal the record stays open with save still available, so the entries can be
    // corrected.
    QCOMPARE(p.cursor().state(), Cursor::State::Insert);
    QVERIFY(p.buttons().save);
}

void TestProducts::savedNewProductLocksItsCode() {
    m_build->product(10);
    Products& p = open();
    QVERIFY(p.novoProduto());
    // Opening on product 10 locked the code; starting a new product must release it.
    QVERIFY(!p.codeLocked());
    QVERIFY(p.setCode(QStringLiteral("1234567890123")));
    // The lock waits for the save: the code may be corrected while it is typed.
    QVERIFY(!p.codeLocked());
    p.setField(QStringLiteral("Descricao"), QStringLiteral("CABO"));
    QVERIFY(p.setNumber(QStringLiteral("Valor"), QStringLiteral("3")));
    QVERIFY(p.save());
    QVERIFY(p.codeLocked());
    QVERIFY(p.copyCodeVisible());
    // Neither field was set in this test, so these are the defaults of the new record, now written
    // to the table.
    QCOMPARE(stored(m_test->db(), 1234567890123, QStringLiteral("Estoque")).toDouble(), 0.0);
    QCOMPARE(stored(m_test->db(), 1234567890123, QStringLiteral("PermiteVenda")).toString(),
             QStringLiteral("S"));
}

void TestProducts::saveChangesWithoutEditIsRefused() {
    m_build->product(10);
    Products& p = open();
    // Saving without a pending edit is answered with a notice and false instead of passing
    // silently.
    m_messages.expect(Products::NoChangeMessage);
    QVERIFY(!p.saveChanges());
}

void TestProducts::calculoVenda_data() {
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("margin");
    // False means one of the two texts is not a number. The price column then holds the old price,
    // 10.0, which must be left as it was.
    QTest::addColumn<bool>("computed");
    QTest::addColumn<double>("price");
    // The margin is a percentage added to the cost: 10 + 10 * 35 / 100 = 13.5.
    QTest::newRow("whole margin") << QStringLiteral("10,00") << QStringLiteral("35") << true
                                  << 13.5;
    // Gives 3.33 + 1.10889 = 4.43889; rounding to cents would store 4.44 and fail.
    QTest::newRow("fraction kept unrounded")
        << QStringLiteral("3,33") << QStringLiteral("33,3") << true << 3.33 + 3.33 * 33.3 / 100;
    // The point separates thousands and the comma decimals, so the text is 1234.5 and the price
    // 1234.5 + 123.45 = 1357.95.
    QTest::newRow("thousands separator")
        << QStringLiteral("1.234,50") << QStringLiteral("10") << true << 1234.5 + 1234.5 * 10 / 100;
    // A margin below zero is allowed and lowers the price: 100 - 10 = 90.
    QTest::newRow("negative margin")
        << QStringLiteral("100") << QStringLiteral("-10") << true << 90.0;
    QTest::newRow("cost not a number")
        << QStringLiteral("abc") << QStringLiteral("10") << false << 10.0;
    // An empty text is not taken as zero; it is refused like any other text that is not a number.
    QTest::newRow("empty margin") << QStringLiteral("5") << QString() << false << 10.0;
}

void TestProducts::calculoVenda() {
    QFETCH(QString, cost);
    QFETCH(QString, margin);
    QFETCH(bool, computed);
    QFETCH(double, price);
    m_build->product(10, {{QStringLiteral("Valor"), 10.0}});
    Products& p = open();
    // The message quotes the text that failed: the cost in the "abc" row, the empty margin in the
    // other.
    if (!computed)
        m_messages.expect(
            Products::notANumberMessage(cost == QStringLiteral("abc") ? cost : margin));
    const std::optional<double> result = p.calculoVenda(cost, margin);
    QCOMPARE(result.has_value(), computed);
    // A calculated price goes into the record at once, which also starts an edit. A refused
    // calculation leaves both price and state alone.
    QCOMPARE(p.cursor().value(QStringLiteral("Valor")).toDouble(), price);
    QCOMPARE(p.isEditing(), computed);
}

void TestProducts::findByCode_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("shown");
    QTest::newRow("13 digits") << QStringLiteral("7891234567895") << QString() << 7891234567895.0;
    // Zeros in front do not count, so a code copied in its 13-digit form is found as 42.
    QTest::newRow("leading zeros") << QStringLiteral("0000000000042") << QString() << 42.0;
    // When nothing is found the cursor stays on 9999999999999, the product shown after opening.
    QTest::newRow("absent") << QStringLiteral("43") << Products::NotFoundMessage << 9999999999999.0;
    QTest::newRow("not a number") << QStringLiteral("78A")
                                  << Products::notANumberMessage(QStringLiteral("78A"))
                                  << 9999999999999.0;
    // All digits, but one more than the 13 a code may have, so it is refused as not being a
    // number.
    QTest::newRow("14 digits") << QStringLiteral("78912345678951")
                               << Products::notANumberMessage(QStringLiteral("78912345678951"))
                               << 9999999999999.0;
}

void TestProducts::findByCode() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, shown);
    m_build->product(42);
    m_build->product(7891234567895);
    // Being the highest code, this is where open() lands. The rows that look for another product
    // therefore prove a real move.
    m_build->product(9999999999999);
    Products& p = open();
    if (!message.isEmpty())
        m_messages.expect(message);
    QCOMPARE(p.findByCode(typed), message.isEmpty());
    QCOMPARE(p.cursor().value(Code).toDouble(), shown);
}

void TestProducts::localizarDropsUnsavedChanges() {
    m_build->product(42);
    m_build->product(50);
    Products& p = open();
    // Changes product 50, the one open() landed on, and leaves the edit unsaved.
    p.setField(QStringLiteral("Descricao"), QStringLiteral("MUDADO"));
    // Queues the text the user would type into the prompt that localizar() shows.
    m_messages.expectInput(Products::FindPrompt, QStringLiteral("42"));
    QVERIFY(p.localizar());
    QCOMPARE(p.cursor().state(), Cursor::State::Browse);
    QCOMPARE(p.cursor().value(Code).toDouble(), 42.0);
    // The table still has the description given by the builder, so the pending edit was dropped
    // and not saved on leaving the record.
    QCOMPARE(stored(m_test->db(), 50, QStringLiteral("Descricao")).toString(),
             QStringLiteral("PRODUTO 50"));
    QCOMPARE(m_messages.shown().constLast().prompt.title, Products::FindTitle);
}

void TestProducts::deleteRefusedWhileEntriesExist() {
    m_build->product(42);
    // One stock entry is enough to block the delete. Only the refusal is queued, as the user must
    // not be asked to confirm something that cannot be done.
    m_build->stockEntry(42, 5);
    Products& p = open();
    m_messages.expect(Products::HasEntriesMessage);
    QVERIFY(!p.remove());
    QCOMPARE(productCount(m_test->db()), 1);
}

void TestProducts::deleteWithSalesOnlyAsksAndRefreshesNext() {
    m_build->product(41);
    m_build->product(42);
    m_build->stockEntry(41, 8);
    // Product 42 has a sale but no stock entry, and sales do not block a delete.
    m_build->sale({}, {{42, 2, 5, QStringLiteral("S")}});
    Products& p = open();
    QCOMPARE(p.cursor().value(Code).toDouble(), 42.0);
    // This first round also checks title and icon. Answering No must leave both products in place.
    m_messages.expect(Products::DeleteQuestion, Products::DeleteTitle, Messages::Icon::Question,
                      Messages::Button::No);
    QVERIFY(!p.remove());
    QCOMPARE(productCount(m_test->db()), 2);
    m_messages.expect(Products::DeleteQuestion, Messages::Button::Yes)
        .expect(Products::DeletedMessage);
    QVERIFY(p.remove());
    QCOMPARE(productCount(m_test->db()), 1);
    // With the highest code gone, the product before it becomes current.
    QCOMPARE(p.cursor().value(Code).toDouble(), 41.0);
    // Arriving on 41 also stores its balance: the single entry of 8 and no sales. The cursor must
    // show the new value too, not the one it had read earlier.
    QCOMPARE(stored(m_test->db(), 41, QStringLiteral("Estoque")).toDouble(), 8.0);
    QCOMPARE(p.cursor().value(QStringLiteral("Estoque")).toDouble(), 8.0);
}

void TestProducts::lookingAtProductStoresBalance_data() {
    QTest::addColumn<Look>("look");
    QTest::newRow("navigator") << Look::Navigator;
    QTest::newRow("keystroke in the search box") << Look::SearchText;
    QTest::newRow("row of the search grid") << Look::SearchRow;
    QTest::newRow("refresh button") << Look::RefreshButton;
    QTest::newRow("read-only stock field") << Look::StockField;
    QTest::newRow("after a delete") << Look::Delete;
    QTest::newRow("reports panel closed") << Look::CloseReports;
}

void TestProducts::lookingAtProductStoresBalance() {
    QFETCH(Look, look);
    m_build->product(1, {{QStringLiteral("Descricao"), QStringLiteral("ARRUELA")}});
    m_build->product(2, {{QStringLiteral("Descricao"), QStringLiteral("BUCHA")}});
    m_build->product(3, {{QStringLiteral("Descricao"), QStringLiteral("CABO")}});
    // The movements of product 1 add up to 10 + 0.5 - 3 - 1 = 6.5: two entries, less one sale and
    // one service order.
    m_build->stockEntry(1, 10);
    m_build->stockEntry(1, 0.5);
    m_build->sale({}, {{1, 3, 5, QStringLiteral("S")}});
    m_build->serviceOrder({{QStringLiteral("OsOc"), QStringLiteral("PV")}},
                          {{1, 1, 5, QStringLiteral("S")}});
    Products& p = open();
    // open() landed on product 3, so the balance of product 1 has not been stored yet. Each branch
    // below has to bring it there.
    QCOMPARE(stored(m_test->db(), 1, QStringLiteral("Estoque")).toDouble(), 0.0);
    switch (look) {
    case Look::Navigator:
        p.first();
        break;
    case Look::SearchText:
        // ARRUELA is the nearest description to "A", so a single typed letter already arrives at
        // product 1.
        p.search(QStringLiteral("A"), Products::SearchBy::Description);
        break;
    case Look::SearchRow:
        p.searchRowChosen(1);
        break;
    case Look::RefreshButton:
        p.first();
        // Going to the first product has already stored the balance, so the column is set back to
        // 0 to make sure atualizaEstoque() is what restores it.
        Query::run(m_test->db(), QStringLiteral("UPDATE \"tbProdutos\" SET \"Estoque\" = 0"));
        p.atualizaEstoque();
        break;
    case Look::StockField:
        // Moves the cursor itself and not through Products::first(), since entering the stock
        // field is the action being checked.
        p.cursor().first();
        m_messages.expect(Products::StockFieldNotice);
        p.stockFieldEntered();
        break;
    case Look::Delete:
        // Code 0 sorts in front of product 1, so after it is deleted product 1 is the next record.
        m_build->product(0.0, {{QStringLiteral("Descricao"), QStringLiteral("AAA")}});
        // The row was added behind the open cursor's back, so the cursor must be refreshed before
        // it can move there.
        p.cursor().refresh();
        p.cursor().first();
        m_messages.expect(Products::DeleteQuestion, Messages::Button::Yes)
            .expect(Products::DeletedMessage);
        QVERIFY(p.remove());
        break;
    case Look::CloseReports:
        // The panel has to be opened with a filter first; closing it must then end on product 1,
        // although the screen was on product 3 before.
        p.showMonitoredOnly();
        p.closeReports();
        break;
    }
    // All seven ways end on product 1, so one set of checks serves them all: the table and the
    // cursor must both have 6.5.
    QCOMPARE(p.cursor().value(Code).toDouble(), 1.0);
    QCOMPARE(stored(m_test->db(), 1, QStringLiteral("Estoque")).toDouble(), 10.5 - 3 - 1);
    QCOMPARE(p.cursor().value(QStringLiteral("Estoque")).toDouble(), 6.5);
}

void TestProducts::searchByNameGoesToNearest() {
    m_build->product(1, {{QStringLiteral("Descricao"), QStringLiteral("ARRUELA")}});
    m_build->product(2, {{QStringLiteral("Descricao"), QStringLiteral("CADEADO")}});
    m_build->product(3, {{QStringLiteral("Descricao"), QStringLiteral("BUCHA")}});
    Products& p = open();
    // No description starts with CAB. In alphabetical order CADEADO is the first one after it, so
    // the search stops at product 2 instead of failing.
    p.search(QStringLiteral("CAB"), Products::SearchBy::Description);
    QCOMPARE(p.cursor().value(Code).toDouble(), 2.0);
    p.search(QStringLiteral("2"), Products::SearchBy::Code);
    QCOMPARE(p.cursor().value(Code).toDouble(), 2.0);
    // Arriving by search gives a saved product, so its code is locked just as after opening.
    QVERIFY(p.codeLocked());
}

void TestProducts::serviceHidesStockFields() {
    m_build->product(1);
    Products& p = open();
    QVERIFY(p.stockFieldsVisible());
    // Marking the product as a service switches stock monitoring to N, and the stock fields
    // disappear with it.
    p.setService(true);
    QVERIFY(!p.stockFieldsVisible());
    QCOMPARE(p.cursor().value(QStringLiteral("MonitorarEstq")).toString(), QStringLiteral("N"));
    // Switching back restores both, even though nothing was saved in between.
    p.setService(false);
    QVERIFY(p.stockFieldsVisible());
    QCOMPARE(p.cursor().value(QStringLiteral("MonitorarEstq")).toString(), QStringLiteral("S"));
    p.setPermiteVenda(false);
    QVERIFY(!p.permiteVenda());
    // One save stores the whole edit that the setters above started.
    QVERIFY(p.saveChanges());
    QCOMPARE(stored(m_test->db(), 1, QStringLiteral("PermiteVenda")).toString(),
             QStringLiteral("N"));
}

void TestProducts::pictureChoice() {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("cabo.jpg"));
    // The file stays empty, since only its presence matters to the choice made here.
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m_build->product(1);
    Products& p = open();
    QCOMPARE(p.picture(folder.path()).kind, Products::Picture::Kind::NoPicture);
    QFile own(folder.filePath(Products::NoPictureFile));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    QCOMPARE(p.picture(folder.path()).path, own.fileName());

    // An empty file name plays a dismissed file dialog: choosePicture() returns false and no edit
    // may be started.
    m_messages.expectFile(QString());
    QVERIFY(!p.choosePicture());
    QCOMPARE(p.cursor().state(), Cursor::State::Browse);
    m_messages.expectFile(picture);
    QVERIFY(p.choosePicture());
    QCOMPARE(p.picture(folder.path()).kind, Products::Picture::Kind::File);
    QCOMPARE(p.picture(folder.path()).path, picture);
    p.setField(QStringLiteral("FotoProduto"), folder.filePath(QStringLiteral("sumiu.jpg")));
    QCOMPARE(p.picture(folder.path()).kind, Products::Picture::Kind::Keep);
}

// No widgets are available in this program, so Products must do all of the above without them.
QTEST_GUILESS_MAIN(TestProducts)
#include "tst_products.moc"
