/*
 * Paints a stored pixmap in the middle of the widget, shrinking it when it does not fit but never
 * enlarging it, and turns a context menu event into a signal.
 */
#include "shell/ui/logopicture.h"

#include <QContextMenuEvent>
#include <QPainter>

LogoPicture::LogoPicture(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LogoPicture::setPixmap(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    update();
}

QSize LogoPicture::sizeHint() const {
    return QSize(560, 340);
}

void LogoPicture::paintEvent(QPaintEvent*) {
    if (m_pixmap.isNull())
        return;
    const QSizeF natural = m_pixmap.deviceIndependentSize();
    QSizeF shown = natural;
    // A 1120 by 680 picture in a 560 by 510 widget is drawn at 560 by 340, with 85 pixels free
    // above and below.
    if (shown.width() > width() || shown.height() > height())
        shown.scale(size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), shown);
    target.moveCenter(QRectF(rect()).center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
}

void LogoPicture::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT menuRequested(event->globalPos());
    event->accept();
}
