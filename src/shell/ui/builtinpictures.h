#pragma once

#include <QPixmap>
#include <QSize>

// The pictures the program brings along: the splash picture and the main window's logo, shown
// until the shop chooses its own. Drawn at the size asked for, so they stay sharp on any screen.
class BuiltInPictures {
public:
    static QPixmap splash(const QSize& size = QSize(560, 300), qreal devicePixelRatio = 1.0);
    static QPixmap logo(const QSize& size = QSize(560, 340), qreal devicePixelRatio = 1.0);
    // The shop-front emblem alone.
    static QPixmap emblem(int side = 96, qreal devicePixelRatio = 1.0);
};
