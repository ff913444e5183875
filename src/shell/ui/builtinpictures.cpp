/*
 * Paints the splash picture, the logo and the emblem with QPainter instead of loading image files.
 * Each public method gets a transparent pixmap from canvas() and paints on it in logical
 * coordinates. The splash and the logo share drawCard(), which places drawEmblem() beside the
 * title, while emblem() sets the same drawing on a plain plate. Nearly all measures are fractions
 * of the target rectangle, so the pictures scale with the size asked for.
 */
#include "shell/ui/builtinpictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Navy(0x0f, 0x3d, 0x66);
const QColor Blue(0x1c, 0x6e, 0xa4);
const QColor Orange(0xf2, 0x8c, 0x28);
const QColor Cream(0xfb, 0xf7, 0xef);

// Allocates device pixels but lets callers paint in logical ones: 560 x 300 at ratio 2 gives a
// pixmap of 1120 x 600 that is still drawn on as 560 x 300. The fill is needed because a new
// QPixmap has undefined content, and the areas outside the rounded corners are left unpainted.
QPixmap canvas(const QSize& size, qreal ratio) {
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A shop front: a striped awning with a scalloped edge over a counter, inside the rectangle.
void drawEmblem(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(Qt::NoPen);
    const qreal w = r.width();
    const qreal h = r.height();

    // The front is painted before the awning, whose scallops overlap its upper edge. In a 100 x
    // 100 rectangle the front starts at 38, while the awning runs from 12 to 36 and its scallops,
    // with a radius of 10, reach down to 46.
    const QRectF front(r.left() + w * 0.12, r.top() + h * 0.38, w * 0.76, h * 0.52);
    p.setBrush(Cream);
    p.drawRoundedRect(front, w * 0.04, w * 0.04);

    const int stripes = 5;
    const qreal awningTop = r.top() + h * 0.12;
    const qreal awningHeight = h * 0.24;
    const qreal stripe = w / stripes;
    for (int i = 0; i < stripes; ++i) {
        const QRectF band(r.left() + i * stripe, awningTop, stripe, awningHeight);
        QPainterPath path;
        path.moveTo(band.topLeft());
        path.lineTo(band.topRight());
        path.lineTo(band.right(), band.bottom());
        // The arc's box is centred on the band's lower edge. Starting at angle 0, the right end, a
        // sweep of -180 runs clockwise through the lowest point to the left end, so the scallop
        // bulges downwards; +180 would cut it into the band.
        path.arcTo(QRectF(band.left(), band.bottom() - stripe / 2, stripe, stripe), 0, -180);
        path.closeSubpath();
        p.setBrush(i % 2 == 0 ? Orange : Cream);
        p.drawPath(path);
    }

    p.setBrush(Navy);
    const QRectF window(front.left() + front.width() * 0.1, front.top() + front.height() * 0.28,
                        front.width() * 0.45, front.height() * 0.36);
    p.drawRoundedRect(window, w * 0.02, w * 0.02);
    // The offset of 0.28 and the height of 0.72 add up to 1, which makes the door stand on the
    // bottom edge of the front.
    const QRectF door(front.left() + front.width() * 0.64, front.top() + front.height() * 0.28,
                      front.width() * 0.24, front.height() * 0.72);
    p.drawRoundedRect(door, w * 0.02, w * 0.02);
    p.setBrush(Orange);
    p.drawEllipse(QPointF(door.left() + door.width() * 0.78, door.center().y()), w * 0.018,
                  w * 0.018);
    p.restore();
}

// Sizes follow the card's height, horizontal gaps its width; only the corner radius is fixed.
void drawCard(QPainter& p, const QRectF& r, const QString& subtitle) {
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    gradient.setColorAt(0, Navy);
    gradient.setColorAt(1, Blue);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(r, 14, 14);

    const qreal side = r.height() * 0.52;
    const QRectF emblem(r.left() + r.width() * 0.07, r.center().y() - side / 2 - r.height() * 0.04,
                        side, side);
    drawEmblem(p, emblem);

    // The width leaves a right margin of 0.03 of the card: at 560 x 300 the emblem ends at 195.2,
    // the text starts at 223.2 and is 320 wide, ending at 543.2.
    const QRectF text(emblem.right() + r.width() * 0.05, r.top(),
                      r.right() - emblem.right() - r.width() * 0.08, r.height());
    QFont title;
    title.setPixelSize(int(r.height() * 0.2));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // The title sits on the bottom of its box and the subtitle hangs from the top of the next,
    // leaving a gap for the orange rule. At a height of 300 the title box ends at 156, the rule
    // covers 157.5 to 161.1 and the subtitle starts at 165.
    const QRectF titleBox(text.left(), r.center().y() - r.height() * 0.24, text.width(),
                          r.height() * 0.26);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Balcora"));

    QFont small;
    small.setPixelSize(int(r.height() * 0.062));
    p.setFont(small);
    p.setPen(QColor(0xdc, 0xe8, 0xf3));
    const QRectF subtitleBox(text.left(), titleBox.bottom() + r.height() * 0.03, text.width(),
                             r.height() * 0.2);
    p.drawText(subtitleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);

    p.setBrush(Orange);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(text.left(), titleBox.bottom() + r.height() * 0.005, text.width() * 0.35,
                      r.height() * 0.012));
}

} // namespace

QPixmap BuiltInPictures::splash(const QSize& size, qreal devicePixelRatio) {
    QPixmap pixmap = canvas(size, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawCard(p, QRectF(QPointF(0, 0), size),
             QStringLiteral("Vendas, ordens de serviço e contas do "
                            "seu balcão"));
    return pixmap;
}

QPixmap BuiltInPictures::logo(const QSize& size, qreal devicePixelRatio) {
    QPixmap pixmap = canvas(size, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Insets the card by 2 on each side, so the default 560 x 340 holds a card of 556 x 336 within
    // a transparent margin.
    drawCard(p, QRectF(QPointF(0, 0), size).adjusted(2, 2, -2, -2),
             QStringLiteral("Gestão de balcão: vendas, ordens de serviço, estoque e contas"));
    return pixmap;
}

QPixmap BuiltInPictures::emblem(int side, qreal devicePixelRatio) {
    QPixmap pixmap = canvas(QSize(side, side), devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.16, side * 0.16);
    // The insets keep the shop front clear of the plate's edge: with a side of 96 it spans 11.52
    // to 84.48 across and 9.6 to 86.4 down.
    drawEmblem(p, QRectF(side * 0.12, side * 0.1, side * 0.76, side * 0.8));
    return pixmap;
}
