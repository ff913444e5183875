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

#include "common/settings.h"
#include "data/query.h"
#include "platform/programlauncher.h"
#include "platform/urlopener.h"
#include "products/core/stockentries.h"
#include "products/core/stockreport.h"
#include "products/ui/stockentrypage.h"
#include "products/ui/stockrefreshdialog.h"
#include "shell/core/appcontext.h"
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

class TestStockEntryPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnTheLastEntryLocked();
    void newEntryTypedAndSaved();
    void newEntryWithoutProductAsksForTheProductPage();
    void refreshDialog_data();
    void refreshDialog();

private:
    template <typename T> T* child(const QString& name) {
        T* widget = m_page->findChild<T*>(name);
        if (!widget)
            qFatal("missing control %s", qPrintable(name));
        return widget;
    }
    void showPage() {
        m_page = std::make_unique<StockEntryPage>(*m_context, nullptr);
        m_page->setShownProduct([this] { return m_shown; });
        m_page->resize(1000, 560);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    double storedStock(double code) const {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"Estoque\" FROM \"tbProdutos\" WHERE "
                                            "\"Codigo\" = :c"),
                             {{QStringLiteral("c"), code}})
            .toDouble();
    }

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Builders> m_build;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<NoUrls> m_urls;
    std::unique_ptr<ProgramLauncher> m_launcher;
    CapturePrinter m_printer;
    std::unique_ptr<AppContext> m_context;
    FixedClock m_clock;
    StockEntries::Product m_shown;
    std::unique_ptr<StockEntryPage> m_page;
};

void TestStockEntryPage::init() {
    m_test = std::make_unique<TestDatabase>();
    m_build = std::make_unique<Builders>(m_test->db());
    m_settings = std::make_unique<Settings>();
    m_messages = std::make_unique<RecordingMessages>();
    m_urls = std::make_unique<NoUrls>();
    m_launcher = std::make_unique<ProgramLauncher>(m_test->folder());
    m_context = std::make_unique<AppContext>(
        AppContext{m_test->db(), *m_settings, m_clock, *m_messages,
                   ProgramFolders(m_test->folder()), *m_urls, *m_launcher, m_printer});
    m_build->product(100, {{QStringLiteral("Descricao"), QStringLiteral("PARAFUSO")}});
    m_build->product(200, {{QStringLiteral("Descricao"), QStringLiteral("PORCA")}});
    m_test->db().insertRow(QStringLiteral("tbfornecedor"),
                           {{QStringLiteral("Nome"), QStringLiteral("ZETA DISTRIBUIDORA")}});
    m_test->db().insertRow(QStringLiteral("tbfornecedor"),
                           {{QStringLiteral("Nome"), QStringLiteral("ALFA FERRAGENS")}});
    m_shown = {100.0, QStringLiteral("PARAFUSO"), 10.0};
}

void TestStockEntryPage::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_page.reset();
    m_context.reset();
    m_launcher.reset();
    m_build.reset();
    m_test.reset();
}

void TestStockEntryPage::opensOnTheLastEntryLocked() {
    m_build->stockEntry(200, 7);
    m_build->stockEntry(100, 3);
    showPage();
    QCOMPARE(child<QComboBox>(QStringLiteral("CbCodigo"))->currentText(), QStringLiteral("200"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("EdQuantidade"))->text(), QStringLiteral("7"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("EdPrecoCompra"))->text(), QStringLiteral("5,00"));
    QCOMPARE(child<QDateEdit>(QStringLiteral("EdData"))->text(), QStringLiteral("05/01/2026"));
    for (const char* name :
         {"EdData", "CbCodigo", "EdProduto", "CbFornecedor", "EdQuantidade", "EdPrecoCompra",
          "EdNotaFiscal", "GrupoProdutos", "BtIncluir", "BtSalvar", "BtCancelar"})
        QVERIFY2(!child<QWidget>(QString::fromLatin1(name))->isEnabled(), name);
    for (const char* name : {"BtNova", "BtExcluir", "BtSair"})
        QVERIFY2(child<QWidget>(QString::fromLatin1(name))->isEnabled(), name);
    const auto* suppliers = child<QComboBox>(QStringLiteral("CbFornecedor"));
    QCOMPARE(suppliers->itemText(1), QStringLiteral("ALFA FERRAGENS"));
    QCOMPARE(suppliers->itemText(2), QStringLiteral("ZETA DISTRIBUIDORA"));
    QCOMPARE(child<QTableView>(QStringLiteral("GridProdutos"))->model()->rowCount(), 2);
    m_page->grab().save(QStringLiteral("/tmp/stockentrypage-locked.png"));
}

void TestStockEntryPage::newEntryTypedAndSaved() {
    m_build->stockEntry(100, 4);
    showPage();
    QSignalSpy balance(m_page.get(), &StockEntryPage::balanceChanged);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("BtNova")), Qt::LeftButton);
    auto* code = child<QComboBox>(QStringLiteral("CbCodigo"));
    QVERIFY(code->hasFocus());
    QVERIFY(child<QWidget>(QStringLiteral("EdQuantidade"))->isEnabled());
    QVERIFY(child<QPushButton>(QStringLiteral("BtSalvar"))->isEnabled());
    QVERIFY(!child<QPushButton>(QStringLiteral("BtNova"))->isEnabled());
    QCOMPARE(child<QDateEdit>(QStringLiteral("EdData"))->date(), m_clock.today());

    code->lineEdit()->clear();
    QTest::keyClicks(code->lineEdit(), QStringLiteral("100"));
    QTest::keyClick(code->lineEdit(), Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(QStringLiteral("EdProduto"))->text(), QStringLiteral("PARAFUSO"));
    QTest::keyClicks(child<QLineEdit>(QStringLiteral("EdQuantidade")), QStringLiteral("10"));
    QTest::keyClicks(child<QLineEdit>(QStringLiteral("EdPrecoCompra")), QStringLiteral("2,50"));
    QTest::keyClicks(child<QLineEdit>(QStringLiteral("EdNotaFiscal")), QStringLiteral("771"));
    m_page->grab().save(QStringLiteral("/tmp/stockentrypage-new.png"));

    m_messages->expect(StockEntries::SaveQuestion, StockEntries::SaveTitle,
                       Messages::Icon::Question, Messages::Button::Yes);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("BtSalvar")), Qt::LeftButton);
    QCOMPARE(balance.count(), 1);
    QCOMPARE(balance.first().first().toDouble(), 100.0);
    QCOMPARE(storedStock(100), 14.0);
    QVERIFY(!child<QWidget>(QStringLiteral("EdQuantidade"))->isEnabled());
    QVERIFY(!child<QPushButton>(QStringLiteral("BtSalvar"))->isEnabled());
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"PrecoCompra\" * \"Qtd\" FROM "
                                                        "\"tbReposicao\" WHERE \"NFiscal\" = 771"))
                 .toDouble(),
             25.0);
}

void TestStockEntryPage::newEntryWithoutProductAsksForTheProductPage() {
    m_shown = {};
    showPage();
    QSignalSpy productPage(m_page.get(), &StockEntryPage::productPageRequested);
    m_messages->expect(StockEntries::ProductRequiredMessage);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("BtNova")), Qt::LeftButton);
    QCOMPARE(productPage.count(), 1);
    QVERIFY(child<QPushButton>(QStringLiteral("BtNova"))->isEnabled());
    QVERIFY(!child<QPushButton>(QStringLiteral("BtSalvar"))->isEnabled());
}

void TestStockEntryPage::refreshDialog_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("finished stores every balance") << false;
    QTest::newRow("cancel writes nothing") << true;
}

void TestStockEntryPage::refreshDialog() {
    QFETCH(bool, cancel);
    m_build->stockEntry(100, 8);
    m_build->stockEntry(200, 2.5);
    m_messages->expect(StockReport::RefreshNotice);
    if (!cancel)
        m_messages->expect(StockReport::RefreshDone);
    bool seen = false;
    // Runs once the dialog processes events between steps.
    QTimer::singleShot(0, this, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<StockRefreshDialog*>(top)) {
                seen = dialog->isVisible() &&
                       dialog->windowTitle() == QStringLiteral("Atualizar Estoque");
                if (cancel)
                    dialog->cancel();
            }
    });
    QCOMPARE(StockRefreshDialog::run(m_test->db(), *m_messages, nullptr), !cancel);
    QVERIFY(seen);
    QCOMPARE(storedStock(100), cancel ? 0.0 : 8.0);
    QCOMPARE(storedStock(200), cancel ? 0.0 : 2.5);
}

QTEST_MAIN(TestStockEntryPage)
#include "tst_stockentrypage.moc"
