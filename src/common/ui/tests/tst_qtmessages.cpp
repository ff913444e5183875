#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/ui/portuguesetranslations.h"
#include "common/ui/qtmessages.h"

class TestQtMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installPortugueseTranslations(*qApp)); }
    void standardButtonsSpeakPortuguese();
    void answersComeBackAsButtons_data();
    void answersComeBackAsButtons();
};

void TestQtMessages::standardButtonsSpeakPortuguese() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Atenção"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
}

void TestQtMessages::answersComeBackAsButtons_data() {
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("expected");
    QTest::newRow("yes") << int(QMessageBox::Yes) << int(Messages::Button::Yes);
    QTest::newRow("no") << int(QMessageBox::No) << int(Messages::Button::No);
}

void TestQtMessages::answersComeBackAsButtons() {
    QFETCH(int, press);
    QFETCH(int, expected);
    QtMessages messages;
    QString shownTitle;
    QString shownText;
    // Answer the modal box from inside its own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownTitle = box->windowTitle();
        shownText = box->text();
        box->button(static_cast<QMessageBox::StandardButton>(press))->click();
    });
    const Messages::Button answer = messages.ask(
        {QStringLiteral("Exclusão"),
         QStringLiteral("Você foi Bloqueado!\rConsulte o administrador."), Messages::Icon::Question,
         Messages::Buttons(Messages::Button::Yes) | Messages::Button::No, Messages::Button::No});
    QCOMPARE(static_cast<int>(answer), expected);
    QCOMPARE(shownTitle, QStringLiteral("Exclusão"));
    QCOMPARE(shownText, QStringLiteral("Você foi Bloqueado!\nConsulte o administrador."));
}

QTEST_MAIN(TestQtMessages)
#include "tst_qtmessages.moc"
