/*
 * Drives the product window with real key and mouse events and checks captions, focus moves,
 * button states and what reaches the database or the clipboard. Each test starts on a fresh
 * TestContext from init(); a test that needs a product adds it through the builders before the
 * window is made, so that the window opens on it. Messages a test will cause are announced with
 * expect() beforehand, and cleanup() fails the test when the message list is not done.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "data/query.h"
#include "products/core/products.h"
#include "products/ui/productwindows.h"
#include "products/ui/tformprodutos.h"
#include "shell/ui/commandwindows.h"
#include "support/activewindow.h"
#include "support/childwidget.h"
#include "support/testcontext.h"
#include "support/typing.h"

#include <memory>

class TestTFormProdutos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls these two around each test and again around each data row, so rows do not see
    // each other's products.
    void init();
    void cleanup();

    void captionsAndPage_data();
    void captionsAndPage();
    void enterMovesToNextField();
    void enterMovesOnFromTheDropDowns_data();
    void enterMovesOnFromTheDropDowns();
    void editingShowsAlterarAndSaves();
    void copyCodeGoesToClipboard();
    void stockFieldShowsNoticeAndMovesOn();
    void serviceBoxHidesStockFields();

private:
    // Waiting for exposure does not make the window active, and the focus checks need that, hence
    // the activation request. QVERIFY returns without a value and cannot be used in a function
    // that returns one, so a failure here aborts the run.
    std::unique_ptr<TFormProdutos> showWindow(TFormProdutos::Page page) {
        auto window = std::make_unique<TFormProdutos>(m_test->context(), page);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
        return window;
    }

    // The windows are built on this context. They are locals of the tests, so they are gone before
    // cleanup() resets it.
    std::unique_ptr<TestContext> m_test;
};

void TestTFormProdutos::init() {
    m_test = std::make_unique<TestContext>();
}

void TestTFormProdutos::cleanup() {
    // Has to come before the reset, because the message list belongs to the context.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

void TestTFormProdutos::captionsAndPage_data() {
    QTest::addColumn<MainCommand>("command");
    // The tab index expected to be current: 0 for the product record, 1 for the stock entry.
    QTest::addColumn<int>("page");
    QTest::newRow("Cadastro de Produtos") << MainCommand::Produtos << 0;
    QTest::newRow("Entrada / Reposição") << MainCommand::EntradaReposicao << 1;
}

void TestTFormProdutos::captionsAndPage() {
    QFETCH(MainCommand, command);
    QFETCH(int, page);
    m_test->build().product(5);
    CommandWindows windows;
    registerProductWindows(windows);
    // Created through the registered command and not directly, so the test also covers which
    // command leads to which page.
    const std::unique_ptr<QDialog> dialog =
        windows.create(command, m_test->context(), LoggedUser());
    auto* window = qobject_cast<TFormProdutos*>(dialog.get());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Cadastro"));
    auto* pages = childWidget<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->currentIndex(), page);
    QCOMPARE(pages->tabText(0), QStringLiteral("Cadastro de Produto"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Entrada / Reposição Estoque"));
    QStringList captions;
    // Searched below the first tab's widget and not the whole window: the stock-entry page has its
    // own BtSalvar, BtCancelar and BtExcluir.
    for (const char* name : {"BtNovo", "BtSalvar", "Alterar", "BtCancelar", "BtExcluir",
                             "BtLocalizar", "BtRelatorio", "BtCopiarCodigo", "BtCalcular"})
        captions << childWidget<QPushButton>(*pages->widget(0), name)->text();
    // Same order as the names above. BtSalvar and Alterar share one caption, so only the object
    // name tells them apart.
    QCOMPARE(captions, (QStringList{QStringLiteral("Incluir &Novo"), QStringLiteral("&Salvar"),
                                    QStringLiteral("&Salvar"), QStringLiteral("&Cancelar"),
                                    QStringLiteral("&Excluir"), QStringLiteral("&Localizar"),
                                    QStringLiteral("&Relatorio"), QStringLiteral("Copiar Codigo"),
                                    QStringLiteral("Calcular")}));
    QCOMPARE(childWidget<QPushButton>(*window, "BtLocalizar")->toolTip(),
             QStringLiteral("Atalho Ctrl+L "));
    QCOMPARE(childWidget<QToolButton>(*window, "BtAtualizaEstoque")->toolTip(),
             QStringLiteral("Atualizar Estoque Agora!"));
    // The cursor stands on the one product although nothing has moved it there.
    QCOMPARE(window->products().cursor().value(QStringLiteral("Codigo")).toDouble(), 5.0);
}

void TestTFormProdutos::enterMovesToNextField() {
    const auto window = showWindow(TFormProdutos::ProductPage);
    auto* code = childWidget<QLineEdit>(*window, "EdCodigo");
    // No product was built, so the window starts on a new record, and that is when the code can be
    // typed.
    QVERIFY(window->products().isInserting());
    QVERIFY(!code->isReadOnly());
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("789"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdDescricao"));
    // The typed code must have reached the row's field, not just the box.
    QCOMPARE(window->products().cursor().value(QStringLiteral("Codigo")).toDouble(), 789.0);
}

// A row gives the page, the box to type in, the text and the box that must have the focus after
// Enter. The three product rows form a chain: category to brand, brand to unit, unit to cost
// price.
void TestTFormProdutos::enterMovesOnFromTheDropDowns_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("to");
    const int product = TFormProdutos::ProductPage;
    QTest::newRow("Categoria") << product << "CbCategoria"
                               << "FERRAGENS"
                               << "CbMarca";
    QTest::newRow("Marca") << product << "CbMarca"
                           << "ACME"
                           << "CbUnidade";
    QTest::newRow("Unidade") << product << "CbUnidade"
                             << "UN"
                             << "EdPrecoCusto";
    // The column is declared as int, so the enum value is converted before it is streamed; Qt Test
    // checks the type.
    QTest::newRow("Codigo do Produto") << int(TFormProdutos::EntryPage) << "CbCodigo"
                                       << "5"
                                       << "EdProduto";
}

// Each drop-down as the keyboard reaches it (its text selected): typed, then Enter moves on.
void TestTFormProdutos::enterMovesOnFromTheDropDowns() {
    QFETCH(int, page);
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QString, to);
    m_test->build().product(5, {{QStringLiteral("Descricao"), QStringLiteral("PARAFUSO")}});
    const auto window = showWindow(TFormProdutos::Page(page));
    QVERIFY(makeActive(window.get()));
    // Starts a new entry, so that the code typed next has a row to go into.
    if (page == TFormProdutos::EntryPage)
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtNova"), Qt::LeftButton);
    auto* combo = childWidget<QComboBox>(*window, qPrintable(from));
    combo->setFocus(Qt::TabFocusReason);
    // Typing then replaces what the box held, and its text can be compared with the typed text
    // alone.
    combo->lineEdit()->selectAll();
    typeText(combo->lineEdit(), typed);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), childWidget<QWidget>(*window, qPrintable(to)));
    QCOMPARE(combo->currentText(), typed);
    // Enter on code 5 also looks the product up, which brings in the description given to the
    // builder above.
    if (page == TFormProdutos::EntryPage)
        QCOMPARE(childWidget<QLineEdit>(*window, "EdProduto")->text(), QStringLiteral("PARAFUSO"));
}

void TestTFormProdutos::editingShowsAlterarAndSaves() {
    m_test->build().product(5);
    const auto window = showWindow(TFormProdutos::ProductPage);
    auto* alterar = childWidget<QPushButton>(*window, "Alterar");
    QVERIFY(alterar->isHidden());
    QVERIFY(childWidget<QLineEdit>(*window, "EdCodigo")->isReadOnly());
    auto* description = childWidget<QLineEdit>(*window, "EdDescricao");
    description->setFocus();
    // One character is enough to start an edit. It is typed after the builder's "PRODUTO 5" and
    // stored in upper case, which gives the "PRODUTO 5X" expected below.
    QTest::keyClicks(description, QStringLiteral("x"));
    QVERIFY(alterar->isVisible());
    // While an edit is open, neither a new record nor the next one can be reached.
    QVERIFY(!childWidget<QPushButton>(*window, "BtNovo")->isEnabled());
    QVERIFY(!childWidget<QToolButton>(*window, "NavProximo")->isEnabled());
    QTest::mouseClick(alterar, Qt::LeftButton);
    QVERIFY(alterar->isHidden());
    // Read from the table itself, so that the check proves the save and not just what the window
    // shows. With a single product no condition is needed.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Descricao\" FROM \"tbProdutos\""))
                 .toString(),
             QStringLiteral("PRODUTO 5X"));
}

void TestTFormProdutos::copyCodeGoesToClipboard() {
    // Thirteen digits do not fit a 32-bit integer and would show up an exponent or rounding in the
    // copied text.
    m_test->build().product(7891234567895);
    const auto window = showWindow(TFormProdutos::ProductPage);
    auto* copy = childWidget<QPushButton>(*window, "BtCopiarCodigo");
    QVERIFY(copy->isVisible());
    // Must be announced before the click, as the message comes up during it.
    m_test->messages().expect(Products::CodeCopiedMessage);
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7891234567895"));
}

void TestTFormProdutos::stockFieldShowsNoticeAndMovesOn() {
    Builders& build = m_test->build();
    build.product(5);
    // Product 5 receives 4 pieces, the number the stock box shows at the end.
    build.stockEntry(5, 4);
    const auto window = showWindow(TFormProdutos::ProductPage);
    m_test->messages().expect(Products::StockFieldNotice);
    auto* stock = childWidget<QLineEdit>(*window, "EdEstoque");
    stock->setFocus();
    // Retried while events are processed, so the focus may also move on some time after setFocus()
    // has returned.
    QTRY_COMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdDescricao"));
    QCOMPARE(stock->text(), QStringLiteral("4"));
}

void TestTFormProdutos::serviceBoxHidesStockFields() {
    m_test->build().product(5);
    const auto window = showWindow(TFormProdutos::ProductPage);
    auto* stock = childWidget<QGroupBox>(*window, "GrupoEstoque");
    auto* sale = childWidget<QGroupBox>(*window, "PermiteVenda");
    QVERIFY(stock->isVisible());
    // The point is in the widget's own coordinates, near its top left corner; without it the click
    // would land in the centre.
    QTest::mouseClick(childWidget<QWidget>(*window, "CbServico"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!stock->isVisible());
    QVERIFY(!sale->isVisible());
    // Ticking the box counts as an edit like typing does.
    QVERIFY(childWidget<QPushButton>(*window, "Alterar")->isVisible());
}

// The moc output is included below because the Q_OBJECT class is declared in this source and not
// in a header.
QTEST_MAIN(TestTFormProdutos)
#include "tst_tformprodutos.moc"
