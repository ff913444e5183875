#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Makes a shown window the active one and waits until it is: the offscreen platform may
// activate a window shown earlier after this one, and focus and key events need the window
// active. False when it never became active.
inline bool makeActive(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}
