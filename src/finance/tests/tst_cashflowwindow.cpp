/*
 * Drives a real TFFluxo with simulated clicks and keys, and reads the outcome from child widgets
 * looked up by name and from the flow() behind the window. Qt Test calls init() before each test
 * function and cleanup() after it, so a test works on its own TestContext with a clock set to 31
 * March 2026. Tests that need figures call fill() before shown(), because the window already
 * displays totals once it is open. A message box is announced with expect() before the click that
 * raises it, and cleanup() fails the test if one is still pending.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "data/query.h"
#include "finance/core/cashflowcoupon.h"
#include "finance/ui/financewindows.h"
#include "finance/ui/tffluxo.h"
#include "registries/core/company.h"
#include "reporting/reportdefinition.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"

#include <memory>

// The wiring of the cash-flow window: captions, the period and its keys, the figures shown,
// the drill-downs, the printouts and the return to today's figures on activation.
class TestCashFlowWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void theMenuOpensIt();
    void captions();
    void opensOnTodaysFigures();
    void periodChoicesSetTheDates();
    void thePeriodIsTypedByKeyboard();
    void aDateTypedWrongChangesNoFigure();
    void drillDownToTheItems();
    void eachPrintoutHasItsReport();
    void closingAPreviewBringsBackToday();
    void theCouponGoesToTheReceiptPrinter();
    void withoutAPrinterTheCouponButtonIsHidden();

private:
    std::unique_ptr<TFFluxo> shown();
    void fill();

    // Made by init() and dropped by cleanup(). The windows are locals of the tests, so they are
    // gone before the context they were built on.
    std::unique_ptr<TestContext> m_test;
};

namespace {

// The literals carry Portuguese accents in UTF-8, so they are converted explicitly before being
// compared with widget texts.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString labelText(const QWidget& window, const char* name) {
    return childWidget<QLabel>(window, name)->text();
}

} // namespace

// The clock stands on the last day of a month, so "today" and "this month" both end on 31/03/2026
// and differ in their first date alone.
void TestCashFlowWindow::init() {
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
}

// Expected messages that never came fail the test here, and pending() supplies the text of the
// failure.
void TestCashFlowWindow::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Waits until the window is active, since focus checks through QApplication::focusWidget() need
// that, and an activation arriving later could put today's dates back over a period the test has
// just chosen. A timeout gives a warning and the window is still returned, so a later check may
// fail for that reason.
std::unique_ptr<TFFluxo> TestCashFlowWindow::shown() {
    auto window = std::make_unique<TFFluxo>(m_test->context());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window not active");
    return window;
}

// The rows are spread so that each period has its own total. Today has 10,00 received and a sale
// of 7,00, so 17,00 in and 40,00 out. 1 March alone has 5,00 in and nothing out. The whole month
// adds the service order of 2 March: 10 + 5 + 7 + 90 = 112,00. A changed amount or date here
// changes the figures expected in several tests.
void TestCashFlowWindow::fill() {
    Builders& b = m_test->build();
    b.receivable({{text("Fantasia"), text("HOJE")},
                  {text("DataPagamento"), QDate(2026, 3, 31)},
                  {text("Valordocumento"), 10.0}});
    b.receivable({{text("Fantasia"), text("INICIO DO MES")},
                  {text("DataPagamento"), QDate(2026, 3, 1)},
                  {text("Valordocumento"), 5.0}});
    b.payable({{text("Fantasia"), text("LUZ")},
               {text("DataPagamento"), QDate(2026, 3, 31)},
               {text("Valordocumento"), 40.0}});
    // Two units at 3,50 make the 7,00 that the sales total and the item grid show.
    b.sale({{text("DtVenda"), QDate(2026, 3, 31)}}, {{7, 2, 3.5}});
    b.serviceOrder({{text("Andamento"), text("FINALIZADO")},
                    {text("DtOs"), QDate(2026, 3, 2)},
                    {text("VrTotal"), 90.0}},
                   {{7, 1, 90.0}});
}

// Goes through the command registry instead of the constructor. The cast gives null both for a
// window of another type and for no window, so either one fails the check.
void TestCashFlowWindow::theMenuOpensIt() {
    CommandWindows windows;
    registerFinanceWindows(windows);
    std::unique_ptr<QDialog> window =
        windows.create(MainCommand::Fluxo, m_test->context(), LoggedUser{});
    QVERIFY(qobject_cast<TFFluxo*>(window.get()));
}

// The window is never shown, so these texts must be in place once the constructor returns. They
// are compared exactly, down to the trailing space in "Por Periodo: ".
void TestCashFlowWindow::captions() {
    TFFluxo window(m_test->context());
    QCOMPARE(window.windowTitle(), text("FLUXO DE CAIXA"));
    QCOMPARE(childWidget<QTabWidget>(window, "PageControl1")->tabText(0), text("Analítico"));
    QCOMPARE(childWidget<QGroupBox>(window, "GroupPeriodo")->title(), text("Entre com um período"));
    QCOMPARE(childWidget<QGroupBox>(window, "GroupPorPeriodo")->title(), text("Por Periodo: "));
    QCOMPARE(childWidget<QGroupBox>(window, "GroupDetalhes")->title(),
             text("Detalhes Entradas O.S e Vendas"));
    QCOMPARE(childWidget<QLabel>(window, "LabDe")->toolTip(),
             text("Clique para inserir a data Atual!"));
    QStringList captions;
    for (const char* name : {"BtImprimir", "BtEntradas", "BtSaidas", "BtImpressaoTermica"})
        captions << childWidget<QPushButton>(window, name)->text();
    QCOMPARE(captions, (QStringList{text("Imprimir"), text("Entradas"), text("Saídas"),
                                    text("Impressão Termica")}));
    QCOMPARE(childWidget<QLabel>(window, "LabTotalOS")->toolTip(),
             text("Clique aqui para ver detalhes das Entrada da Ordem de Serviços !"));
    QCOMPARE(childWidget<QLabel>(window, "LabTotalVendas")->toolTip(),
             text("Clique aqui para ver detalhes das Entrada da Vendas !"));
    QCOMPARE(childWidget<QTableView>(window, "GridDetalhes")->toolTip(),
             text("Dê duplo clique na venda desejada para detalhes da venda!"));
    QCOMPARE(childWidget<QGroupBox>(window, "GroupItens")->title(),
             text("Detalhes Items Vendidos : "));
}

// No button is pressed: the period and the totals must be there on opening. The balance is 17,00 -
// 40,00 = -23,00.
void TestCashFlowWindow::opensOnTodaysFigures() {
    fill();
    auto window = shown();
    QCOMPARE(childWidget<QLineEdit>(*window, "EdDe")->text(), text("31/03/2026"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdAte")->text(), text("31/03/2026"));
    QCOMPARE(labelText(*window, "LabTotalEntradas"), text("Total das Entradas: 17,00"));
    QCOMPARE(labelText(*window, "LabTotalSaidas"), text("Total das Saídas: 40,00"));
    QCOMPARE(labelText(*window, "LabSaldo"), text("Saldo Caixa: -23,00"));
    // With no service order dated today the label stays empty instead of showing a zero amount.
    QVERIFY(labelText(*window, "LabTotalOS").isEmpty());
    QCOMPARE(labelText(*window, "LabTotalVendas"), text("R$ 7,00"));
    QCOMPARE(labelText(*window, "LabTotalGeral"), text("7,00"));
    // One row, although two amounts make up the 17,00: the sale counts in the total but is not a
    // line of this grid.
    QCOMPARE(childWidget<QTableView>(*window, "GridEntradas")->model()->rowCount(), 1);
    QCOMPARE(childWidget<QTableView>(*window, "GridSaidas")->model()->rowCount(), 1);
}

void TestCashFlowWindow::periodChoicesSetTheDates() {
    fill();
    auto window = shown();
    auto* month = childWidget<QRadioButton>(*window, "RbMesAtual");
    auto* today = childWidget<QRadioButton>(*window, "RbHoje");
    // A radio button reacts on its indicator and text, not over its whole width, so the click
    // lands near the left edge instead of the default centre.
    QTest::mouseClick(month, Qt::LeftButton, {}, QPoint(4, month->height() / 2));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdDe")->text(), text("01/03/2026"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdAte")->text(), text("31/03/2026"));
    QCOMPARE(labelText(*window, "LabTotalEntradas"), text("Total das Entradas: 112,00"));
    QCOMPARE(labelText(*window, "LabTotalOS"), text("R$ 90,00"));
    QVERIFY(month->isChecked());
    QTest::mouseClick(today, Qt::LeftButton, {}, QPoint(4, today->height() / 2));
    QVERIFY(today->isChecked() && !month->isChecked());
    QCOMPARE(childWidget<QLineEdit>(*window, "EdDe")->text(), text("31/03/2026"));
    QCOMPARE(labelText(*window, "LabTotalEntradas"), text("Total das Entradas: 17,00"));
    // Leaving the group unchecks both.
    childWidget<QLineEdit>(*window, "EdDe")->setFocus();
    QVERIFY(!today->isChecked() && !month->isChecked());
}

// Return in the first date moves to the second, and Return there computes the figures without
// BtOk. The window must be active for the focus checks to hold.
void TestCashFlowWindow::thePeriodIsTypedByKeyboard() {
    fill();
    auto window = shown();
    auto* from = childWidget<QLineEdit>(*window, "EdDe");
    auto* to = childWidget<QLineEdit>(*window, "EdAte");
    from->setFocus();
    from->selectAll();
    // Just the digits are typed, over the selected old date. The total of 5,00 further down
    // belongs to 01/03/2026 alone, which shows how they were read.
    QTest::keyClicks(from, QStringLiteral("01032026"));
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), to);
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("01032026"));
    QTest::keyClick(to, Qt::Key_Return);
    QCOMPARE(labelText(*window, "LabTotalEntradas"), text("Total das Entradas: 5,00"));
    QCOMPARE(labelText(*window, "LabSaldo"), text("Saldo Caixa: 5,00"));
    // Escape closes a QDialog by default. Here it must go back to the first date and leave the
    // window open.
    QTest::keyClick(to, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), from);
    QVERIFY(window->isVisible());
    // A blank date recomputes nothing.
    to->clear();
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtOk"), Qt::LeftButton);
    QCOMPARE(labelText(*window, "LabTotalEntradas"), text("Total das Entradas: 5,00"));
}

// 30 February has the right shape but does not exist. The window must report it and keep the 17,00
// of the last valid period.
void TestCashFlowWindow::aDateTypedWrongChangesNoFigure() {
    fill();
    auto window = shown();
    childWidget<QLineEdit>(*window, "EdDe")->setText(text("30/02/2026"));
    m_test->messages().expect(text("'30/02/2026' não é uma data válida"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtOk"), Qt::LeftButton);
    QCOMPARE(labelText(*window, "LabTotalEntradas"), text("Total das Entradas: 17,00"));
}

// Walks from a total to its sales, from a sale to its items, and back out again. The same grid
// serves sales and service orders, and modeCode() tells which of the two is loaded.
void TestCashFlowWindow::drillDownToTheItems() {
    fill();
    auto window = shown();
    QVERIFY(!childWidget<QWidget>(*window, "PanelDetalhes")->isVisible());
    QTest::mouseClick(childWidget<QLabel>(*window, "LabTotalVendas"), Qt::LeftButton);
    QVERIFY(childWidget<QWidget>(*window, "PanelDetalhes")->isVisible());
    QCOMPARE(labelText(*window, "LabDetalhes"), text("Detalhe Vendas Caixa: "));
    QCOMPARE(window->flow().modeCode(), text("VE"));
    auto* grid = childWidget<QTableView>(*window, "GridDetalhes");
    QCOMPARE(grid->model()->rowCount(), 1);
    // The key column is not shown.
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), text("Data Venda"));
    QVERIFY(!childWidget<QGroupBox>(*window, "GroupItens")->isVisible());
    const QModelIndex first = grid->model()->index(0, 0);
    // visualRect() is in viewport coordinates, and an item view takes its mouse events on the
    // viewport, so the clicks go there and not to the grid.
    const QPoint at = grid->visualRect(first).center();
    // An item view accepts a double click on a cell it has already seen pressed, so a single click
    // on the same point comes first.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(childWidget<QGroupBox>(*window, "GroupItens")->isVisible());
    const QAbstractItemModel* items = childWidget<QTableView>(*window, "GridItens")->model();
    QCOMPARE(items->rowCount(), 1);
    QCOMPARE(items->index(0, 3).data().toString(), text("R$ 7,00"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFecharItens"), Qt::LeftButton);
    QVERIFY(!childWidget<QGroupBox>(*window, "GroupItens")->isVisible());

    QTest::mouseClick(childWidget<QLabel>(*window, "ImgDetalhesOS"), Qt::LeftButton);
    QCOMPARE(labelText(*window, "LabDetalhes"), text("Detalhes Registros O.S: "));
    QCOMPARE(window->flow().modeCode(), text("OS"));
    // The one service order is dated 2 March, outside today's period, so the panel opens with an
    // empty list.
    QCOMPARE(grid->model()->rowCount(), 0);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFecharDetalhes"), Qt::LeftButton);
    QVERIFY(!childWidget<QWidget>(*window, "PanelDetalhes")->isVisible());
    QVERIFY(childWidget<QTableView>(*window, "GridEntradas")->isVisible());
}

// The preview is replaced by a function that records the report title, so no modal window stops
// the test. The order of the titles follows the order of the clicks.
void TestCashFlowWindow::eachPrintoutHasItsReport() {
    fill();
    auto window = shown();
    QStringList titles;
    window->setPreview([&](const ReportDefinition& definition) { titles << definition.title(); });
    // The month is chosen because it contains the service order, which gives LabTotalOS an amount
    // to drill into.
    auto* month = childWidget<QRadioButton>(*window, "RbMesAtual");
    QTest::mouseClick(month, Qt::LeftButton, {}, QPoint(4, month->height() / 2));
    for (const char* name : {"BtImprimir", "BtEntradas", "BtSaidas"})
        QTest::mouseClick(childWidget<QPushButton>(*window, name), Qt::LeftButton);
    // Printing unchecks the period choice.
    QVERIFY(!month->isChecked());
    QTest::mouseClick(childWidget<QLabel>(*window, "LabTotalOS"), Qt::LeftButton);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtVisualizar"), Qt::LeftButton);
    QCOMPARE(titles, (QStringList{text("FLUXO DE CAIXA"), text("Entradas"), text("Saídas"),
                                  text("Detalhes Ordem de Serviços")}));
}

// Uses the real preview, unlike the test above. The month is chosen first so that the first date
// differs from today's and its return can be seen.
void TestCashFlowWindow::closingAPreviewBringsBackToday() {
    fill();
    auto window = shown();
    auto* month = childWidget<QRadioButton>(*window, "RbMesAtual");
    QTest::mouseClick(month, Qt::LeftButton, {}, QPoint(4, month->height() / 2));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdDe")->text(), text("01/03/2026"));
    bool previewShown = false;
    // The click on BtImprimir does not return while the modal preview is open, so the closing must
    // be queued beforehand. The timer then fires inside the preview's event loop.
    QTimer::singleShot(0, this, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        // Makes sure that the window under test is not taken for the preview and closed in its
        // place.
        previewShown = preview && preview != window.get();
        if (previewShown)
            preview->close();
    });
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimir"), Qt::LeftButton);
    QVERIFY(previewShown);
    // A window system gives the window back its focus once the preview is gone; the offscreen
    // platform leaves that to the test.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Retries for a while, since the refresh may arrive through the event loop after activation.
    QTRY_COMPARE(childWidget<QLineEdit>(*window, "EdDe")->text(), text("31/03/2026"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdAte")->text(), text("31/03/2026"));
    QCOMPARE(labelText(*window, "LabTotalEntradas"), text("Total das Entradas: 17,00"));
}

// The printer row goes in before the window is opened; without it the coupon button is hidden, as
// the last test shows. Its 'B' must match the "B" handed to document() below.
void TestCashFlowWindow::theCouponGoesToTheReceiptPrinter() {
    Query::run(m_test->db(), QStringLiteral("INSERT INTO \"tbPortaImpressora\" (\"Porta\", "
                                            "\"Daruma\") VALUES ('S', 'B')"));
    fill();
    auto window = shown();
    // isHidden() tells the button's own state, whatever the visibility of its parents.
    QVERIFY(!childWidget<QPushButton>(*window, "BtImpressaoTermica")->isHidden());
    m_test->messages().expect(CashFlowCoupon::SentMessage);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImpressaoTermica"), Qt::LeftButton);
    QCOMPARE(m_test->printer().jobs().size(), 1);
    QCOMPARE(m_test->printer().jobs().first().title, text("FLUXO DE CAIXA"));
    // Built from the same figures, company, clock and code page as the window has, so the bytes
    // must agree exactly. The two literal checks at the end pin content that this comparison could
    // not prove by itself.
    const QByteArray expected =
        CashFlowCoupon::document(Company::read(m_test->db()), text("31/03/2026"),
                                 text("31/03/2026"), m_test->clock().now(),
                                 CashFlowCoupon::figures(window->flow()), text("B"),
                                 ReceiptPrinterSettings::codePage(m_test->settings()))
            .bytes();
    QCOMPARE(m_test->printer().jobs().first().bytes(), expected);
    QVERIFY(expected.contains("31/03/2026  HOJE"));
    QVERIFY(expected.endsWith("\x1b\x6d\r\n"));
}

void TestCashFlowWindow::withoutAPrinterTheCouponButtonIsHidden() {
    auto window = shown();
    QVERIFY(childWidget<QPushButton>(*window, "BtImpressaoTermica")->isHidden());
}

QTEST_MAIN(TestCashFlowWindow)
#include "tst_cashflowwindow.moc"
