#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// The shop's entry windows move to the next field on Enter, as Tab does: line and number boxes,
// date boxes, drop-downs, check boxes and grids alike. A window takes the rule with one line,
// EnterKey::install(this), in its constructor. The field has the key first and runs its own Enter
// command (an editable drop-down takes its completion, a code box looks the code up); when that
// sent the focus elsewhere, the focus stays there. A field that keeps Enter for itself (a
// multi-line text, a box whose event filter takes the key) keeps it. On a button Enter presses
// the button. Enter never reaches the window's default button from a field.
class EnterKey : public QObject {
    Q_OBJECT

public:
    // Asked before Enter leaves a field: false keeps the focus there (a number that does not
    // read as one). The window shows why.
    using MayLeave = std::function<bool(QWidget* field)>;

    // The rule lives as long as window does.
    static void install(QWidget* window, MayLeave mayLeave = {});

    // The control Tab would reach from `from` in window; nullptr when there is none.
    static QWidget* nextField(QWidget* window, QWidget* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EnterKey(QWidget* window, MayLeave mayLeave);

    // Gives the field the key; true when the field or a filter on it kept it, or when the
    // field's command closed the window.
    bool deliver(QWidget* field, const QKeyEvent& key);

    QWidget* m_window;
    MayLeave m_mayLeave;
    // While the field has its turn: whether the key came up to the window untaken.
    bool m_delivering = false;
    bool m_reachedWindow = false;
};

// The same rule for a window that decides some Enter keys itself in its keyPressEvent: true when
// event was Enter on a field of window and the focus moved on.
bool enterMovesFocus(QWidget* window, QKeyEvent* event);
