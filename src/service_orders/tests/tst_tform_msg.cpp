/*
 * Tests the window that edits the two footer texts, which share a single row of tb_mensagems. Text
 * goes in through the memos of its two pages, and row() and rows() read the table back, so a test
 * can tell typed from stored. Together the tests follow the row from an empty table through the
 * first save, a rewrite and a save made by closing the window. FooterMessages::read() is checked
 * against the same row.
 */
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "data/query.h"
#include "service_orders/core/footermessages.h"
#include "service_orders/ui/serviceorderprintwindows.h"
#include "service_orders/ui/tform_msg.h"
#include "shell/ui/commandwindows.h"
#include "support/childwidget.h"
#include "support/testcontext.h"

#include <memory>

using Page = FooterMessages::Page;
Q_DECLARE_METATYPE(FooterMessages::Page)

class TestTFormMsg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnThePageOfItsCommand_data();
    void opensOnThePageOfItsCommand();
    void anyEditEnablesBothSalvarAndEachSavesTheRow();
    void storedTextsAreShownAndRewritten();
    void emptyTableReadsAsNoFooters();
    void closingKeepsWhatWasTyped_data();
    void closingKeepsWhatWasTyped();

private:
    // The stored texts, "<null>" for an empty field.
    QStringList row() const;
    // Tells a save that updates the row from one that adds a second, and a window that wrote
    // nothing from one that wrote empty texts.
    int rows() const;

    std::unique_ptr<TestContext> m_test;
};

void TestTFormMsg::init() {
    m_test = std::make_unique<TestContext>();
}

void TestTFormMsg::cleanup() {
    QVERIFY2(m_test->messages().done(), qPrintable(m_test->messages().pending()));
    m_test.reset();
}

// Takes the first row of an unordered query, so the result means something only while rows() is 1.
// An empty table gives an empty list, which equals no expected pair.
QStringList TestTFormMsg::row() const {
    Query query(m_test->db(),
                QStringLiteral(R"(SELECT "Mensagem1", "Mensagem2" FROM "tb_mensagems")"));
    query.exec();
    if (!query.next())
        return {};
    // toString() turns NULL into an empty string, so without the marker a field set to NULL could
    // not be told from one holding "".
    const auto text = [&query](int column) {
        return query.value(column).isNull() ? QStringLiteral("<null>")
                                            : query.value(column).toString();
    };
    return {text(0), text(1)};
}

int TestTFormMsg::rows() const {
    return Query::scalar(m_test->db(), QStringLiteral(R"(SELECT COUNT(*) FROM "tb_mensagems")"))
        .toInt();
}

void TestTFormMsg::opensOnThePageOfItsCommand_data() {
    QTest::addColumn<MainCommand>("command");
    // The index of the tab in PageControl1, which also decides between BtSalvar1 and BtSalvar2
    // below.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("pageTitle");
    QTest::newRow("order footer") << MainCommand::MensagemOrdemServico << 0
                                  << QStringLiteral("Mensagens Rodapé OS");
    QTest::newRow("delivery footer") << MainCommand::MensagemReciboEntrega << 1
                                     << QStringLiteral("Mensagens Rodapé Recibo Entrega");
}

void TestTFormMsg::opensOnThePageOfItsCommand() {
    QFETCH(MainCommand, command);
    QFETCH(int, page);
    QFETCH(QString, pageTitle);
    CommandWindows windows;
    registerServiceOrderPrintWindows(windows);
    // Goes through the registry, because it is the command that must choose the page; the other
    // tests construct the window with a page directly.
    const std::unique_ptr<QDialog> window =
        windows.create(command, m_test->context(), LoggedUser());
    QVERIFY(qobject_cast<TForm_Msg*>(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("Mensagems OS"));
    auto* pages = childWidget<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->currentIndex(), page);
    QCOMPARE(pages->tabText(page), pageTitle);
    QCOMPARE(childWidget<QPushButton>(*window, page == 0 ? "BtSalvar1" : "BtSalvar2")->text(),
             QStringLiteral("Salvar"));
}

void TestTFormMsg::anyEditEnablesBothSalvarAndEachSavesTheRow() {
    TForm_Msg window(m_test->context(), Page::Order);
    auto* orderText = childWidget<QPlainTextEdit>(window, "DBMemo1");
    auto* deliveryText = childWidget<QPlainTextEdit>(window, "DBMemo2");
    auto* saveOrder = childWidget<QPushButton>(window, "BtSalvar1");
    auto* saveDelivery = childWidget<QPushButton>(window, "BtSalvar2");
    QVERIFY(!saveOrder->isEnabled());
    QVERIFY(!saveDelivery->isEnabled());

    QTest::keyClicks(orderText, QStringLiteral("Garantia de 90 dias"));
    QVERIFY(saveOrder->isEnabled());
    QVERIFY(saveDelivery->isEnabled());
    // Typing enables the buttons but stores nothing yet.
    QCOMPARE(rows(), 0);

    QTest::mouseClick(saveOrder, Qt::LeftButton);
    QVERIFY(!saveOrder->isEnabled());
    // Saving disables just the button pressed. The other stays enabled until it is pressed itself,
    // even with its own text untouched.
    QVERIFY(saveDelivery->isEnabled());
    QCOMPARE(rows(), 1);
    // The first save creates the row and leaves the text never typed as NULL.
    QCOMPARE(row(), (QStringList{QStringLiteral("Garantia de 90 dias"), QStringLiteral("<null>")}));

    deliveryText->setPlainText(QStringLiteral("Conferido na entrega"));
    QTest::mouseClick(saveDelivery, Qt::LeftButton);
    QVERIFY(!saveDelivery->isEnabled());
    // Editing the second memo has enabled the first button again, as an edit on either page
    // enables both.
    QVERIFY(saveOrder->isEnabled());
    // Still one row: the second save updates what the first one created and keeps its text.
    QCOMPARE(rows(), 1);
    QCOMPARE(row(), (QStringList{QStringLiteral("Garantia de 90 dias"),
                                 QStringLiteral("Conferido na entrega")}));
}

void TestTFormMsg::storedTextsAreShownAndRewritten() {
    // The third column, spelt this way in the table, has no memo. It is filled here to see that a
    // save leaves it alone.
    m_test->db().insertRow(QStringLiteral("tb_mensagems"),
                           {{QStringLiteral("Mensagem1"), QStringLiteral("Linha 1\nLinha 2")},
                            {QStringLiteral("Mensagem2"), QStringLiteral("Recibo")},
                            {QStringLiteral("Mensgaem3"), QStringLiteral("não usado")}});
    TForm_Msg window(m_test->context(), Page::Delivery);
    // The window opens on the delivery page, yet the memo of the other page is loaded as well.
    QCOMPARE(childWidget<QPlainTextEdit>(window, "DBMemo1")->toPlainText(),
             QStringLiteral("Linha 1\nLinha 2"));
    auto* deliveryText = childWidget<QPlainTextEdit>(window, "DBMemo2");
    QCOMPARE(deliveryText->toPlainText(), QStringLiteral("Recibo"));
    deliveryText->clear();
    QTest::mouseClick(childWidget<QPushButton>(window, "BtSalvar2"), Qt::LeftButton);
    QCOMPARE(rows(), 1);
    // A cleared memo is stored as NULL, not as an empty text.
    QCOMPARE(row(), (QStringList{QStringLiteral("Linha 1\nLinha 2"), QStringLiteral("<null>")}));
    QCOMPARE(FooterMessages::read(m_test->db()).order, QStringLiteral("Linha 1\nLinha 2"));
    // QCOMPARE holds a null and an empty QString equal, so this asks for no text without saying
    // which of the two.
    QCOMPARE(FooterMessages::read(m_test->db()).delivery, QString());
    // A save that deleted the row and inserted a new one would lose this value.
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral(R"(SELECT "Mensgaem3" FROM "tb_mensagems")"))
            .toString(),
        QStringLiteral("não usado"));
}

void TestTFormMsg::emptyTableReadsAsNoFooters() {
    const FooterMessages::Texts texts = FooterMessages::read(m_test->db());
    QVERIFY(texts.order.isEmpty());
    QVERIFY(texts.delivery.isEmpty());
    TForm_Msg window(m_test->context(), Page::Order);
    QVERIFY(childWidget<QPlainTextEdit>(window, "DBMemo1")->toPlainText().isEmpty());
    // Opening the window on an empty table must not create the row.
    QCOMPARE(rows(), 0);
}

void TestTFormMsg::closingKeepsWhatWasTyped_data() {
    QTest::addColumn<bool>("closeBox"); // the close box, otherwise Esc
    QTest::addColumn<bool>("typing");
    QTest::newRow("Esc after typing") << false << true;
    QTest::newRow("the close box after typing") << true << true;
    // Guards the other side: closing an untouched window must leave the table empty rather than
    // add a row of two NULLs.
    QTest::newRow("nothing typed writes nothing") << false << false;
}

void TestTFormMsg::closingKeepsWhatWasTyped() {
    QFETCH(bool, closeBox);
    QFETCH(bool, typing);
    TForm_Msg window(m_test->context(), Page::Delivery);
    // Must be shown first, or the check for a hidden window after closing would hold from the
    // start.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* deliveryText = childWidget<QPlainTextEdit>(window, "DBMemo2");
    if (typing)
        QTest::keyClicks(deliveryText, QStringLiteral("Conferido na entrega"));
    if (closeBox)
        window.close();
    else
        QTest::keyClick(deliveryText, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // No save button is pressed in this test, so the row can only come from the closing itself.
    // The first text was never typed and stays NULL.
    if (typing)
        QCOMPARE(row(),
                 (QStringList{QStringLiteral("<null>"), QStringLiteral("Conferido na entrega")}));
    else
        QCOMPARE(rows(), 0);
}

QTEST_MAIN(TestTFormMsg)
#include "tst_tform_msg.moc"
