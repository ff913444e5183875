#pragma once

class QPrinter;
struct RenderedReport;

// Sends rendered pages to a printer, through the same painting as the preview.
class ReportPrinter {
public:
    // The report's paper and title (the print job's name) on the printer, painting the whole
    // sheet from its corner.
    static void setUp(QPrinter& printer, const RenderedReport& report);
    // Prints the pages in the printer's page range (all pages when it has none). Throws
    // ReportError when the printer cannot be started.
    static void print(const RenderedReport& report, QPrinter& printer);
};
