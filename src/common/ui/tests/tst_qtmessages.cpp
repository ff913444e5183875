/*
 * Opens message and input boxes through QtMessages and inspects them while they are up. The calls
 * block in an event loop of their own, so a test that opens a box first queues a zero-delay timer.
 * Its handler finds the box with activeModalWidget(), records what the test compares and closes
 * it; the comparisons follow once the call has returned. The Portuguese translations are installed
 * once, before the first test, for the button captions.
 */
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/ui/portuguesetranslations.h"
#include "common/ui/qtmessages.h"
#include "common/ui/windowtitle.h"
#include "support/activewindow.h"

class TestQtMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installPortugueseTranslations(*qApp)); }
    void standardButtonsSpeakPortuguese();
    void answersComeBackAsButtons_data();
    void answersComeBackAsButtons();
    void dialogsStandInFrontOfTheModalWindow_data();
    void dialogsStandInFrontOfTheModalWindow();
    void boxesShowTheirWholeTitle_data();
    void boxesShowTheirWholeTitle();
};

void TestQtMessages::standardButtonsSpeakPortuguese() {
    // The box is never shown: its standard buttons get their captions when it is built.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Atenção"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
}

void TestQtMessages::answersComeBackAsButtons_data() {
    // Both button types travel as int, which spares declaring them as metatypes for the data
    // table.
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
    // The default button is No, so the "yes" row passes only if the pressed button decides the
    // answer.
    const Messages::Button answer = messages.ask(
        {QStringLiteral("Exclusão"),
         QStringLiteral("Você foi Bloqueado!\rConsulte o administrador."), Messages::Icon::Question,
         Messages::Buttons(Messages::Button::Yes) | Messages::Button::No, Messages::Button::No});
    QCOMPARE(static_cast<int>(answer), expected);
    QCOMPARE(shownTitle, QStringLiteral("Exclusão"));
    // The prompt separates its lines with \r, and the box must show \n in its place.
    QCOMPARE(shownText, QStringLiteral("Você foi Bloqueado!\nConsulte o administrador."));
}

void TestQtMessages::dialogsStandInFrontOfTheModalWindow_data() {
    QTest::addColumn<bool>("inputBox");
    QTest::newRow("message box") << false;
    QTest::newRow("input box") << true;
}

// The login dialog is modal and kept above the main window, the messages' own parent: a box
// parented to the main window opened behind the dialog that raised it.
void TestQtMessages::dialogsStandInFrontOfTheModalWindow() {
    QFETCH(bool, inputBox);
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(makeActive(&mainWindow));
    QDialog login(&mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint);
    login.setWindowTitle(QStringLiteral("Login do Sistema"));
    // open() makes the dialog modal and returns at once, where exec() would block the test before
    // it could raise a box.
    login.open();
    QVERIFY(makeActive(&login));
    // The main window is given as parent on purpose: finding the box over the login dialog proves
    // that the active modal window wins over it.
    QtMessages messages(&mainWindow);

    QWidget* shownOver = nullptr;
    bool staysOnTop = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // The login dialog is modal too, so activeModalWidget() would return it if no box had
        // opened.
        QVERIFY(box && box != &login);
        shownOver = box->parentWidget();
        staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (auto* message = qobject_cast<QMessageBox*>(box))
            message->button(QMessageBox::Ok)->click();
        else if (auto* input = qobject_cast<QInputDialog*>(box))
            input->reject();
    });
    if (inputBox)
        messages.input(QStringLiteral("Procura"), QStringLiteral("Entre com o código do produto!"),
                       {}, Messages::Echo::Normal);
    else
        messages.inform(QStringLiteral("Login não autorizado"), QStringLiteral("Atenção"));
    QCOMPARE(shownOver, &login);
    // The flag is checked for the message box alone; for the input box the test asks just for the
    // right parent.
    if (!inputBox)
        QVERIFY(staysOnTop);
}

void TestQtMessages::boxesShowTheirWholeTitle_data() {
    QTest::addColumn<bool>("inputBox");
    QTest::newRow("message box") << false;
    QTest::newRow("input box") << true;
}

// A short text makes a narrow box, and the desktop cuts what its title bar cannot hold.
void TestQtMessages::boxesShowTheirWholeTitle() {
    QFETCH(bool, inputBox);
    QtMessages messages;
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        width = box->width();
        // Measured while the box is up, with the title it really carries, since the box is gone
        // when the call returns.
        needed = titleBarWidth(box);
        if (auto* message = qobject_cast<QMessageBox*>(box))
            message->button(QMessageBox::Ok)->click();
        else if (auto* input = qobject_cast<QInputDialog*>(box))
            input->reject();
    });
    const QString title = QStringLiteral("Confirmação das Alterações");
    if (inputBox)
        messages.input(title, QStringLiteral("Nº:"), {}, Messages::Echo::Normal);
    else
        messages.inform(QStringLiteral("Ok!"), title);
    // Both numbers start at 0, and 0 >= 0 would pass the next check even if the handler had never
    // measured a box.
    QVERIFY(needed > 0);
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

QTEST_MAIN(TestQtMessages)
#include "tst_qtmessages.moc"
