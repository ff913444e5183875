/*
 * Drives the order status search through its real widgets and checks the rows, the totals and the
 * focus they lead to. A test gets its window from shownWindow(), acts on widgets looked up by
 * object name, and reads the result from the grid's model and the two total labels. The expected
 * figures come from the three orders that init() stores under a clock fixed at 20 March 2026. A
 * message has to be announced to messages() before the action that brings it up, and cleanup()
 * fails the test if done() does not hold afterwards.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "reporting/ui/reportpreview.h"
#include "service_orders/ui/serviceorderprintwindows.h"
#include "service_orders/ui/tform_pesquisa.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"

#include <memory>

// Qt Test runs init() before and cleanup() after each test slot, so orders, clock and expected
// messages do not carry over from one test to the next.
class TestStatusSearchWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnTodayAndTheOrdersInOpen();
    void wrongDateIsRefusedWithItsMessage();
    void enterInTheSecondDateAppliesThePeriod();
    void clickOnTheDateCaptionsPutsToday();
    void technicianListIsReadWhenItDropsDown();
    void customerNameNarrowsTheGridButNotTheTotals();
    void escapeGoesBackAndSairAsks();
    void imprimirPreviewsTheOrdersInView();

private:
    std::unique_ptr<QDialog> shownWindow();
    static int gridRows(const QWidget& window);

    // Built anew by init(). The windows work on its context, so they have to be gone before
    // cleanup() drops it; they are, being locals of the test slots.
    std::unique_ptr<TestContext> m_test;
};

void TestStatusSearchWindow::init() {
    // This date is the "today" of the tests: 20/03/2026 in the date boxes comes from here, not
    // from the machine's clock.
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    Builders& build = m_test->build();
    const auto order = [&build](const char* status, const char* technician, const char* customer,
                                QDate entered, double total) {
        build.serviceOrder({{QStringLiteral("Andamento"), QString::fromUtf8(status)},
                            {QStringLiteral("Tecnico"), QString::fromUtf8(technician)},
                            {QStringLiteral("NomeCliente"), QString::fromUtf8(customer)},
                            {QStringLiteral("Data"), entered},
                            {QStringLiteral("VrTotal"), total}});
    };
    // The two EM ABERTO orders add up to 1000 + 234.5 = 1234.5. The second is dated 2 March,
    // outside the period shown at opening, so a list of two proves that the opening list goes by
    // status alone.
    order("EM ABERTO", "CARLOS", "ANA SOUZA", QDate(2026, 3, 20), 1000);
    order("EM ABERTO", "BRUNO", "BETO", QDate(2026, 3, 2), 234.5);
    // Shares its technician and the first name ANA with the first order but not its status, so the
    // technician and name tests can tell whether the status still narrows the list.
    order("FINALIZADO", "CARLOS", "ANA CLARA", QDate(2026, 2, 10), 80);
}

void TestStatusSearchWindow::cleanup() {
    // Has to come before the reset, as it reads m_test. QVERIFY2 returns on failure, and the old
    // context then stays until the next init() replaces it.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Creates the window through the command registry instead of constructing TForm_Pesquisa, so its
// registration is tested too. The caller owns the window; the registry ends with this call.
std::unique_ptr<QDialog> TestStatusSearchWindow::shownWindow() {
    CommandWindows windows;
    registerServiceOrderPrintWindows(windows);
    std::unique_ptr<QDialog> window =
        windows.create(MainCommand::PesquisaAndamentoOS, m_test->context(), LoggedUser());
    // qFatal ends the whole run. QVERIFY cannot stand here, because it expands to a bare return
    // and this function returns a value.
    if (!qobject_cast<TForm_Pesquisa*>(window.get()))
        qFatal("the status search is not registered");
    window->show();
    window->activateWindow();
    // The tests compare QApplication::focusWidget(), which is of use only once the window is
    // active.
    if (!QTest::qWaitForWindowActive(window.get()))
        qFatal("window not active");
    return window;
}

int TestStatusSearchWindow::gridRows(const QWidget& window) {
    // Counts the model's rows, so a row scrolled out of sight counts as well.
    return window.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount();
}

void TestStatusSearchWindow::opensOnTodayAndTheOrdersInOpen() {
    const auto window = shownWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Pesquisa Andamento das O.S"));
    auto* status = childWidget<QComboBox>(*window, "CBAndamento");
    QCOMPARE(status->currentText(), QStringLiteral("EM ABERTO"));
    QCOMPARE(status->count(), 10);
    QCOMPARE(status->itemText(9), QStringLiteral("AGUARDANDO PEÇAS"));
    QCOMPARE(childWidget<QLineEdit>(*window, "MaskEdit1")->displayText(),
             QStringLiteral("20/03/2026"));
    QCOMPARE(childWidget<QLineEdit>(*window, "MaskEdit2")->displayText(),
             QStringLiteral("20/03/2026"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCliente")->toolTip(),
             QStringLiteral("Digite o nome do cliente!"));
    // Both date boxes show 20/03/2026, yet the order of 2 March is listed: the dates do not narrow
    // the list until they are applied.
    QCOMPARE(gridRows(*window), 2);
    QCOMPARE(childWidget<QLabel>(*window, "LabTotal")->text(), QStringLiteral("R$ 1.234,50"));
    QCOMPARE(childWidget<QLabel>(*window, "LabRegistros")->text(),
             QStringLiteral("Total de Registro: 2"));
    auto* model = childWidget<QTableView>(*window, "DBGrid1")->model();
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    // Comparing whole lists pins the number and the order of the columns along with their
    // captions.
    QCOMPARE(headers,
             (QStringList{QStringLiteral("Data OS"), QStringLiteral("Nº OS"),
                          QStringLiteral("Previsão Entrega"), QStringLiteral("Nome do Cliente"),
                          QStringLiteral("Situação"), QStringLiteral("Técnico"),
                          QStringLiteral("VrTotal"), QStringLiteral("Defeito Reclamado")}));
}

void TestStatusSearchWindow::wrongDateIsRefusedWithItsMessage() {
    const auto window = shownWindow();
    auto* from = childWidget<QLineEdit>(*window, "MaskEdit1");
    // Fits the shape of a date but names a day that does not exist, so it is the calendar that has
    // to refuse it.
    from->setText(QStringLiteral("31/02/2026"));
    m_test->messages().expect(QStringLiteral("'31/02/2026' não é uma data válida"),
                              QStringLiteral("Erro"), Messages::Icon::Error);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtOK"), Qt::LeftButton);
    // The two open orders are still there: a refused date leaves the previous list and its count
    // alone.
    QCOMPARE(gridRows(*window), 2);
    QCOMPARE(childWidget<QLabel>(*window, "LabRegistros")->text(),
             QStringLiteral("Total de Registro: 2"));
}

void TestStatusSearchWindow::enterInTheSecondDateAppliesThePeriod() {
    const auto window = shownWindow();
    auto* from = childWidget<QLineEdit>(*window, "MaskEdit1");
    auto* to = childWidget<QLineEdit>(*window, "MaskEdit2");
    // February holds just the FINALIZADO order of the 10th, while the status box opened on EM
    // ABERTO. The one row and R$ 80,00 below therefore show that applying a period leaves the
    // status out.
    from->setText(QStringLiteral("01/02/2026"));
    to->setText(QStringLiteral("28/02/2026"));
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), to);
    // Enter in the first date moves the focus and nothing more; the search waits for Enter in the
    // second.
    QCOMPARE(gridRows(*window), 2);
    QTest::keyClick(to, Qt::Key_Return);
    QCOMPARE(gridRows(*window), 1);
    QCOMPARE(childWidget<QLabel>(*window, "LabTotal")->text(), QStringLiteral("R$ 80,00"));
    // Enter in a dialog can also press a default button, so the window must be seen to stay open.
    QVERIFY(window->isVisible());
}

void TestStatusSearchWindow::clickOnTheDateCaptionsPutsToday() {
    const auto window = shownWindow();
    auto* from = childWidget<QLineEdit>(*window, "MaskEdit1");
    auto* to = childWidget<QLineEdit>(*window, "MaskEdit2");
    from->clear();
    to->clear();
    QTest::mouseClick(childWidget<QLabel>(*window, "LabDe"), Qt::LeftButton);
    QCOMPARE(from->displayText(), QStringLiteral("20/03/2026"));
    // text() of a masked box leaves out the blanks but keeps the separators, so an empty date
    // reads "//". The first caption has thus not touched the second date.
    QCOMPARE(to->text(), QStringLiteral("//"));
    QTest::mouseClick(childWidget<QLabel>(*window, "LabA"), Qt::LeftButton);
    QCOMPARE(to->displayText(), QStringLiteral("20/03/2026"));
}

void TestStatusSearchWindow::technicianListIsReadWhenItDropsDown() {
    const auto window = shownWindow();
    Builders& build = m_test->build();
    // Stored after the window is up, so finding these names later proves that they are read at the
    // drop-down and not at opening.
    build.employee({{QStringLiteral("Nome"), QStringLiteral("CARLOS")},
                    {QStringLiteral("Funcao"), QStringLiteral("TÉCNICO")}});
    build.employee({{QStringLiteral("Nome"), QStringLiteral("BRUNO")},
                    {QStringLiteral("Funcao"), QStringLiteral("TÉCNICO")}});
    auto* technician = childWidget<QComboBox>(*window, "CBTecnico");
    QCOMPARE(technician->count(), 0);
    // F4 is the key with which a QComboBox opens its list.
    QTest::keyClick(technician, Qt::Key_F4);
    technician->hidePopup();
    QCOMPARE(technician->count(), 2);
    // BRUNO was stored second but is listed first, so the list does not follow the order of entry.
    QCOMPARE(technician->itemText(0), QStringLiteral("BRUNO"));
    QCOMPARE(gridRows(*window), 2);
    technician->setCurrentIndex(1);
    QCOMPARE(gridRows(*window), 2);
    // The row count is 2 before and after the choice, so the total has to tell them apart: CARLOS
    // has 1000 + 80 = 1080, an open and a finalised order together.
    QCOMPARE(childWidget<QLabel>(*window, "LabTotal")->text(), QStringLiteral("R$ 1.080,00"));
}

void TestStatusSearchWindow::customerNameNarrowsTheGridButNotTheTotals() {
    const auto window = shownWindow();
    QTest::keyClicks(childWidget<QLineEdit>(*window, "EdCliente"), QStringLiteral("ANA"));
    // ANA SOUZA is open and ANA CLARA finalised, so the name search reaches beyond the status
    // chosen. Adding " C" leaves ANA CLARA alone.
    QCOMPARE(gridRows(*window), 2);
    QTest::keyClicks(childWidget<QLineEdit>(*window, "EdCliente"), QStringLiteral(" C"));
    QCOMPARE(gridRows(*window), 1);
    // The labels still describe the opening list of two orders, although the grid now shows a
    // single row of 80.
    QCOMPARE(childWidget<QLabel>(*window, "LabTotal")->text(), QStringLiteral("R$ 1.234,50"));
    QCOMPARE(childWidget<QLabel>(*window, "LabRegistros")->text(),
             QStringLiteral("Total de Registro: 2"));
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtMostrarTodas"), Qt::LeftButton);
    QCOMPARE(gridRows(*window), 3);
    QCOMPARE(childWidget<QLabel>(*window, "LabRegistros")->text(),
             QStringLiteral("Total de Registro: 3"));
}

void TestStatusSearchWindow::escapeGoesBackAndSairAsks() {
    const auto window = shownWindow();
    auto* to = childWidget<QLineEdit>(*window, "MaskEdit2");
    to->setFocus();
    QTest::keyClick(to, Qt::Key_Escape);
    // Esc would close a plain QDialog; here it steps back to the first date instead.
    QVERIFY(window->isVisible());
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "MaskEdit1"));

    m_test->messages().expect(QStringLiteral("Deseja sair da tela de pesquisa?"),
                              QStringLiteral("SAIR"), Messages::Icon::Question,
                              Messages::Button::No);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtSair"), Qt::LeftButton);
    QVERIFY(window->isVisible());
    // The last argument is the answer given to the question: No kept the window open, Yes closes
    // it with Accepted.
    m_test->messages().expect(QStringLiteral("Deseja sair da tela de pesquisa?"),
                              QStringLiteral("SAIR"), Messages::Icon::Question,
                              Messages::Button::Yes);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtSair"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
}

void TestStatusSearchWindow::imprimirPreviewsTheOrdersInView() {
    const auto window = shownWindow();
    // Neither date is applied with Enter, so the list in view remains the two open orders.
    childWidget<QLineEdit>(*window, "MaskEdit1")->clear();
    childWidget<QLineEdit>(*window, "MaskEdit2")->setText(QStringLiteral("31/03/2026"));
    QString title;
    QStringList printed;
    // The click on BtImprimir does not return while the modal preview is open. The timer is set
    // beforehand so that it fires inside the preview's own event loop, reads the pages and closes
    // it.
    QTimer::singleShot(0, this, [&] {
        if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            title = preview->windowTitle();
            for (const RenderedPage& page : preview->report().pages)
                for (const RenderedPage::Text* text : page.texts())
                    printed << text->text;
            preview->reject();
        }
    });
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtImprimir"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Relatório de Serviços"));
    QVERIFY(printed.contains(QStringLiteral("ANA SOUZA")));
    QVERIFY(printed.contains(QStringLiteral("BETO")));
    // Dated 10 February, it would fit a period open at the start and ending on 31 March. Its
    // absence shows that the print follows the grid, not the dates typed.
    QVERIFY(!printed.contains(QStringLiteral("ANA CLARA")));
    QVERIFY(printed.contains(QStringLiteral("31/03/2026")));
    // An empty first date must not reach the paper as its bare mask.
    QVERIFY(!printed.contains(QStringLiteral("__/__/____")));
    // The total is printed without the thousands point that the label has in R$ 1.234,50.
    QVERIFY(printed.contains(QStringLiteral("1234,50")));
}

QTEST_MAIN(TestStatusSearchWindow)
#include "tst_statussearchwindow.moc"
