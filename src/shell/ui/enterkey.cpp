#include "shell/ui/enterkey.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

bool isEnter(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

// A command button keeps Enter for itself; check and radio boxes are fields like the others.
bool isButton(const QWidget* widget) {
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget);
}

} // namespace

EnterKey::EnterKey(QWidget* window, MayLeave mayLeave)
    : QObject(window)
    , m_window(window)
    , m_mayLeave(std::move(mayLeave)) {
    // The application sees the key before the field and its filters do.
    qApp->installEventFilter(this);
}

void EnterKey::install(QWidget* window, MayLeave mayLeave) {
    new EnterKey(window, std::move(mayLeave));
}

QWidget* EnterKey::nextField(QWidget* window, QWidget* from) {
    // As QWidget::focusNextChild() walks the chain: a widget that hands its focus to another
    // (the line edit inside an editable drop-down or a date box) is not a stop of its own.
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    return nullptr;
}

bool EnterKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (widget->window() != m_window || !isEnter(key))
        return false;
    if (m_delivering) {
        // The field's own turn: it and its parents may use the key, the window may not.
        if (widget != m_window)
            return false;
        m_reachedWindow = true;
        return true;
    }
    if (widget != QApplication::focusWidget() || widget == m_window || isButton(widget))
        return false;

    const QPointer<QWidget> field(widget);
    if (deliver(widget, *key) || !field)
        return true;
    // A field's own command that moved the focus has already done what Enter does.
    if (QApplication::focusWidget() != field || (m_mayLeave && !m_mayLeave(field)))
        return true;
    if (QWidget* next = nextField(m_window, field))
        next->setFocus(Qt::TabFocusReason);
    return true;
}

bool EnterKey::deliver(QWidget* field, const QKeyEvent& key) {
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                   key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                   key.count(), key.device());
    const QPointer<EnterKey> self(this);
    const QPointer<QWidget> target(field);
    m_delivering = true;
    m_reachedWindow = false;
    QApplication::sendEvent(field, &copy);
    // The field's command may have closed the window, and this rule with it.
    if (!self)
        return true;
    m_delivering = false;
    if (!target)
        return true;
    // An editable drop-down takes the key to accept its completion; that is not keeping it.
    const auto* combo = qobject_cast<const QComboBox*>(field);
    return !m_reachedWindow && !(combo && combo->isEditable());
}

bool enterMovesFocus(QWidget* window, QKeyEvent* event) {
    if (!isEnter(event))
        return false;
    QWidget* focused = window->focusWidget();
    if (!focused || isButton(focused))
        return false;
    if (QWidget* next = EnterKey::nextField(window, focused))
        next->setFocus(Qt::TabFocusReason);
    return true;
}
