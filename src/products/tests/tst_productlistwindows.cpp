/*
 * Drives ProductListWindow through simulated keys and clicks and checks its widgets, its signal
 * and the table behind it. Global data rows run the whole set of tests once for each kind of list,
 * and kind() turns the current row into the matching ProductListKind. Before each test init()
 * builds a fresh database holding two names, and the test then opens the window on it with
 * showWindow(). A message the window should show has to be announced to m_messages beforehand, and
 * cleanup() fails the test if an announced one never came.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "data/query.h"
#include "products/core/productlist.h"
#include "products/core/productlistkind.h"
#include "products/ui/productlistwindow.h"
#include "support/childwidget.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"
#include "support/typing.h"

#include <memory>

class TestProductListWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();

    void captionsFollowTheList();
    void enterInTheNameBoxAddsAndClearsIt();
    void emptyBoxShowsTheMessage();
    void renameDisablesAddAndEditUntilPosted();

private:
    // Works only while a test row is running, because it reads the row's global data. init() and
    // the tests can call it, a constructor could not.
    static const ProductListKind& kind();
    // Needs init() to have run, since the window is built on m_test's database. Waiting for
    // exposure matters to the tests that check isVisible() or send input to a box.
    void showWindow() {
        m_window = std::make_unique<ProductListWindow>(m_test->db(), m_messages, kind());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Members are destroyed in reverse order, so the window goes before the messages and the
    // database it was built on, the same order cleanup() follows by hand.
    std::unique_ptr<TestDatabase> m_test;
    RecordingMessages m_messages;
    std::unique_ptr<ProductListWindow> m_window;
};

void TestProductListWindows::initTestCase_data() {
    // Columns added here are global: they are read with QFETCH_GLOBAL, and a test function needs
    // no data function of its own to run once per row.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("group");
    QTest::newRow("categories") << QStringLiteral("TFormCategoria")
                                << QStringLiteral("Cadastro Categorias")
                                << QStringLiteral("Categoria");
    QTest::newRow("brands") << QStringLiteral("TFormMarcas") << QStringLiteral("Cadastro Marcas")
                            << QStringLiteral("Marcas");
    QTest::newRow("units") << QStringLiteral("TFormMedidas") << QStringLiteral("Cadastro Medidas")
                           << QStringLiteral("Medidas");
}

const ProductListKind& TestProductListWindows::kind() {
    QFETCH_GLOBAL(QString, window);
    // A new row in initTestCase_data() also needs its kind in this list, otherwise the search
    // falls through to qFatal().
    for (const ProductListKind* k :
         {&ProductListKind::categories(), &ProductListKind::brands(), &ProductListKind::units()})
        if (k->windowName == window)
            return *k;
    // qFatal() ends the program and does not return, so no value is needed after it.
    qFatal("unknown list");
}

void TestProductListWindows::init() {
    m_test = std::make_unique<TestDatabase>();
    // A new recorder drops whatever an earlier test announced or recorded.
    m_messages = RecordingMessages();
    // Table and field come from the kind, so the same two names are set up whichever list the row
    // is about.
    m_test->db().insertRow(kind().table, {{kind().field, QStringLiteral("PRIMEIRO")}});
    m_test->db().insertRow(kind().table, {{kind().field, QStringLiteral("SEGUNDO")}});
}

void TestProductListWindows::cleanup() {
    QVERIFY2(m_messages.done(), qPrintable(m_messages.pending()));
    // The window goes first because it was built on the database that is released next.
    m_window.reset();
    m_test.reset();
}

void TestProductListWindows::captionsFollowTheList() {
    QFETCH_GLOBAL(QString, window);
    QFETCH_GLOBAL(QString, caption);
    QFETCH_GLOBAL(QString, group);
    showWindow();
    QCOMPARE(m_window->objectName(), window);
    QCOMPARE(m_window->windowTitle(), caption);
    QCOMPARE(childWidget<QGroupBox>(*m_window, "GrupoNome")->title(), group);
    QCOMPARE(childWidget<QGroupBox>(*m_window, "GrupoCadastradas")->title(),
             QStringLiteral("Cadastradas"));
    QCOMPARE(childWidget<QPushButton>(*m_window, "BtAdicionar")->text(),
             QStringLiteral("Adicionar"));
    QCOMPARE(childWidget<QPushButton>(*m_window, "BtEditar")->text(), QStringLiteral("Editar"));
    QCOMPARE(childWidget<QPushButton>(*m_window, "BtRemover")->text(), QStringLiteral("Remover"));
    auto* name = childWidget<QLineEdit>(*m_window, "EdNome");
    // The caption alone is not enough: the label must also have the name box as its buddy, which
    // ties the label to that box for keyboard and accessibility use.
    bool labelled = false;
    for (const QLabel* label : m_window->findChildren<QLabel*>())
        labelled = labelled || (label->text() == QStringLiteral("Nome:") && label->buddy() == name);
    QVERIFY(labelled);
    auto* grid = childWidget<QTableView>(*m_window, "GridCadastradas");
    // The two rows are the names inserted by init().
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    // Nothing is being edited yet, so there is nothing to post.
    QVERIFY(!childWidget<QToolButton>(*m_window, "NavGravar")->isEnabled());
}

void TestProductListWindows::enterInTheNameBoxAddsAndClearsIt() {
    showWindow();
    // The spy must exist before the key press, as it records only signals emitted after it is
    // connected.
    QSignalSpy added(m_window.get(), &ProductListWindow::nameAdded);
    auto* name = childWidget<QLineEdit>(*m_window, "EdNome");
    name->setFocus();
    // Typed in lower case and with a cedilla, so the next check covers upper-casing beyond plain
    // ASCII: "peça" becomes "PEÇA".
    typeText(name, QStringLiteral("peça"));
    QCOMPARE(name->text(), QStringLiteral("PEÇA"));
    QTest::keyClick(name, Qt::Key_Return);
    // Return adds the name without closing the window, and the box is emptied for the next one.
    QVERIFY(m_window->isVisible());
    QVERIFY(name->text().isEmpty());
    QCOMPARE(added.count(), 1);
    QCOMPARE(m_window->addedNames(), QStringList{QStringLiteral("PEÇA")});
    // PEÇA was added last but is expected first, so names() must return the names in alphabetical
    // order and not in order of entry.
    QCOMPARE(ProductList::names(m_test->db(), kind()),
             (QStringList{QStringLiteral("PEÇA"), QStringLiteral("PRIMEIRO"),
                          QStringLiteral("SEGUNDO")}));
}

void TestProductListWindows::emptyBoxShowsTheMessage() {
    showWindow();
    // Announced before the click that triggers it. The same wording, "marca" included, is expected
    // for all three lists.
    m_messages.expect(QStringLiteral("Preencha o nome da marca para adicionar!"));
    QTest::mouseClick(childWidget<QPushButton>(*m_window, "BtAdicionar"), Qt::LeftButton);
    QVERIFY(m_window->addedNames().isEmpty());
    QCOMPARE(ProductList::names(m_test->db(), kind()),
             (QStringList{QStringLiteral("PRIMEIRO"), QStringLiteral("SEGUNDO")}));
}

void TestProductListWindows::renameDisablesAddAndEditUntilPosted() {
    showWindow();
    auto* grid = childWidget<QTableView>(*m_window, "GridCadastradas");
    auto* add = childWidget<QPushButton>(*m_window, "BtAdicionar");
    auto* edit = childWidget<QPushButton>(*m_window, "BtEditar");
    auto* post = childWidget<QToolButton>(*m_window, "NavGravar");
    auto* rename = childWidget<QLineEdit>(*m_window, "EdRenomear");
    QVERIFY(!rename->isVisible());
    // Row 1 is the second name, SEGUNDO. The next check shows that choosing a grid row also moves
    // the list's own cursor.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QCOMPARE(m_window->list().cursor().value(kind().field).toString(), QStringLiteral("SEGUNDO"));

    // Editing swaps the name box for the rename box, filled with the current name, and leaves
    // posting enabled while adding and a second edit are blocked.
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(rename->isVisible());
    QVERIFY(!childWidget<QLineEdit>(*m_window, "EdNome")->isVisible());
    QCOMPARE(rename->text(), QStringLiteral("SEGUNDO"));
    QVERIFY(!add->isEnabled());
    QVERIFY(!edit->isEnabled());
    QVERIFY(post->isEnabled());
    // With the old name selected, the typed text replaces it instead of being inserted into it.
    rename->selectAll();
    QTest::keyClicks(rename, QStringLiteral("terceiro"));
    QCOMPARE(rename->text(), QStringLiteral("TERCEIRO"));

    QTest::mouseClick(post, Qt::LeftButton);
    QVERIFY(!rename->isVisible());
    QVERIFY(add->isEnabled());
    QVERIFY(edit->isEnabled());
    QVERIFY(!post->isEnabled());
    // Still two names: the rename changed SEGUNDO in place and added no row.
    QCOMPARE(ProductList::names(m_test->db(), kind()),
             (QStringList{QStringLiteral("PRIMEIRO"), QStringLiteral("TERCEIRO")}));
}

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(TestProductListWindows)
#include "tst_productlistwindows.moc"
