#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/settings.h"
#include "data/query.h"
#include "platform/programlauncher.h"
#include "platform/urlopener.h"
#include "service_orders/core/footermessages.h"
#include "service_orders/ui/serviceorderprintwindows.h"
#include "service_orders/ui/tform_msg.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"
#include "support/captureprinter.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"
#include "support/testdatabase.h"

#include <memory>

using Page = FooterMessages::Page;
Q_DECLARE_METATYPE(FooterMessages::Page)

namespace {

class NoUrls final : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};

} // namespace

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

private:
    template <typename T> T* child(const QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromUtf8(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    // The stored texts, "<null>" for an empty field.
    QStringList row() const;
    int rows() const;

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<Settings> m_settings;
    FixedClock m_clock;
    std::unique_ptr<RecordingMessages> m_messages;
    NoUrls m_urls;
    std::unique_ptr<ProgramLauncher> m_launcher;
    CapturePrinter m_printer;
    std::unique_ptr<AppContext> m_context;
};

void TestTFormMsg::init() {
    m_test = std::make_unique<TestDatabase>();
    m_settings = std::make_unique<Settings>();
    m_messages = std::make_unique<RecordingMessages>();
    m_launcher = std::make_unique<ProgramLauncher>(m_test->folder());
    m_context = std::make_unique<AppContext>(
        AppContext{m_test->db(), *m_settings, m_clock, *m_messages,
                   ProgramFolders(m_test->folder()), m_urls, *m_launcher, m_printer});
}

void TestTFormMsg::cleanup() {
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_context.reset();
    m_test.reset();
}

QStringList TestTFormMsg::row() const {
    Query query(m_test->db(),
                QStringLiteral(R"(SELECT "Mensagem1", "Mensagem2" FROM "tb_mensagems")"));
    query.exec();
    if (!query.next())
        return {};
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
    const std::unique_ptr<QDialog> window = windows.create(command, *m_context, LoggedUser());
    QVERIFY(qobject_cast<TForm_Msg*>(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("Mensagems OS"));
    auto* pages = child<QTabWidget>(*window, "PageControl1");
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->currentIndex(), page);
    QCOMPARE(pages->tabText(page), pageTitle);
    QCOMPARE(child<QPushButton>(*window, page == 0 ? "BtSalvar1" : "BtSalvar2")->text(),
             QStringLiteral("Salvar"));
}

void TestTFormMsg::anyEditEnablesBothSalvarAndEachSavesTheRow() {
    TForm_Msg window(*m_context, Page::Order);
    auto* orderText = child<QPlainTextEdit>(window, "DBMemo1");
    auto* deliveryText = child<QPlainTextEdit>(window, "DBMemo2");
    auto* saveOrder = child<QPushButton>(window, "BtSalvar1");
    auto* saveDelivery = child<QPushButton>(window, "BtSalvar2");
    QVERIFY(!saveOrder->isEnabled());
    QVERIFY(!saveDelivery->isEnabled());

    QTest::keyClicks(orderText, QStringLiteral("Garantia de 90 dias"));
    QVERIFY(saveOrder->isEnabled());
    QVERIFY(saveDelivery->isEnabled());
    QCOMPARE(rows(), 0);

    QTest::mouseClick(saveOrder, Qt::LeftButton);
    QVERIFY(!saveOrder->isEnabled());
    QVERIFY(saveDelivery->isEnabled());
    QCOMPARE(rows(), 1);
    QCOMPARE(row(), (QStringList{QStringLiteral("Garantia de 90 dias"), QStringLiteral("<null>")}));

    deliveryText->setPlainText(QStringLiteral("Conferido na entrega"));
    QTest::mouseClick(saveDelivery, Qt::LeftButton);
    QVERIFY(!saveDelivery->isEnabled());
    QVERIFY(saveOrder->isEnabled());
    QCOMPARE(rows(), 1);
    QCOMPARE(row(), (QStringList{QStringLiteral("Garantia de 90 dias"),
                                 QStringLiteral("Conferido na entrega")}));
}

void TestTFormMsg::storedTextsAreShownAndRewritten() {
    m_test->db().insertRow(QStringLiteral("tb_mensagems"),
                           {{QStringLiteral("Mensagem1"), QStringLiteral("Linha 1\nLinha 2")},
                            {QStringLiteral("Mensagem2"), QStringLiteral("Recibo")},
                            {QStringLiteral("Mensgaem3"), QStringLiteral("não usado")}});
    TForm_Msg window(*m_context, Page::Delivery);
    QCOMPARE(child<QPlainTextEdit>(window, "DBMemo1")->toPlainText(),
             QStringLiteral("Linha 1\nLinha 2"));
    auto* deliveryText = child<QPlainTextEdit>(window, "DBMemo2");
    QCOMPARE(deliveryText->toPlainText(), QStringLiteral("Recibo"));
    deliveryText->clear();
    QTest::mouseClick(child<QPushButton>(window, "BtSalvar2"), Qt::LeftButton);
    QCOMPARE(rows(), 1);
    QCOMPARE(row(), (QStringList{QStringLiteral("Linha 1\nLinha 2"), QStringLiteral("<null>")}));
    QCOMPARE(FooterMessages::read(m_test->db()).order, QStringLiteral("Linha 1\nLinha 2"));
    QCOMPARE(FooterMessages::read(m_test->db()).delivery, QString());
    QCOMPARE(
        Query::scalar(m_test->db(), QStringLiteral(R"(SELECT "Mensgaem3" FROM "tb_mensagems")"))
            .toString(),
        QStringLiteral("não usado"));
}

void TestTFormMsg::emptyTableReadsAsNoFooters() {
    const FooterMessages::Texts texts = FooterMessages::read(m_test->db());
    QVERIFY(texts.order.isEmpty());
    QVERIFY(texts.delivery.isEmpty());
    TForm_Msg window(*m_context, Page::Order);
    QVERIFY(child<QPlainTextEdit>(window, "DBMemo1")->toPlainText().isEmpty());
    QCOMPARE(rows(), 0);
}

QTEST_MAIN(TestTFormMsg)
#include "tst_tform_msg.moc"
