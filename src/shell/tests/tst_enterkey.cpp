/*
 * Checks what Enter does in a dialog once EnterKey::install() has been applied to it: the focus
 * moves to the next field unless the field, the window or a button has its own use for the key. A
 * new EntryWindow is shown and made active before every test and destroyed after it, so an
 * installed rule does not reach the next test. The tests send Enter through press() and then look
 * at the focus, at the clicks on the default button, or at both. One test leaves the rule out to
 * show what the dialog does by itself.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "shell/ui/enterkey.h"
#include "support/activewindow.h"

#include <memory>

namespace {

// An entry window with one field of each kind the program's windows use, in this tab order,
// and a default button that Enter in a field must not press.
class EntryWindow : public QDialog {
public:
    // Qt chains widgets for Tab in the order they are created under their parent, so the order of
    // these statements is the tab order the tests expect. Moving one changes which field Enter
    // leads to.
    EntryWindow() {
        auto* layout = new QVBoxLayout(this);
        const auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
            return w;
        };
        add(new QLineEdit(this), "text");
        auto* masked = new QLineEdit(this);
        // The backslashes make the parentheses fixed characters of the mask, and the exclamation
        // mark switches case conversion off.
        masked->setInputMask(QStringLiteral("!\\(99\\)0000-0000;1;_"));
        add(masked, "masked");
        auto* editable = new QComboBox(this);
        editable->setEditable(true);
        editable->setInsertPolicy(QComboBox::NoInsert);
        editable->addItems({QStringLiteral("Boleto"), QStringLiteral("Dinheiro")});
        add(editable, "editableList");
        auto* fixed = new QComboBox(this);
        fixed->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
        add(fixed, "fixedList");
        add(new QDateEdit(this), "date");
        add(new QSpinBox(this), "number");
        add(new QCheckBox(QStringLiteral("Sim"), this), "check");
        add(new QRadioButton(QStringLiteral("Não"), this), "radio");
        add(new QTableWidget(2, 2, this), "grid");
        add(new QPlainTextEdit(this), "notes");
        add(new QLineEdit(this), "last");
        auto* save = new QPushButton(QStringLiteral("Salvar"), this);
        save->setDefault(true);
        add(save, "save");
    }

    // Gives null when no child has this name or when it is not a T. The default T finds a field of
    // any kind.
    template <typename T = QWidget> T* field(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }
};

} // namespace

class TestEnterKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_window.reset(); }

    void enterMovesToTheNextField_data();
    void enterMovesToTheNextField();
    void aMultiLineTextKeepsEnter();
    void aFieldThatTakesEnterItselfKeepsIt();
    void aFieldCommandThatMovesTheFocusIsNotFollowedByAnotherMove();
    void aFieldCommandThatClosesTheWindowEndsThere();
    void theWindowMayKeepTheFocusInAField();
    void enterOnAButtonPressesIt();
    void withoutTheRuleEnterPressesTheDefaultButton();

private:
    // The key goes to the widget that holds the focus after setFocus(), as a typed key would. This
    // needs the active window from init(), since without one QApplication::focusWidget() is null.
    void press(QWidget* field) {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    std::unique_ptr<EntryWindow> m_window;
};

void TestEnterKey::init() {
    m_window = std::make_unique<EntryWindow>();
    m_window->show();
    QVERIFY(makeActive(m_window.get()));
}

// The rows form a chain: each row's target is the next row's start, from "text" to "notes". It
// stops there because the multi-line box keeps Enter for itself.
void TestEnterKey::enterMovesToTheNextField_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("text box") << "text"
                              << "masked";
    QTest::newRow("masked box") << "masked"
                                << "editableList";
    QTest::newRow("editable drop-down") << "editableList"
                                        << "fixedList";
    QTest::newRow("drop-down") << "fixedList"
                               << "date";
    QTest::newRow("date box") << "date"
                              << "number";
    QTest::newRow("number box") << "number"
                                << "check";
    QTest::newRow("check box") << "check"
                               << "radio";
    QTest::newRow("radio button") << "radio"
                                  << "grid";
    QTest::newRow("grid") << "grid"
                          << "notes";
}

void TestEnterKey::enterMovesToTheNextField() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    EnterKey::install(m_window.get());
    QSignalSpy saved(m_window->field<QPushButton>("save"), &QPushButton::clicked);
    press(m_window->findChild<QWidget*>(from));
    QCOMPARE(QApplication::focusWidget(), m_window->findChild<QWidget*>(to));
    QCOMPARE(saved.count(), 0);
}

void TestEnterKey::aMultiLineTextKeepsEnter() {
    EnterKey::install(m_window.get());
    auto* notes = m_window->field<QPlainTextEdit>("notes");
    press(notes);
    QCOMPARE(QApplication::focusWidget(), notes);
    QCOMPARE(notes->toPlainText(), QStringLiteral("\n"));
}

// The customer list's period boxes: Enter in "a" applies the period instead of moving on.
void TestEnterKey::aFieldThatTakesEnterItselfKeepsIt() {
    EnterKey::install(m_window.get());
    auto* text = m_window->field("text");
    int taken = 0;
    struct Taker : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::KeyPress)
                return false;
            // Presses of any key are counted. Returning true ends the delivery, so the box itself
            // does not get the press; the release that keyClick() also sends is let through
            // uncounted.
            ++*count;
            return true;
        }
    } taker;
    taker.count = &taken;
    // Qt calls the filter installed last first, so this one comes before any filter already on the
    // box.
    text->installEventFilter(&taker);
    press(text);
    QCOMPARE(taken, 1);
    QCOMPARE(QApplication::focusWidget(), text);
}

// The stock entry's code: Enter looks the product up, and the window may then send the focus on.
void TestEnterKey::aFieldCommandThatMovesTheFocusIsNotFollowedByAnotherMove() {
    EnterKey::install(m_window.get());
    auto* list = m_window->field<QComboBox>("editableList");
    QWidget* date = m_window->field("date");
    connect(list->lineEdit(), &QLineEdit::returnPressed, date, [date] { date->setFocus(); });
    press(list);
    // The field after the list is "fixedList" and the one after "date" is "number". Ending on
    // "date" shows that neither extra move was made.
    QCOMPARE(QApplication::focusWidget(), date);
}

// The product list's name box: Enter adds the name, and a window may close on it.
void TestEnterKey::aFieldCommandThatClosesTheWindowEndsThere() {
    EnterKey::install(m_window.get());
    auto* text = m_window->field<QLineEdit>("text");
    QSignalSpy saved(m_window->field<QPushButton>("save"), &QPushButton::clicked);
    connect(text, &QLineEdit::returnPressed, m_window.get(), &QDialog::accept);
    press(text);
    QVERIFY(!m_window->isVisible());
    // accept() hides the dialog without destroying it, so its result can still be read here.
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QCOMPARE(saved.count(), 0);
}

void TestEnterKey::theWindowMayKeepTheFocusInAField() {
    QWidget* masked = m_window->field("masked");
    QList<QWidget*> asked;
    // The function is asked with the field Enter was pressed in: false keeps the focus there, true
    // lets it move on.
    EnterKey::install(m_window.get(), [&](QWidget* field) {
        asked << field;
        return field != masked;
    });
    press(masked);
    QCOMPARE(QApplication::focusWidget(), masked);
    press(m_window->field("text"));
    QCOMPARE(QApplication::focusWidget(), masked);
    // One question per press: "masked" was refused, then "text" was allowed, which brought the
    // focus to "masked" as the next field.
    QCOMPARE(asked, (QList<QWidget*>{masked, m_window->field("text")}));
}

void TestEnterKey::enterOnAButtonPressesIt() {
    EnterKey::install(m_window.get());
    auto* save = m_window->field<QPushButton>("save");
    QSignalSpy saved(save, &QPushButton::clicked);
    press(save);
    QCOMPARE(saved.count(), 1);
}

// What the rule replaces: without it Enter in a box presses the window's default button.
void TestEnterKey::withoutTheRuleEnterPressesTheDefaultButton() {
    // EnterKey::install() is not called here. The zero click counts in the other tests mean
    // something only because this count is 1.
    QSignalSpy saved(m_window->field<QPushButton>("save"), &QPushButton::clicked);
    press(m_window->field("text"));
    QCOMPARE(saved.count(), 1);
}

QTEST_MAIN(TestEnterKey)
#include "tst_enterkey.moc"
