#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <vector>

#include "reporting/reportfont.h"

// The fonts of a run and their measures in mm, from the faces' design advances without shaping,
// as TextLine places glyphs on every output; so a text measured here fits where it is painted.
class TextMetrics {
public:
    // The font's index in the run's font table; the same font always gets the same index.
    int fontIndex(const ReportFont& font);
    const std::vector<ReportFont>& fonts() const { return m_fonts; }

    double width(int font, const QString& text) const;
    double lineHeight(int font) const;
    // The lines of a text wrapped at spaces (inside a word longer than the width) to a width;
    // line breaks in the text are kept.
    QStringList wrap(int font, const QString& text, double width) const;

    // The font's face at a size in pixels of some device: the installation's report face for
    // its family and style. Throws ReportError when that face is not installed.
    static QRawFont face(const ReportFont& font, double pixelSize);

private:
    QHash<ReportFont, int> m_indexes;
    std::vector<ReportFont> m_fonts;
    std::vector<QRawFont> m_faces; // at the font's size in mm
};
