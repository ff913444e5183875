/*
 * Opens the settings window on a test database, types a new discount limit and checks that saving
 * writes it to the table and turns the save button off again.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "data/query.h"
#include "shell/ui/tconfigs.h"
#include "support/testdatabase.h"

class TestTConfigs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_test = std::make_unique<TestDatabase>(); }
    void cleanup() { m_test.reset(); }

    void activationSelectsTheLimitAndTypingEnablesSalvar();

private:
    std::unique_ptr<TestDatabase> m_test;
};

void TestTConfigs::activationSelectsTheLimitAndTypingEnablesSalvar() {
    // An UPDATE and no insert: it relies on the test database already holding a configExt row.
    Query::run(m_test->db(), QStringLiteral("UPDATE \"configExt\" SET \"Desconto\" = 10"));
    TConfigs window(m_test->db());
    QCOMPARE(window.windowTitle(), QStringLiteral("Configurações"));
    auto* tabs = window.findChild<QTabWidget*>();
    QCOMPARE(tabs->tabText(0), QStringLiteral("Desconto Maximo Permitido"));
    auto* limit = window.findChild<QLineEdit*>(QStringLiteral("EdDesconto"));
    auto* save = window.findChild<QPushButton*>(QStringLiteral("BtSalvar"));
    QCOMPARE(save->text(), QStringLiteral("&Salvar"));
    QCOMPARE(limit->toolTip(), QStringLiteral("Coloque aqui a porcetagem de desconto maximo "
                                              "permitido no valor total da venda! "));

    window.show();
    window.activateWindow();
    // The focus and the selection checked next depend on the window being active, so the test
    // waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.focusWidget(), limit);
    // The old 10 is selected whole, so the keys below replace it instead of adding to it.
    QCOMPARE(limit->selectedText(), QStringLiteral("10"));
    QVERIFY(!save->isEnabled());

    QTest::keyClicks(limit, QStringLiteral("12,5"));
    QVERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!save->isEnabled());
    // The decimal comma is converted on saving: 12,5 in the box is 12.5 in the table.
    QCOMPARE(Query::scalar(m_test->db(), QStringLiteral("SELECT \"Desconto\" FROM \"configExt\""))
                 .toDouble(),
             12.5);
}

QTEST_MAIN(TestTConfigs)
#include "tst_tconfigs.moc"
