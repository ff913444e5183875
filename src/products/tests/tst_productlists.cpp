/*
 * Checks the editable name lists for categories, brands and units, with the same tests run once
 * for each list. The global data rows choose the list, and kind() and productField() read the
 * current row, so the test bodies name no table or field themselves. A typical test fills the
 * table directly, opens a ProductList, acts on it and then reads the table again through stored().
 * Messages to the user go to a recorder, where a test sets the expected text and answer before the
 * call that shows it.
 */
#include <QTest>

#include "data/query.h"
#include "products/core/productlist.h"
#include "products/core/productlistkind.h"
#include "support/builders.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

// A test with its own rows is run for each pair of list and row, so the empty-box test with its
// two rows runs six times.
class TestProductLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();

    void addStoresTheTypedNameInUpperCase();
    void emptyBoxAddsNothing_data();
    void emptyBoxAddsNothing();
    void sameNameTwiceGivesTwoEntries();
    void overLongNameIsCutToTheField();
    void renameIsSavedByThePostAndLeavesProducts();
    void deleteAsksFirstAndLeavesProducts();
    void emptyListOffersNoRenameOrDelete();

private:
    static const ProductListKind& kind();
    QString productField() const;
    // Reads from the database and not from the open list, so an edit that is not yet posted does
    // not show. Names come back in alphabetical order.
    QStringList stored() const { return ProductList::names(m_test->db(), kind()); }
    // Inserts the names as given, past the list's own rules such as upper case. Tests call it
    // before openList().
    void fill(const QStringList& names) {
        for (const QString& name : names)
            m_test->db().insertRow(kind().table, {{kind().field, name}});
    }
    ProductList& openList() {
        m_list = std::make_unique<ProductList>(m_test->db(), m_messages, kind());
        m_list->open();
        return *m_list;
    }
    // A column name cannot be a bound parameter, so it is quoted and placed into the statement,
    // while the code is bound.
    QString productValue(double code) const {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT %1 FROM \"tbProdutos\" WHERE \"Codigo\" = :c")
                                 .arg(quoteIdentifier(productField())),
                             {{QStringLiteral("c"), code}})
            .toString();
    }

    std::unique_ptr<TestDatabase> m_test;
    RecordingMessages m_messages;
    // Declared after the database and the recorder it uses, so it is destroyed before them.
    std::unique_ptr<ProductList> m_list;
};

void TestProductLists::init() {
    m_test = std::make_unique<TestDatabase>();
    m_messages = RecordingMessages();
}

void TestProductLists::cleanup() {
    // An expected message that was not shown fails the test here, so the tests need no check of
    // their own that a message appeared.
    QVERIFY2(m_messages.done(), qPrintable(m_messages.pending()));
    // The list works on the database, so it has to go first.
    m_list.reset();
    m_test.reset();
}

// Every case runs for each list: its window and the product field that keeps a copy of its
// names.
void TestProductLists::initTestCase_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("productField");
    QTest::newRow("categories") << ProductListKind::categories().windowName
                                << QStringLiteral("Categoria");
    QTest::newRow("brands") << ProductListKind::brands().windowName << QStringLiteral("Marca");
    QTest::newRow("units") << ProductListKind::units().windowName << QStringLiteral("Unidade");
}

// Works only while a test is running, as it reads the current global row. An unknown window name
// ends the program, which is why no value is returned after the loop.
const ProductListKind& TestProductLists::kind() {
    QFETCH_GLOBAL(QString, window);
    for (const ProductListKind* k :
         {&ProductListKind::categories(), &ProductListKind::brands(), &ProductListKind::units()})
        if (k->windowName == window)
            return *k;
    qFatal("unknown list");
}

QString TestProductLists::productField() const {
    QFETCH_GLOBAL(QString, productField);
    return productField;
}

void TestProductLists::addStoresTheTypedNameInUpperCase() {
    fill({QStringLiteral("ZETA")});
    ProductList& list = openList();
    QVERIFY(list.add(QStringLiteral("caneta ação")));
    // After an add the cursor stands on the new entry, and the entry is already saved, not left
    // open for renaming.
    QCOMPARE(list.cursor().value(kind().field).toString(), QStringLiteral("CANETA AÇÃO"));
    QVERIFY(!list.isRenaming());
    QCOMPARE(stored(), (QStringList{QStringLiteral("CANETA AÇÃO"), QStringLiteral("ZETA")}));
}

void TestProductLists::emptyBoxAddsNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void TestProductLists::emptyBoxAddsNothing() {
    QFETCH(QString, typed);
    fill({QStringLiteral("A"), QStringLiteral("B")});
    ProductList& list = openList();
    // The same text is expected for all three lists, whichever of them is open.
    m_messages.expect(QStringLiteral("Preencha o nome da marca para adicionar!"));
    QVERIFY(!list.add(typed));
    QVERIFY(!list.isRenaming());
    QCOMPARE(stored(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TestProductLists::sameNameTwiceGivesTwoEntries() {
    ProductList& list = openList();
    QVERIFY(list.add(QStringLiteral("UN")));
    // Upper-casing makes the two names identical, and the list still accepts the second: it does
    // not demand unique names.
    QVERIFY(list.add(QStringLiteral("un")));
    QCOMPARE(stored(), (QStringList{QStringLiteral("UN"), QStringLiteral("UN")}));
    QCOMPARE(list.cursor().recordCount(), 2);
}

void TestProductLists::overLongNameIsCutToTheField() {
    ProductList& list = openList();
    // The width is read from the field, so the test follows the table definition. With a width of
    // 50, for example, 57 letters would be typed and 50 kept.
    const int width = list.cursor().fieldDef(kind().field).width;
    QVERIFY(width > 0);
    QVERIFY(list.add(QString(width + 7, QLatin1Char('x'))));
    QCOMPARE(stored(), QStringList{QString(width, QLatin1Char('X'))});
}

void TestProductLists::renameIsSavedByThePostAndLeavesProducts() {
    fill({QStringLiteral("VELHO"), QStringLiteral("OUTRO")});
    // The product keeps its own copy of the name, which lets the end of the test show that a
    // rename does not reach it.
    Builders(m_test->db()).product(7, {{productField(), QStringLiteral("VELHO")}});
    ProductList& list = openList();
    QVERIFY(list.cursor().locate(kind().field, QStringLiteral("VELHO")));
    QVERIFY(list.canEdit() && list.canAdd() && !list.canPost());

    // Renaming and browsing exclude each other: while a rename is open, only posting is offered,
    // and after the post adding and editing return.
    QVERIFY(list.startRename());
    QVERIFY(list.isRenaming());
    QVERIFY(!list.canAdd());
    QVERIFY(!list.canEdit());
    QVERIFY(list.canPost());
    list.rename(QStringLiteral("novo"));
    // Nothing is written before the post.
    QCOMPARE(stored(), (QStringList{QStringLiteral("OUTRO"), QStringLiteral("VELHO")}));
    QVERIFY(list.post());

    QVERIFY(!list.isRenaming());
    QVERIFY(list.canAdd() && list.canEdit() && !list.canPost());
    QCOMPARE(stored(), (QStringList{QStringLiteral("NOVO"), QStringLiteral("OUTRO")}));
    QCOMPARE(productValue(7), QStringLiteral("VELHO"));
}

void TestProductLists::deleteAsksFirstAndLeavesProducts() {
    fill({QStringLiteral("USADA"), QStringLiteral("OUTRA")});
    Builders(m_test->db()).product(9, {{productField(), QStringLiteral("USADA")}});
    ProductList& list = openList();
    QVERIFY(list.cursor().locate(kind().field, QStringLiteral("USADA")));

    // The first answer is No: remove() must report false and leave the row in place, so that the
    // second try with Yes has something to delete.
    m_messages.expect(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"), QStringLiteral("Exclusão"),
                      Messages::Icon::Question, Messages::Button::No);
    QVERIFY(!list.remove());
    QCOMPARE(stored(), (QStringList{QStringLiteral("OUTRA"), QStringLiteral("USADA")}));

    m_messages.expect(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"), QStringLiteral("Exclusão"),
                      Messages::Icon::Question, Messages::Button::Yes);
    QVERIFY(list.remove());
    QCOMPARE(stored(), QStringList{QStringLiteral("OUTRA")});
    QCOMPARE(productValue(9), QStringLiteral("USADA"));
}

void TestProductLists::emptyListOffersNoRenameOrDelete() {
    ProductList& list = openList();
    QVERIFY(list.canAdd());
    QVERIFY(!list.canEdit());
    QVERIFY(!list.canRemove());
    // An edit of an empty table would start a new row: the rename must not.
    QVERIFY(!list.startRename());
    // No question is set up here, unlike in the delete test: with nothing to delete, the refusal
    // must come without asking.
    QVERIFY(!list.remove());
    QVERIFY(!list.isRenaming());
    QVERIFY(stored().isEmpty());
}

QTEST_MAIN(TestProductLists)
#include "tst_productlists.moc"
