#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <vector>

class QPainter;
struct RenderedReport;

// Paints rendered pages on a Qt paint device (printer, preview); glyphs stand where the PDF
// export puts them. The painter's coordinates are the device's own units with no scaling;
// unitsPerMm says how many make a millimetre, origin where the paper's corner lies.
class ReportPainter {
public:
    ReportPainter(QPainter& painter, const RenderedReport& report, double unitsPerMm);

    void paint(int page, const QPointF& origin = QPointF());

private:
    // Texts are placed by TextLine, as in the PDF export.
    void drawText(const QRawFont& font, const QRectF& rect, Qt::Alignment alignment, bool clip,
                  const QString& text);

    QPainter& m_painter;
    const RenderedReport& m_report;
    double m_scale;
    std::vector<QRawFont> m_fonts;
    QGlyphRun m_run;
};
