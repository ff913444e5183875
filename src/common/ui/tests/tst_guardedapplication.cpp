/*
 * Throws exceptions out of handlers reached by a signal, a key, a lost focus, a close and a timer,
 * and checks that the application object turns each into one error box and goes on. init() gives
 * each test a fresh recording sink and an active window. A test queues the box it expects, raise()
 * sets off the fault, and cleanup() fails the test if a queued box never came. One test swaps in
 * its own sink to let a second fault happen while the first box is up.
 */
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "common/programerror.h"
#include "common/ui/guardedapplication.h"
#include "support/activewindow.h"
#include "support/recordingmessages.h"

#include <functional>
#include <memory>
#include <new>

namespace {

// The same text a closed Cursor throws, so the tests use a message users can meet.
const QString CursorClosed = QStringLiteral("O cursor não está aberto.");

// A window whose handlers run what the test gives them.
class Window : public QDialog {
public:
    Window() {
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        other = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("Salvar"), this);
        layout->addWidget(box);
        layout->addWidget(other);
        layout->addWidget(button);
    }

    std::function<void()> onKey;
    std::function<void()> onClose;
    QLineEdit* box;
    QLineEdit* other;
    QPushButton* button;

protected:
    // The handler runs before QDialog sees the key, so a throw skips the dialog's own treatment of
    // it.
    void keyPressEvent(QKeyEvent* event) override {
        if (onKey && event->key() == Qt::Key_F5)
            onKey();
        QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (onClose)
            onClose();
        QDialog::closeEvent(event);
    }
};

enum class Raised { Signal, Key, FocusOut, Close, Timer };

// Makes the window's handler of that kind run fault, and raises it.
void raise(Window& window, Raised how, const std::function<void()>& fault) {
    switch (how) {
    case Raised::Signal:
        QObject::connect(window.button, &QPushButton::clicked, &window, fault);
        QTest::mouseClick(window.button, Qt::LeftButton);
        break;
    case Raised::Key:
        window.onKey = fault;
        QTest::keyClick(&window, Qt::Key_F5);
        break;
    case Raised::FocusOut:
        QObject::connect(window.box, &QLineEdit::editingFinished, &window, fault);
        // The box must hold the focus first, because editingFinished comes when it loses it to the
        // other box.
        window.box->setFocus();
        // Leaving reports the end of an edit only after the text changed.
        window.box->setText(QStringLiteral("12"));
        window.other->setFocus();
        break;
    case Raised::Close:
        window.onClose = fault;
        window.close();
        break;
    case Raised::Timer:
        // The timer fires only inside an event loop; the 20 ms wait runs one, so the fault has
        // happened before raise() returns.
        QTimer::singleShot(0, &window, fault);
        QTest::qWait(20);
        break;
    }
}

} // namespace

// QTest carries data columns in QVariant, so both column types must be declared as metatypes.
Q_DECLARE_METATYPE(Raised)
Q_DECLARE_METATYPE(std::function<void()>)

class TestGuardedApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void aFaultInAnyHandlerShowsTheErrorBoxAndTheProgramGoesOn_data();
    void aFaultInAnyHandlerShowsTheErrorBoxAndTheProgramGoesOn();
    void foreignFaultsShowThePortugueseText_data();
    void foreignFaultsShowThePortugueseText();
    void aFaultInsideAModalWindowLeavesItOpen();
    void aFaultBehindTheErrorBoxOpensNoSecondBox();

private:
    // The cast holds because main() creates the application object as a GuardedApplication.
    GuardedApplication& app() { return *static_cast<GuardedApplication*>(qApp); }

    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<Window> m_window;
};

void TestGuardedApplication::init() {
    m_messages = std::make_unique<RecordingMessages>();
    app().setMessages(m_messages.get());
    m_window = std::make_unique<Window>();
    m_window->show();
    QVERIFY(makeActive(m_window.get()));
}

// QVERIFY2 returns at once on failure, so the window is destroyed and the sink detached before the
// check. The application then holds no pointer to a sink that the next init() replaces.
void TestGuardedApplication::cleanup() {
    m_window.reset();
    app().setMessages(nullptr);
    QVERIFY2(m_messages->done(), qPrintable(m_messages->pending()));
    m_messages.reset();
}

void TestGuardedApplication::aFaultInAnyHandlerShowsTheErrorBoxAndTheProgramGoesOn_data() {
    QTest::addColumn<Raised>("how");
    QTest::newRow("a signal's handler") << Raised::Signal;
    QTest::newRow("a key") << Raised::Key;
    QTest::newRow("leaving a box") << Raised::FocusOut;
    QTest::newRow("closing") << Raised::Close;
    QTest::newRow("a timer") << Raised::Timer;
}

void TestGuardedApplication::aFaultInAnyHandlerShowsTheErrorBoxAndTheProgramGoesOn() {
    QFETCH(Raised, how);
    m_messages->expect(CursorClosed, QStringLiteral("Erro"), Messages::Icon::Error);
    // The counter proves that the handler ran exactly once, apart from what the sink recorded.
    int faults = 0;
    raise(*m_window, how, [&faults] {
        ++faults;
        throw ProgramError(CursorClosed);
    });
    QCOMPARE(faults, 1);
    QVERIFY(m_messages->done());

    // The next event is handled as usual.
    int clicks = 0;
    Window next;
    next.show();
    QVERIFY(makeActive(&next));
    QObject::connect(next.button, &QPushButton::clicked, &next, [&clicks] { ++clicks; });
    QTest::mouseClick(next.button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestGuardedApplication::foreignFaultsShowThePortugueseText_data() {
    QTest::addColumn<std::function<void()>>("fault");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a library's exception")
        << std::function<void()>([] { throw std::out_of_range("vector::_M_range_check"); })
        << QString::fromUtf8(GuardedApplication::UnexpectedErrorMessage);
    QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                   << QString::fromUtf8(GuardedApplication::OutOfMemoryMessage);
    // An int does not derive from std::exception, so a handler for that class alone would miss
    // this row.
    QTest::newRow("not an exception class")
        << std::function<void()>([] { throw 42; })
        << QString::fromUtf8(GuardedApplication::UnexpectedErrorMessage);
}

void TestGuardedApplication::foreignFaultsShowThePortugueseText() {
    QFETCH(std::function<void()>, fault);
    QFETCH(QString, shown);
    // Nothing is checked after raise() here: cleanup() fails the row if the expected box did not
    // appear.
    m_messages->expect(shown, QStringLiteral("Erro"), Messages::Icon::Error);
    raise(*m_window, Raised::Signal, fault);
}

void TestGuardedApplication::aFaultInsideAModalWindowLeavesItOpen() {
    Window dialog;
    // The Qt::Dialog flag keeps the dialog a window of its own; setParent() without flags would
    // embed it in the parent.
    dialog.setParent(m_window.get(), Qt::Dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog.button, &QPushButton::clicked, &dialog,
                     [] { throw ProgramError(CursorClosed); });
    m_messages->expect(CursorClosed);
    bool openAfterFault = false;
    // Queued before exec(), which blocks until the dialog closes; the handler then runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(makeActive(&dialog));
        QTest::mouseClick(dialog.button, Qt::LeftButton);
        // Read before accept(), which hides the dialog whatever the fault did to it.
        openAfterFault = dialog.isVisible();
        dialog.accept();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(openAfterFault);
}

// Messages whose box, while it is up, lets another failing handler run behind it.
class FailingBehindMessages final : public Messages {
public:
    Button ask(const Prompt& prompt) override {
        texts << prompt.text;
        // The second fault is only queued here; the wait below runs the event loop and so throws
        // it while this box still counts as open.
        QTimer::singleShot(0, [] { throw ProgramError(QStringLiteral("de novo")); });
        QTest::qWait(20);
        return Button::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, Echo) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QString&) override { return false; }

    QStringList texts;
};

void TestGuardedApplication::aFaultBehindTheErrorBoxOpensNoSecondBox() {
    FailingBehindMessages messages;
    app().setMessages(&messages);
    raise(*m_window, Raised::Signal, [] { throw ProgramError(CursorClosed); });
    // The sink is a local object, so the fixture's own is put back before it goes out of scope.
    app().setMessages(m_messages.get());
    // The list would also hold "de novo" if the second fault had reached ask().
    QCOMPARE(messages.texts, QStringList{CursorClosed});
}

// Written by hand because QTEST_MAIN would create a plain QApplication, and app() needs the
// guarded one.
int main(int argc, char* argv[]) {
    GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedapplication.moc"
