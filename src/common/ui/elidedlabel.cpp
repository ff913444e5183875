#include "common/ui/elidedlabel.h"

#include <QPainter>
#include <QStyle>

namespace {

// Room for a few letters and the ellipsis, whatever the text.
constexpr int MinimumLetters = 6;

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QSize full = QLabel::minimumSizeHint();
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('M')) * MinimumLetters;
    return {qMin(full.width(), width), full.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
