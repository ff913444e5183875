#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "common/settings.h"
#include "data/query.h"
#include "platform/programlauncher.h"
#include "platform/urlopener.h"
#include "products/core/products.h"
#include "products/ui/productwindows.h"
#include "products/ui/tformprodutos.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"
#include "support/captureprinter.h"
#include "support/builders.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"
#include "support/typing.h"

#include <memory>

namespace {

class NoUrls final : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};

} // namespace

class TestTFormProdutos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void captionsAndPage_data();
    void captionsAndPage();
    void enterMovesToNextField();
    void editingShowsAlterarAndSaves();
    void copyCodeGoesToClipboard();
    void stockFieldShowsNoticeAndMovesOn();
    void serviceBoxHidesStockFields();

private:
    template <typename T> T* child(const QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromUtf8(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    std::unique_ptr<TFormProdutos> showWindow(TFormProdutos::Page page) {
        auto window = std::make_unique<TFormProdutos>(*m_context, page);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
        return window;
    }

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<NoUrls> m_urls;
    std::unique_ptr<ProgramLauncher> m_launcher;
    CapturePrinter m_printer;
    std::unique_ptr<AppContext> m_context;
};

void TestTFormProdutos::init() {
    m_test = std::make_unique<TestDatabase>();
    m_settings = std::make_unique<Settings>();
    m_clock = std::make_unique<FixedClock>();
    m_messages = std::make_unique<RecordingMessages>();
    m_urls = std::make_unique<NoUrls>();
    m_launcher = std::make_unique<ProgramLauncher>(m_test->folder());
    m_context = std::make_unique<AppContext>(
        AppContext{m_test->db(), *m_settings, *m_clock, *m_messages,
                   ProgramFolders(m_test->folder()), *m_urls, *m_launcher, m_printer});
}

void TestTFormProdutos::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_context.reset();
    m_launcher.reset();
    m_urls.reset();
    m_messages.reset();
    m_clock.reset();
    m_settings.reset();
    m_test.reset();
}

void TestTFormProdutos::captionsAndPage_data() {
    QTest::addColumn<MainCommand>("command");
    QTest::addColumn<int>("page");
    QTest::newRow("Cadastro de Produtos") << MainCommand::Produtos << 0;
    QTest::newRow("Entrada / Reposição") << MainCommand::EntradaReposicao << 1;
}

void TestTFormProdutos::captionsAndPage() {
    QFETCH(MainCommand, command);
    QFETCH(int, page);
    Builders(m_test->db()).product(5);
    CommandWindows windows;
    registerProductWindows(windows);
    const std::unique_ptr<QDialog> dialog = windows.create(command, *m_context, LoggedUser());
    auto* window = qobject_cast<TFormProdutos*>(dialog.get());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Cadastro"));
    auto* pages = child<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->currentIndex(), page);
    QCOMPARE(pages->tabText(0), QStringLiteral("Cadastro de Produto"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Entrada / Reposição Estoque"));
    QStringList captions;
    for (const char* name : {"BtNovo", "BtSalvar", "Alterar", "BtCancelar", "BtExcluir",
                             "BtLocalizar", "BtRelatorio", "BtCopiarCodigo", "BtCalcular"})
        captions << child<QPushButton>(*pages->widget(0), name)->text();
    QCOMPARE(captions, (QStringList{QStringLiteral("Incluir &Novo"), QStringLiteral("&Salvar"),
                                    QStringLiteral("&Salvar"), QStringLiteral("&Cancelar"),
                                    QStringLiteral("&Excluir"), QStringLiteral("&Localizar"),
                                    QStringLiteral("&Relatorio"), QStringLiteral("Copiar Codigo"),
                                    QStringLiteral("Calcular")}));
    QCOMPARE(child<QPushButton>(*window, "BtLocalizar")->toolTip(),
             QStringLiteral("Atalho Ctrl+L "));
    QCOMPARE(child<QToolButton>(*window, "BtAtualizaEstoque")->toolTip(),
             QStringLiteral("Atualizar Estoque Agora!"));
    QCOMPARE(window->products().cursor().value(QStringLiteral("Codigo")).toDouble(), 5.0);
}

void TestTFormProdutos::enterMovesToNextField() {
    const auto window = showWindow(TFormProdutos::ProductPage);
    auto* code = child<QLineEdit>(*window, "EdCodigo");
    QVERIFY(window->products().isInserting());
    QVERIFY(!code->isReadOnly());
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("789"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*window, "EdDescricao"));
    QCOMPARE(window->products().cursor().value(QStringLiteral("Codigo")).toDouble(), 789.0);
}

void TestTFormProdutos::editingShowsAlterarAndSaves() {
    Builders(m_test->db()).product(5);
    const auto window = showWindow(TFormProdutos::ProductPage);
    auto* alterar = child<QPushButton>(*window, "Alterar");
    QVERIFY(alterar->isHidden());
    QVERIFY(child<QLineEdit>(*window, "EdCodigo")->isReadOnly());
    auto* description = child<QLineEdit>(*window, "EdDescricao");
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("x"));
    QVERIFY(alterar->isVisible());
    QVERIFY(!child<QPushButton>(*window, "BtNovo")->isEnabled());
    QVERIFY(!child<QToolButton>(*window, "NavProximo")->isEnabled());
    QTest::mouseClick(alterar, Qt::LeftButton);
    QVERIFY(alterar->isHidden());
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Descricao\" FROM \"tbProdutos\""))
                 .toString(),
             QStringLiteral("PRODUTO 5X"));
}

void TestTFormProdutos::copyCodeGoesToClipboard() {
    Builders(m_test->db()).product(7891234567895);
    const auto window = showWindow(TFormProdutos::ProductPage);
    auto* copy = child<QPushButton>(*window, "BtCopiarCodigo");
    QVERIFY(copy->isVisible());
    m_messages->expect(Products::CodeCopiedMessage);
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7891234567895"));
}

void TestTFormProdutos::stockFieldShowsNoticeAndMovesOn() {
    Builders build(m_test->db());
    build.product(5);
    build.stockEntry(5, 4);
    const auto window = showWindow(TFormProdutos::ProductPage);
    m_messages->expect(Products::StockFieldNotice);
    auto* stock = child<QLineEdit>(*window, "EdEstoque");
    stock->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(*window, "EdDescricao"));
    QCOMPARE(stock->text(), QStringLiteral("4"));
}

void TestTFormProdutos::serviceBoxHidesStockFields() {
    Builders(m_test->db()).product(5);
    const auto window = showWindow(TFormProdutos::ProductPage);
    auto* stock = child<QGroupBox>(*window, "GrupoEstoque");
    auto* sale = child<QGroupBox>(*window, "PermiteVenda");
    QVERIFY(stock->isVisible());
    QTest::mouseClick(child<QWidget>(*window, "CbServico"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!stock->isVisible());
    QVERIFY(!sale->isVisible());
    QVERIFY(child<QPushButton>(*window, "Alterar")->isVisible());
}

QTEST_MAIN(TestTFormProdutos)
#include "tst_tformprodutos.moc"
