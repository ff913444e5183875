#pragma once

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

// One line of text placed in a rectangle from the font's design advances, without shaping:
// report texts are short Latin lines, and every output (PDF, printer, screen) places the same
// glyphs at the same positions. A cut text keeps the glyphs that lie wholly inside the rectangle.
struct TextLine {
    QList<quint32> glyphs;
    QList<QPointF> positions; // from origin, in the font's pixels
    QPointF origin;           // on the baseline, at the first glyph
    double width = 0;         // of the kept glyphs
    // The character of the first kept glyph, when each character has its glyph; -1 otherwise.
    qsizetype firstCharacter = -1;

    static TextLine layout(const QRawFont& font, const QString& text, const QRectF& rect,
                           Qt::Alignment alignment, bool clip);
};
