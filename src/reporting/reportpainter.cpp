/*
 * Draws the pages of a rendered report onto a QPainter, converting millimetres to device units
 * with one scale factor. The constructor prepares the fonts once at that scale, and paint() then
 * walks a page's primitives in their stored order, so later ones cover earlier ones. Texts and
 * barcode digits share drawText(), which lays out a line and draws it as glyphs. Shapes refer to
 * fonts, images and barcodes by index into the report's lists.
 */
#include "reporting/reportpainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <type_traits>

#include "reporting/renderedreport.h"
#include "reporting/textline.h"
#include "reporting/textmetrics.h"

ReportPainter::ReportPainter(QPainter& painter, const RenderedReport& report, double unitsPerMm)
    : m_painter(painter)
    , m_report(report)
    , m_scale(unitsPerMm) {
    // m_fonts follows the order of report.fonts, because the primitives' font indexes are used on
    // both.
    m_fonts.reserve(report.fonts.size());
    // Points become millimetres and then device units: 10 pt is 10 * 25.4 / 72 = 3.53 mm, or about
    // 35.3 units at 10 units per mm.
    for (const ReportFont& font : report.fonts)
        m_fonts.push_back(TextMetrics::face(font, font.size * 25.4 / 72.0 * m_scale));
}

void ReportPainter::drawText(const QRawFont& font, const QRectF& rect, Qt::Alignment alignment,
                             bool clip, const QString& text) {
    const TextLine line = TextLine::layout(font, text, rect, alignment, clip);
    if (line.glyphs.isEmpty())
        return;
    // The glyph run is a member reused from call to call, so font, indexes and positions must all
    // be set again before each drawing.
    m_run.setRawFont(font);
    m_run.setGlyphIndexes(line.glyphs);
    m_run.setPositions(line.positions);
    m_painter.drawGlyphRun(line.origin, m_run);
}

void ReportPainter::paint(int page, const QPointF& origin) {
    const auto& primitives = m_report.pages.at(page).primitives;
    const double k = m_scale;
    // The origin is already in device units and is added after scaling: with k = 10 and an origin
    // of (50, 50), the point (2, 3) mm lands on (70, 80).
    const auto at = [&](double x, double y) {
        return QPointF(origin.x() + x * k, origin.y() + y * k);
    };
    const auto box = [&](double x, double y, double w, double h) {
        return QRectF(at(x, y), QSizeF(w * k, h * k));
    };

    // Pairs with the restore() at the end, so the caller's pen, brush and render hints survive.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setBrush(Qt::NoBrush);
    QPen pen(Qt::black);
    // Flat caps end a line exactly at its end points, and mitre joins keep the corners of a box
    // square.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Glyphs take their colour from the painter's pen, so it must be set even on a page whose
    // first primitive is a text. The later pens differ in width only and are black too.
    m_painter.setPen(Qt::black);
    for (const RenderedPage::Primitive& primitive : primitives) {
        std::visit(
            [&](const auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, RenderedPage::Text>) {
                    drawText(m_fonts[shape.font], box(shape.x, shape.y, shape.width, shape.height),
                             Qt::Alignment(shape.alignment), shape.clip, shape.text);
                } else if constexpr (std::is_same_v<Shape, RenderedPage::Line>) {
                    pen.setWidthF(shape.width * k);
                    m_painter.setPen(pen);
                    m_painter.drawLine(at(shape.x1, shape.y1), at(shape.x2, shape.y2));
                } else if constexpr (std::is_same_v<Shape, RenderedPage::Box>) {
                    pen.setWidthF(shape.penWidth * k);
                    m_painter.setPen(pen);
                    m_painter.drawRect(box(shape.x, shape.y, shape.width, shape.height));
                } else if constexpr (std::is_same_v<Shape, RenderedPage::Image>) {
                    m_painter.drawImage(box(shape.x, shape.y, shape.width, shape.height),
                                        m_report.images[shape.image]);
                } else {
                    // This branch takes whatever the tests above did not match, so a new kind of
                    // primitive needs its own test before it.
                    const BarcodeSymbol& symbol = m_report.barcodes[shape.symbol];
                    // One shape for all bars: rows of a QR symbol that touch show no seam.
                    QPainterPath bars;
                    // With the winding rule overlapping bars stay filled, where the default
                    // odd-even rule would leave holes.
                    bars.setFillRule(Qt::WindingFill);
                    // Bars and digits are placed in millimetres from the symbol's own corner,
                    // hence the added shape.x and shape.y.
                    for (const QRectF& bar : symbol.bars)
                        bars.addRect(
                            box(shape.x + bar.x(), shape.y + bar.y(), bar.width(), bar.height()));
                    m_painter.fillPath(bars, Qt::black);
                    for (const BarcodeSymbol::Digits& digits : symbol.digits) {
                        const QRawFont& font = m_fonts[digits.font];
                        const QPointF baseline =
                            at(shape.x + digits.baseline.x(), shape.y + digits.baseline.y());
                        // A rectangle whose top puts the text on the baseline, aligned about x.
                        const QRectF anchor(baseline.x(), baseline.y() - font.ascent(), 0,
                                            font.ascent() + font.descent());
                        drawText(font, anchor, digits.alignment | Qt::AlignTop, false, digits.text);
                    }
                }
            },
            primitive);
    }
    m_painter.restore();
}
