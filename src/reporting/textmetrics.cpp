/*
 * Measures and wraps report text in mm. fontIndex has to come first: it enters a font in the table
 * and creates its face, and width, lineHeight and wrap then look that face up by index without a
 * range check. width and wrap share the same per-character advances, so a line is broken by the
 * measure that width reports.
 */
#include "reporting/textmetrics.h"

#include <QList>
#include <QPointF>

#include <algorithm>
#include <vector>

#include "reporting/reportfaces.h"

namespace {

constexpr double MmPerPoint = 25.4 / 72.0;

QString withoutTrailingSpace(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The advance of each character of a text; a character without a glyph of its own (the second
// half of a surrogate pair) adds nothing.
std::vector<double> advancesOf(const QRawFont& face, const QString& text) {
    const QList<quint32> glyphs = face.glyphIndexesForString(text);
    const QList<QPointF> advances =
        face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    std::vector<double> perCharacter(static_cast<size_t>(text.size()), 0.0);
    const qsizetype count = std::min(text.size(), advances.size());
    for (qsizetype i = 0; i < count; ++i)
        perCharacter[static_cast<size_t>(i)] = advances[i].x();
    return perCharacter;
}

} // namespace

QRawFont TextMetrics::face(const ReportFont& font, double pixelSize) {
    return ReportFaces::installed().face(font, pixelSize);
}

int TextMetrics::fontIndex(const ReportFont& font) {
    const auto found = m_indexes.constFind(font);
    if (found != m_indexes.constEnd())
        return found.value();
    const int index = static_cast<int>(m_fonts.size());
    m_indexes.insert(font, index);
    m_fonts.push_back(font);
    // Taking the size in mm as the pixel size makes the advances come out in mm: 12 points become
    // 12 * 25.4 / 72 = 4.23.
    m_faces.push_back(face(font, font.size * MmPerPoint));
    return index;
}

double TextMetrics::width(int font, const QString& text) const {
    const std::vector<double> advances = advancesOf(m_faces[font], text);
    double total = 0;
    for (const double advance : advances)
        total += advance;
    return total;
}

double TextMetrics::lineHeight(int font) const {
    const QRawFont& face = m_faces[font];
    return face.ascent() + face.descent() + face.leading();
}

QStringList TextMetrics::wrap(int font, const QString& text, double width) const {
    QStringList lines;
    QString normalized = text;
    normalized.remove(QLatin1Char('\r'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        const std::vector<double> advances = advancesOf(m_faces[font], paragraph);
        // before[i] is the width of the first i characters, so a difference of two entries
        // measures a stretch without summing it again.
        std::vector<double> before(advances.size() + 1, 0.0);
        for (size_t i = 0; i < advances.size(); ++i)
            before[i + 1] = before[i] + advances[i];
        const auto count = static_cast<qsizetype>(advances.size());
        qsizetype start = 0;
        qsizetype lastSpace = -1;
        for (qsizetype i = 0; i < count; ++i) {
            if (paragraph.at(i).isSpace()) {
                lastSpace = i;
                continue;
            }
            // With 1 mm per character and a width of 5, "ab cdef" overflows at the e (6 > 5), goes
            // back to the space and gives "ab" and "cdef". Without a space the cut falls before
            // character i. The test i > start keeps at least one character on a line, so even a
            // tiny width ends the loop.
            while (i > start && before[i + 1] - before[start] > width) {
                const bool atSpace = lastSpace > start;
                const qsizetype end = atSpace ? lastSpace : i;
                lines.append(withoutTrailingSpace(paragraph.mid(start, end - start)));
                start = atSpace ? lastSpace + 1 : i;
                while (start < i && paragraph.at(start).isSpace())
                    ++start;
                lastSpace = -1;
            }
        }
        lines.append(withoutTrailingSpace(paragraph.mid(start)));
    }
    // Blank lines between others stay, those at the end go; an empty text gives an empty list.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
