/*
 * Runs the stored command on a left press, not on release, and accepts every press so it goes no
 * further.
 */
#include "finance/ui/clickablelabel.h"

#include <QMouseEvent>

ClickableLabel::ClickableLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
    : QLabel(text, parent)
    , m_clicked(std::move(clicked)) {
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_clicked)
        m_clicked();
    event->accept();
}
