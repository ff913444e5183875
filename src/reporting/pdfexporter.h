#pragma once

#include <QString>

struct RenderedReport;

// Writes rendered pages to a PDF file on the report's exact paper size, titled as the report,
// with the fonts embedded (only the glyphs used). The file is written directly rather than
// through QPdfWriter, whose output positions every glyph on its own and takes several times
// longer on long reports; glyphs are placed as ReportPainter places them (see TextLine).
class PdfExporter {
public:
    // Throws ReportError when the file cannot be written.
    static void write(const RenderedReport& report, const QString& path);
};
