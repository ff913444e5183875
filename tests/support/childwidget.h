#pragma once

#include <QString>
#include <QWidget>

// A window's control by its object name; a test that asks for a control the window lacks stops
// at once with the name, rather than crashing later on a null pointer.
template <typename T> T* childWidget(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
