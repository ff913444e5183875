#pragma once

#include <QCoreApplication>
#include <QEvent>

// Lets every layout take in a change of its widgets' texts: a nested layout asks its parent again
// only once its own request has been handled, so the requests are handled until none is left.
inline void settleLayouts() {
    for (int depth = 0; depth < 16; ++depth)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
