/*
 * Drives the exchange and returns window through its real widgets, looked up by object name, and
 * checks what the window shows as well as what ends up in the database. init() gives every test a
 * fresh context holding two sales, and shownWindow() opens the window on that context, so tests
 * store their extra data before calling it. Message boxes are announced through m_test->messages()
 * before the click that raises them, and cleanup() checks that none is left pending. The voucher
 * tests also meet a modal preview, which they reach through a zero timer started before the click.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "data/query.h"
#include "reporting/ui/reportpreview.h"
#include "sales/core/exchange.h"
#include "sales/core/exchangevoucher.h"
#include "sales/ui/exchangewindows.h"
#include "sales/ui/tftrocadev.h"
#include "shell/ui/commandwindows.h"
#include "shell/core/discountsettings.h"
#include "support/childwidget.h"
#include "support/testcontext.h"

#include <memory>

namespace {

// Flattens the report page by page into one list, so a test can look for a text without knowing
// its page or position. Each entry is a whole text element, and QStringList::contains() compares
// whole entries, so a fragment of a printed line does not match.
QStringList pageTexts(const RenderedReport& report) {
    QStringList texts;
    for (const RenderedPage& page : report.pages)
        for (const RenderedPage::Text* text : page.texts())
            texts << text->text;
    return texts;
}

} // namespace

// Qt Test calls init() and cleanup() around every test and data row, and runs the _data slot to
// feed the test of the same name. A void helper without parameters would be run as a test if it
// were declared among the private slots.
class TestTFTrocaDev : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void captionsAndControls();
    void findsTheSaleByItsNumber_data();
    void findsTheSaleByItsNumber();
    void removesTheSelectedLine();
    void correctsTheDiscountAndSaves();
    void cancelsTheShownSale();
    void voucherPanelPrintsTheVoucher();
    void voucherNeedsAValue();
    void windowIsRegistered();
    void fitsTheScreenWithLongTexts();

private:
    std::unique_ptr<TFTrocaDev> shownWindow();

    // Replaced by init() and dropped by cleanup(), so rows changed or deleted by one test do not
    // reach the next.
    std::unique_ptr<TestContext> m_test;
};

void TestTFTrocaDev::init() {
    // voucherPanelPrintsTheVoucher() expects this day written out as "05 de março de 2024".
    m_test = std::make_unique<TestContext>(QDateTime(QDate(2024, 3, 5), QTime(16, 0)));
    // City and state come back as "Campinas-SP" on the voucher panel, and the company name is
    // among the printed texts.
    m_test->db().insertRow(QStringLiteral("empresa"),
                           {{QStringLiteral("Empresa"), QStringLiteral("LOJA DO JOÃO")},
                            {QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                            {QStringLiteral("Uf"), QStringLiteral("SP")}});
    // Each item is product code, quantity and unit price. This older sale, worth 4,00, is the one
    // the window falls back to in cancelsTheShownSale().
    m_test->build().sale({{QStringLiteral("NomeCliente"), QStringLiteral("JOSÉ")}}, {{9, 1, 4.0}});
    // Stored last, so the window opens on it. The items come to 10 + 20 + 5 = 35, and 35 less the
    // discount of 2 gives the 33 stored as the total. Several tests calculate from these figures.
    m_test->build().sale({{QStringLiteral("NomeCliente"), QStringLiteral("MARIA DA SILVA")},
                          {QStringLiteral("CodCliente"), 12},
                          {QStringLiteral("VLDesconto"), 2.0},
                          {QStringLiteral("VrVenda"), 33.0}},
                         {{1, 1, 10.0}, {2, 1, 20.0}, {3, 1, 5.0}});
}

void TestTFTrocaDev::cleanup() {
    // A failed check returns at once and skips the reset below; the assignment in init() then
    // replaces the old context.
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// The caller owns the window. Held in a local variable, it is destroyed when the test function
// returns, before cleanup() drops the context it was built on.
std::unique_ptr<TFTrocaDev> TestTFTrocaDev::shownWindow() {
    auto window = std::make_unique<TFTrocaDev>(m_test->context());
    window->show();
    // QVERIFY expands to a plain return and cannot be used in a function that returns a value, so
    // qFatal ends the run. Going on with an inactive window would make the focus checks fail for a
    // reason that has nothing to do with the code under test.
    if (!QTest::qWaitForWindowActive(window.get()))
        qFatal("window not active");
    return window;
}

void TestTFTrocaDev::captionsAndControls() {
    const std::unique_ptr<TFTrocaDev> window = shownWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Troca & Devoluções"));
    QStringList buttons;
    for (const char* name :
         {"BtOk", "BtCancelarItem", "BtCancelarCupom", "BtSalvar", "BtGerarVale", "BtSair"})
        buttons << childWidget<QPushButton>(*window, name)->text();
    QCOMPARE(buttons,
             (QStringList{QStringLiteral("ok"), QStringLiteral("Cancelar Item Selecionado"),
                          QStringLiteral("&Cancelar Cupom"), QStringLiteral("Sal&var"),
                          QStringLiteral("&Gerar Vale Compra"), QStringLiteral("&Sair")}));

    auto* grid = childWidget<QTableView>(*window, "GridItens");
    QStringList headers;
    // The headers are read from the model in column order, so a column that is moved fails the
    // test just as a reworded one does.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        headers << grid->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"),
                                   QStringLiteral("QT"), QStringLiteral("Unitário"),
                                   QStringLiteral("Total")}));
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Opens on the last sale, its customer read-only.
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCodVenda")->text(), QStringLiteral("0002"));
    // Customer 12 is padded to three digits, while the sale number above is padded to four.
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCodCliente")->text(), QStringLiteral("012"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNomeCliente")->text(),
             QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdVrVenda")->text(), QStringLiteral("33,00"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdVLDesconto")->text(), QStringLiteral("2,00"));
    QVERIFY(childWidget<QLineEdit>(*window, "EdCodCliente")->isReadOnly());
    QVERIFY(childWidget<QLineEdit>(*window, "EdNomeCliente")->isReadOnly());
    QVERIFY(childWidget<QLineEdit>(*window, "EdVrVenda")->isReadOnly());
    QCOMPARE(grid->model()->rowCount(), 3);
    QVERIFY(!childWidget<QWidget>(*window, "PanelVale")->isVisible());
    // Depends on shownWindow() having waited for activation: focusWidget() is null while no widget
    // of the application has the focus.
    QCOMPARE(QApplication::focusWidget(), childWidget<QLineEdit>(*window, "EdCodigoVenda"));
    // It fits the smallest screen the shop uses.
    QVERIFY(window->width() <= 1024 && window->height() <= 768);
}

// Each row gives the text typed, the way it is submitted, and the sale that must be on screen
// afterwards.
void TestTFTrocaDev::findsTheSaleByItsNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QString>("shownNumber");
    QTest::addColumn<QString>("shownCustomer");
    QTest::addColumn<int>("lines");
    QTest::newRow("number and Enter")
        << QStringLiteral("1") << false << QStringLiteral("0001") << QStringLiteral("JOSÉ") << 1;
    QTest::newRow("number and ok")
        << QStringLiteral("1") << true << QStringLiteral("0001") << QStringLiteral("JOSÉ") << 1;
    // 77 matches neither stored sale, so sale 2 has to stay on screen with its three lines.
    QTest::newRow("unknown number") << QStringLiteral("77") << false << QStringLiteral("0002")
                                    << QStringLiteral("MARIA DA SILVA") << 3;
}

void TestTFTrocaDev::findsTheSaleByItsNumber() {
    QFETCH(QString, typed);
    QFETCH(bool, byButton);
    QFETCH(QString, shownNumber);
    QFETCH(QString, shownCustomer);
    QFETCH(int, lines);
    const std::unique_ptr<TFTrocaDev> window = shownWindow();
    auto* number = childWidget<QLineEdit>(*window, "EdCodigoVenda");
    QTest::keyClicks(number, typed);
    // An expected number of 0002 means here that the search failed, because the window already
    // opens on sale 2. A new row that really looks up sale 2 would need another way to tell the
    // two cases apart.
    if (shownNumber == QLatin1String("0002"))
        m_test->messages().expect(Exchange::NotFoundMessage);
    if (byButton)
        QTest::mouseClick(childWidget<QPushButton>(*window, "BtOk"), Qt::LeftButton);
    else
        QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCodVenda")->text(), shownNumber);
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNomeCliente")->text(), shownCustomer);
    QCOMPARE(childWidget<QTableView>(*window, "GridItens")->model()->rowCount(), lines);
    // After Enter the focus has to stay in the number field, ready for another search. The row
    // that uses the button makes no demand on the focus.
    if (!byButton)
        QCOMPARE(QApplication::focusWidget(), number);
}

void TestTFTrocaDev::removesTheSelectedLine() {
    const std::unique_ptr<TFTrocaDev> window = shownWindow();
    auto* grid = childWidget<QTableView>(*window, "GridItens");
    // Rows count from zero, so this is the second item, PRODUTO 2 at 20,00.
    grid->selectRow(1);
    // Two boxes are announced for one click: the text naming the item and its total, then the
    // question, which is given Yes as its button.
    m_test->messages().expect(QStringLiteral("Remover Item: PRODUTO 2 Total de R$ 20,00 ?"));
    m_test->messages().expect(Exchange::RemoveItemQuestion, Exchange::DeleteTitle,
                              Messages::Icon::Question, Messages::Button::Yes);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtCancelarItem"), Qt::LeftButton);
    QCOMPARE(grid->model()->rowCount(), 2);
    // PRODUTO 3 has moved up into row 1; column 1 is the description.
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("PRODUTO 3"));
    // 10 + 5 less the unchanged discount of 2 gives 13.
    QCOMPARE(childWidget<QLineEdit>(*window, "EdVrVenda")->text(), QStringLiteral("13,00"));
}

// Saves twice from the same window: a refused attempt that must leave the stored sale alone, then
// an accepted one that writes discount, seller and total together.
void TestTFTrocaDev::correctsTheDiscountAndSaves() {
    // Stored before the window opens, so the limit of 20 % is in the database from the start.
    DiscountSettings limit(m_test->db());
    limit.typed(QStringLiteral("20"));
    limit.save();
    const std::unique_ptr<TFTrocaDev> window = shownWindow();
    auto* discount = childWidget<QLineEdit>(*window, "EdVLDesconto");
    auto* seller = childWidget<QLineEdit>(*window, "EdCodVendedor");
    auto* save = childWidget<QPushButton>(*window, "BtSalvar");
    // Reads the three columns straight from the database, so a change made only on screen does not
    // pass. Joining with || makes the whole text empty if one of the columns is NULL.
    const auto stored = [this] {
        return Query::scalar(m_test->db(),
                             QStringLiteral("SELECT \"VLDesconto\" || '/' || \"CodVendedor\" || "
                                            "'/' || \"VrVenda\" FROM \"tbVendas\" WHERE "
                                            "\"CodVenda\" = 2"))
            .toString();
    };
    // With the old text selected, the typed digit replaces it instead of being added to it.
    seller->selectAll();
    QTest::keyClicks(seller, QStringLiteral("7"));
    // 20 % of the 33,00 the sale came to: 6,60 at most.
    discount->selectAll();
    // One cent over the limit, the smallest step that has to be refused.
    QTest::keyClicks(discount, QStringLiteral("6,61"));
    m_test->messages().expect(QString::fromUtf8(DiscountSettings::RefusedMessage));
    QTest::mouseClick(save, Qt::LeftButton);
    // The seller typed above would be valid by itself, yet it is not stored either: a refused
    // discount holds back the whole save.
    QCOMPARE(stored(), QStringLiteral("2.0/1.0/33.0"));
    QCOMPARE(discount->text(), QStringLiteral("6,61"));
    QCOMPARE(seller->text(), QStringLiteral("7"));
    QCOMPARE(QApplication::focusWidget(), discount);
    QCOMPARE(discount->selectedText(), QStringLiteral("6,61"));

    // The refusal left the field focused and its text selected, so these keys replace 6,61 without
    // another selectAll(). The x must not get into the field.
    QTest::keyClicks(discount, QStringLiteral("3,5x"));
    QCOMPARE(discount->text(), QStringLiteral("3,5"));
    m_test->messages().expect(Exchange::SavedMessage);
    QTest::mouseClick(save, Qt::LeftButton);
    // The total is worked out again from the items: 35 - 3,5 = 31,5. The seller is stored this
    // time too.
    QCOMPARE(stored(), QStringLiteral("3.5/7.0/31.5"));
    // A successful save also rewrites the fields in their full form: 3,5 becomes 3,50 and seller 7
    // becomes 007.
    QCOMPARE(discount->text(), QStringLiteral("3,50"));
    QCOMPARE(seller->text(), QStringLiteral("007"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdVrVenda")->text(), QStringLiteral("31,50"));
}

void TestTFTrocaDev::cancelsTheShownSale() {
    const std::unique_ptr<TFTrocaDev> window = shownWindow();
    m_test->messages().expect(Exchange::CancelSaleQuestion, Exchange::DeleteTitle,
                              Messages::Icon::Question, Messages::Button::Yes);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtCancelarCupom"), Qt::LeftButton);
    QCOMPARE(childWidget<QLineEdit>(*window, "EdCodVenda")->text(), QStringLiteral("0001"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdVrVenda")->text(), QStringLiteral("4,00"));
    // Only the older sale is left, so the cancelled header was deleted from the table and not just
    // hidden from the window.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral("SELECT COUNT(*) FROM \"tbVendas\"")).toInt(),
        1);
}

void TestTFTrocaDev::voucherPanelPrintsTheVoucher() {
    const std::unique_ptr<TFTrocaDev> window = shownWindow();
    auto* value = childWidget<QLineEdit>(*window, "EdValorVale");
    auto* kind = childWidget<QLineEdit>(*window, "EdValorEm");
    // These values are set before the panel opens, to see what opening does to them. The choice of
    // RbDinheiro must go back to RbCompras, while the remark is never set again and must still be
    // printed at the end.
    value->setText(QStringLiteral("7"));
    childWidget<QLineEdit>(*window, "EdObsVale")->setText(QStringLiteral("troca de tamanho"));
    childWidget<QRadioButton>(*window, "RbDinheiro")->setChecked(true);

    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerarVale"), Qt::LeftButton);
    QVERIFY(childWidget<QWidget>(*window, "PanelVale")->isVisible());
    QVERIFY(childWidget<QRadioButton>(*window, "RbCompras")->isChecked());
    QCOMPARE(kind->text(), QStringLiteral("Compras"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdNomeVale")->text(),
             QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(childWidget<QLineEdit>(*window, "EdLocalData")->text(),
             QStringLiteral("Campinas-SP, 05 de março de 2024"));
    QCOMPARE(QApplication::focusWidget(), value);

    // Only digits, comma and backspace are taken.
    value->clear();
    // From these keys only 2, 5, the comma and the last 5 get through. A second separator, the
    // sign and the letters are dropped.
    QTest::keyClicks(value, QStringLiteral("2a5.,-5x"));
    QCOMPARE(value->text(), QStringLiteral("25,5"));
    // Backspace leaves "25," and the next key restores "25,5", which shows that the key filter
    // lets backspace work.
    QTest::keyClick(value, Qt::Key_Backspace);
    QTest::keyClicks(value, QStringLiteral("5"));
    // Once the click has moved on from the value, the typed 25,5 must read as an amount with
    // currency sign and two decimals.
    QTest::mouseClick(childWidget<QRadioButton>(*window, "RbDinheiro"), Qt::LeftButton);
    QCOMPARE(kind->text(), QStringLiteral("Dinheiro"));
    QCOMPARE(value->text(), QStringLiteral("R$ 25,50"));

    QStringList texts;
    QString title;
    // The click on BtGerar does not return while the modal preview is open, so the timer has to be
    // started first and fires inside the preview's event loop. Capturing the locals by reference
    // works because they outlive that click.
    QTimer::singleShot(0, this, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        // Without a preview, title and texts stay empty and the comparisons after the click report
        // the failure.
        if (!preview)
            return;
        title = preview->windowTitle();
        texts = pageTexts(preview->report());
        // Ends the modal loop; without it the click below would never return.
        preview->reject();
    });
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerar"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Vale Troca e Devoluções"));
    for (const char* text :
         {"*** R$ 25,50 ***", "*** Vinte e Cinco Reais, e Cinqüenta Centavos. ***", "Dinheiro",
          "MARIA DA SILVA", "Campinas-SP, 05 de março de 2024", "LOJA DO JOÃO",
          "Obs: troca de tamanho"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), text);

    QTest::mouseClick(childWidget<QPushButton>(*window, "BtFechar"), Qt::LeftButton);
    QVERIFY(!childWidget<QWidget>(*window, "PanelVale")->isVisible());
}

void TestTFTrocaDev::voucherNeedsAValue() {
    const std::unique_ptr<TFTrocaDev> window = shownWindow();
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerarVale"), Qt::LeftButton);
    // Stays false unless a modal window turns up. In that case the timer closes the window as
    // well, so the test fails instead of hanging.
    bool previewShown = false;
    QTimer::singleShot(0, this, [&] {
        if (auto* modal = QApplication::activeModalWidget()) {
            previewShown = true;
            modal->close();
        }
    });
    m_test->messages().expect(ExchangeVoucher::EmptyValueMessage);
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerar"), Qt::LeftButton);
    // Gives the zero timer its turn if the click ran no event loop. Otherwise previewShown could
    // be false merely because the timer had not fired yet.
    QCoreApplication::processEvents();
    QVERIFY(!previewShown);
    QVERIFY(childWidget<QWidget>(*window, "PanelVale")->isVisible());
}

void TestTFTrocaDev::windowIsRegistered() {
    CommandWindows windows;
    // Checked first, so that the registration below is proved to be what adds the window.
    QVERIFY(!windows.has(MainCommand::TrocaDevolucoes));
    registerExchangeWindows(windows);
    const std::unique_ptr<QDialog> window =
        windows.create(MainCommand::TrocaDevolucoes, m_test->context(), LoggedUser{});
    QVERIFY(qobject_cast<TFTrocaDev*>(window.get()));
}

void TestTFTrocaDev::fitsTheScreenWithLongTexts() {
    // Stored after the sales of init(), so the window opens on this one, with a long customer name
    // and an amount of many digits.
    m_test->build().sale(
        {{QStringLiteral("NomeCliente"),
          QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA DE ALBUQUERQUE")},
         {QStringLiteral("ForPagamento"), QStringLiteral("CARTAO CREDITO")}},
        {{1, 1234.5, 1234567.89}});
    // Prices in init() go up to 20, so the condition picks out the new item alone.
    Query::run(
        m_test->db(),
        QStringLiteral("UPDATE \"tbItems\" SET \"Descricao\" = :d WHERE \"ValorUni\" > 1000"),
        {{QStringLiteral("d"),
          QStringLiteral("PARAFUSO SEXTAVADO 1/4 X 2\" INOX COM PORCA E ARRUELA")}});
    const std::unique_ptr<TFTrocaDev> window = shownWindow();
    // Opens the voucher panel too, so its fields count towards the size needed.
    QTest::mouseClick(childWidget<QPushButton>(*window, "BtGerarVale"), Qt::LeftButton);
    // Handling a layout request can post another one for the parent widget. Several rounds let
    // nested layouts settle before the size is read.
    for (int depth = 0; depth < 8; ++depth)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The size the layout asks for is checked apart from the actual size below, since a window can
    // be given less room than its contents need.
    const QSize needed = window->minimumSizeHint();
    QVERIFY2(needed.width() <= 1024 && needed.height() <= 768,
             qPrintable(QStringLiteral("%1 × %2").arg(needed.width()).arg(needed.height())));
    QVERIFY(window->width() <= 1024 && window->height() <= 768);
}

// Creates the QApplication that widgets need. The moc file is included because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestTFTrocaDev)
#include "tst_tftrocadev.moc"
