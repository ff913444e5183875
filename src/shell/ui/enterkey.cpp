#include "shell/ui/enterkey.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The next control that Tab would reach, as QWidget::focusNextChild() finds it.
QWidget* nextField(QWidget* window, QWidget* from) {
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if (w->window() == window && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

} // namespace

bool enterMovesFocus(QWidget* window, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget* focused = window->focusWidget();
    if (!focused || qobject_cast<QAbstractButton*>(focused))
        return false;
    if (QWidget* next = nextField(window, focused))
        next->setFocus(Qt::TabFocusReason);
    return true;
}
