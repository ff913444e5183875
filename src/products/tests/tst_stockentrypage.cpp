/*
 * Drives the stock entry page and the stock refresh dialog with simulated clicks and keys, then
 * checks the widgets, signals and database rows that result. The page tests share one pattern:
 * init gives a fresh database with two products and two suppliers, the test adds its own rows, and
 * showPage then builds the page over them. Questions and notices go through the messages object of
 * the test context, where an expectation is queued before the action that raises it and cleanup
 * fails if one is left over. The refresh test needs no page and reaches its dialog from a timer.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "data/query.h"
#include "products/core/stockentries.h"
#include "products/core/stockreport.h"
#include "products/ui/stockentrypage.h"
#include "products/ui/stockrefreshdialog.h"
#include "support/childwidget.h"
#include "support/layouts.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

// QTest calls the private slots by name: init and cleanup run around each data row, and a slot
// ending in _data fills the table of the slot it is named after.
class TestStockEntryPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnTheLastEntryLocked();
    void newEntryTypedAndSaved();
    void newEntryWithoutProductAsksForTheProductPage();
    void longNamesDoNotWidenThePage_data();
    void longNamesDoNotWidenThePage();
    void refreshDialog_data();
    void refreshDialog();

private:
    // The callback reads m_shown when the page calls it, so a test chooses the shown product by
    // changing that member. The return type is void because QVERIFY leaves the function with a
    // plain return.
    void showPage() {
        m_page = std::make_unique<StockEntryPage>(m_test->context(), nullptr);
        m_page->setShownProduct([this] { return m_shown; });
        m_page->resize(1000, 560);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    // Reads the column straight from the table, so it tells what was written, not what the page
    // displays.
    double storedStock(double code) const {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" WHERE "
                                            "\"Codigo\" = :c"),
                             {{QStringLiteral("c"), code}})
            .toDouble();
    }

    std::unique_ptr<TestContext> m_test;
    StockEntries::Product m_shown;
    std::unique_ptr<StockEntryPage> m_page;
};

void TestStockEntryPage::init() {
    m_test = std::make_unique<TestContext>();
    m_test->build().product(100, {{QStringLiteral("Descricao"), QStringLiteral("PARAFUSO")}});
    m_test->build().product(200, {{QStringLiteral("Descricao"), QStringLiteral("PORCA")}});
    m_test->db().insertRow(QStringLiteral("tbfornecedor"),
                           {{QStringLiteral("Nome"), QStringLiteral("ZETA DISTRIBUIDORA")}});
    // Inserted after ZETA, so a supplier list in name order can be told from one in insertion
    // order.
    m_test->db().insertRow(QStringLiteral("tbfornecedor"),
                           {{QStringLiteral("Nome"), QStringLiteral("ALFA FERRAGENS")}});
    m_shown = {100.0, QStringLiteral("PARAFUSO"), 10.0};
}

void TestStockEntryPage::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    // The page was built on the context of m_test, so it has to go first. The member order gives
    // the same sequence on destruction.
    m_page.reset();
    m_test.reset();
}

void TestStockEntryPage::opensOnTheLastEntryLocked() {
    // The entries differ in product and quantity, which lets the checks tell them apart: the page
    // must stand on 200 with 7, although 100 is added after it.
    m_test->build().stockEntry(200, 7);
    m_test->build().stockEntry(100, 3);
    showPage();
    QCOMPARE(childWidget<QComboBox>(*m_page, "CbCodigo")->currentText(), QStringLiteral("200"));
    QCOMPARE(childWidget<QLineEdit>(*m_page, "EdQuantidade")->text(), QStringLiteral("7"));
    QCOMPARE(childWidget<QLineEdit>(*m_page, "EdPrecoCompra")->text(), QStringLiteral("5,00"));
    QCOMPARE(childWidget<QDateEdit>(*m_page, "EdData")->text(), QStringLiteral("05/01/2026"));
    for (const char* name :
         {"EdData", "CbCodigo", "EdProduto", "CbFornecedor", "EdQuantidade", "EdPrecoCompra",
          "EdNotaFiscal", "GrupoProdutos", "BtIncluir", "BtSalvar", "BtCancelar"})
        QVERIFY2(!childWidget<QWidget>(*m_page, name)->isEnabled(), name);
    for (const char* name : {"BtNova", "BtExcluir", "BtSair"})
        QVERIFY2(childWidget<QWidget>(*m_page, name)->isEnabled(), name);
    const auto* suppliers = childWidget<QComboBox>(*m_page, "CbFornecedor");
    // The names are checked from index 1 on; index 0 is not one of the two suppliers.
    QCOMPARE(suppliers->itemText(1), QStringLiteral("ALFA FERRAGENS"));
    QCOMPARE(suppliers->itemText(2), QStringLiteral("ZETA DISTRIBUIDORA"));
    QCOMPARE(childWidget<QTableView>(*m_page, "GridProdutos")->model()->rowCount(), 2);
    m_page->grab().save(QStringLiteral("/tmp/stockentrypage-locked.png"));
}

void TestStockEntryPage::newEntryTypedAndSaved() {
    // The builder adds the entry but leaves the stored balance at 0, which is what makes the final
    // balance of 14 meaningful.
    m_test->build().stockEntry(100, 4);
    showPage();
    QSignalSpy balance(m_page.get(), &StockEntryPage::balanceChanged);
    QTest::mouseClick(childWidget<QPushButton>(*m_page, "BtNova"), Qt::LeftButton);
    auto* code = childWidget<QComboBox>(*m_page, "CbCodigo");
    QVERIFY(code->hasFocus());
    QVERIFY(childWidget<QWidget>(*m_page, "EdQuantidade")->isEnabled());
    QVERIFY(childWidget<QPushButton>(*m_page, "BtSalvar")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(*m_page, "BtNova")->isEnabled());
    QCOMPARE(childWidget<QDateEdit>(*m_page, "EdData")->date(), m_test->clock().today());

    // Emptied first, so that the typed digits are the whole code and do not join a code already in
    // the box.
    code->lineEdit()->clear();
    QTest::keyClicks(code->lineEdit(), QStringLiteral("100"));
    QTest::keyClick(code->lineEdit(), Qt::Key_Return);
    QCOMPARE(childWidget<QLineEdit>(*m_page, "EdProduto")->text(), QStringLiteral("PARAFUSO"));
    QTest::keyClicks(childWidget<QLineEdit>(*m_page, "EdQuantidade"), QStringLiteral("10"));
    QTest::keyClicks(childWidget<QLineEdit>(*m_page, "EdPrecoCompra"), QStringLiteral("2,50"));
    QTest::keyClicks(childWidget<QLineEdit>(*m_page, "EdNotaFiscal"), QStringLiteral("771"));
    m_page->grab().save(QStringLiteral("/tmp/stockentrypage-new.png"));

    // Queued before the click, because the question is raised and answered with Yes while the
    // click is being handled.
    m_test->messages().expect(StockEntries::SaveQuestion, StockEntries::SaveTitle,
                              Messages::Icon::Question, Messages::Button::Yes);
    QTest::mouseClick(childWidget<QPushButton>(*m_page, "BtSalvar"), Qt::LeftButton);
    QCOMPARE(balance.count(), 1);
    // The argument is the product code, not the new balance.
    QCOMPARE(balance.first().first().toDouble(), 100.0);
    // 4 from the earlier entry plus 10 typed now. Adding only the new quantity to the stored 0
    // would give 10.
    QCOMPARE(storedStock(100), 14.0);
    QVERIFY(!childWidget<QWidget>(*m_page, "EdQuantidade")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(*m_page, "BtSalvar")->isEnabled());
    // 2.5 * 10 = 25 holds only if the decimal comma was understood when the price was saved.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"PrecoCompra\" * \"Qtd\" FROM "
                                                        "\"tbReposicao\" WHERE \"NFiscal\" = 771"))
                 .toDouble(),
             25.0);
}

void TestStockEntryPage::newEntryWithoutProductAsksForTheProductPage() {
    // The callback now returns a product without code or name, as when nothing is shown on the
    // product page.
    m_shown = {};
    showPage();
    QSignalSpy productPage(m_page.get(), &StockEntryPage::productPageRequested);
    m_test->messages().expect(StockEntries::ProductRequiredMessage);
    QTest::mouseClick(childWidget<QPushButton>(*m_page, "BtNova"), Qt::LeftButton);
    QCOMPARE(productPage.count(), 1);
    // The refused entry leaves the page locked: a new one can be started, but there is nothing to
    // save.
    QVERIFY(childWidget<QPushButton>(*m_page, "BtNova")->isEnabled());
    QVERIFY(!childWidget<QPushButton>(*m_page, "BtSalvar")->isEnabled());
}

void TestStockEntryPage::longNamesDoNotWidenThePage_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("supplier list") << "supplier";
    QTest::newRow("picked product") << "product";
}

// A name as long as its field holds, in the widest letter, takes no more room than a short one.
void TestStockEntryPage::longNamesDoNotWidenThePage() {
    QFETCH(QString, where);
    showPage();
    settleLayouts();
    // Reference width, measured with the short names from init.
    const int least = m_page->minimumSizeHint().width();
    // The long name is added with no page open, so the second page meets it while it is being
    // built.
    m_page.reset();

    if (where == QLatin1String("supplier"))
        m_test->db().insertRow(QStringLiteral("tbfornecedor"),
                               {{QStringLiteral("Nome"), QStringLiteral("M").repeated(100)}});
    else
        m_test->build().product(300,
                                {{QStringLiteral("Descricao"), QStringLiteral("M").repeated(50)}});
    showPage();
    if (where == QLatin1String("product")) {
        auto* grid = childWidget<QTableView>(*m_page, "GridProdutos");
        // Column 1 holds the description. Row 0 is the new product, since a run of M sorts before
        // PARAFUSO and PORCA.
        const QModelIndex longest = grid->model()->index(0, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(longest).center());
        // Proves that the click reached the long name; without it, an equal width would say
        // nothing.
        QVERIFY(
            childWidget<QLabel>(*m_page, "LbSelecionado")->text().contains(QStringLiteral("MMMM")));
    }
    settleLayouts();
    QCOMPARE(m_page->minimumSizeHint().width(), least);
}

void TestStockEntryPage::refreshDialog_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("finished stores every balance") << false;
    QTest::newRow("cancel writes nothing") << true;
}

void TestStockEntryPage::refreshDialog() {
    QFETCH(bool, cancel);
    m_test->build().stockEntry(100, 8);
    m_test->build().stockEntry(200, 2.5);
    m_test->messages().expect(StockReport::RefreshNotice);
    // A cancelled run shows only the first notice, and an unexpected second one must not pass.
    if (!cancel)
        m_test->messages().expect(StockReport::RefreshDone);
    // Stays false if the timer finds no dialog, so the test cannot pass without having seen it.
    bool seen = false;
    // Runs once the dialog processes events between steps.
    QTimer::singleShot(0, this, [&] {
        // The dialog is created inside run, which gives out no pointer to it, so it is searched
        // for among the top-level windows.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<StockRefreshDialog*>(top)) {
                seen = dialog->isVisible() &&
                       dialog->windowTitle() == QStringLiteral("Atualizar Estoque");
                if (cancel)
                    dialog->cancel();
            }
    });
    // Returns only when the refresh has ended: true if it finished, false if it was cancelled. The
    // timer therefore has to be started before this call.
    QCOMPARE(StockRefreshDialog::run(m_test->db(), m_test->messages(), nullptr), !cancel);
    QVERIFY(seen);
    // After a cancel both products keep the 0 they started with, so no balance from a partial run
    // remains.
    QCOMPARE(storedStock(100), cancel ? 0.0 : 8.0);
    QCOMPARE(storedStock(200), cancel ? 0.0 : 2.5);
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestStockEntryPage)
#include "tst_stockentrypage.moc"
