/*
 * Turns one text into glyphs and their places in a rectangle. The advances are summed first,
 * because right and centre alignment need the full width to find the left edge; a pen then walks
 * from that edge and keeps the glyphs that may be shown. An empty text or an invalid font gives an
 * empty line.
 */
#include "reporting/textline.h"

TextLine TextLine::layout(const QRawFont& font, const QString& text, const QRectF& rect,
                          Qt::Alignment alignment, bool clip) {
    TextLine line;
    if (text.isEmpty() || !font.isValid())
        return line;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    double total = 0;
    for (const QPointF& advance : advances)
        total += advance.x();

    double left = rect.left();
    if (alignment & Qt::AlignRight)
        left = rect.right() - total;
    else if (alignment & Qt::AlignHCenter)
        left = rect.center().x() - total / 2;
    double baseline = rect.top() + font.ascent();
    // In the centred case, an ascent of 8 and a descent of 2 around a centre at 50 put the
    // baseline at 53, so the text spans 45 to 55.
    if (alignment & Qt::AlignBottom)
        baseline = rect.bottom() - font.descent();
    else if (alignment & Qt::AlignVCenter)
        baseline = rect.center().y() + (font.ascent() - font.descent()) / 2;

    // A small tolerance keeps a text that fits to the rounding from being cut.
    const double tolerance = font.pixelSize() * 0.01;
    const bool cut = clip && total > rect.width() + tolerance;
    line.glyphs.reserve(glyphs.size());
    line.positions.reserve(glyphs.size());
    double x = left;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double advance = advances[i].x();
        const bool inside =
            !cut || (x >= rect.left() - tolerance && x + advance <= rect.right() + tolerance);
        if (inside) {
            if (line.glyphs.isEmpty()) {
                line.origin = QPointF(x, baseline);
                line.firstCharacter = glyphs.size() == text.size() ? i : -1;
            }
            line.glyphs.append(glyphs[i]);
            line.positions.append(QPointF(x - line.origin.x(), 0));
            line.width = x + advance - line.origin.x();
        }
        // The pen also moves past a dropped glyph, so the kept ones stay where the whole text
        // would put them.
        x += advance;
    }
    return line;
}
