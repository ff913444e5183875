#pragma once

#include <QString>

struct RenderedReport;

// Writes the detail lines of a run to an .xlsx workbook: a bold caption row when the layout
// gives captions, then one row per detail line; numbers as numbers in their display mask, dates
// as dates (dd/mm/yyyy).
class SpreadsheetExporter {
public:
    // Throws ReportError when the file cannot be written.
    static void write(const RenderedReport& report, const QString& path);
    // An Excel number format for a display mask: "R$ ###,##0.00" -> "\"R$ \"###,##0.00".
    static QString excelFormat(const QString& mask);
};
