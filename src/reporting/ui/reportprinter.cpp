/*
 * Prints a rendered report page by page on a printer that setUp() has given the report's paper and
 * title. print() opens one painter for the whole job and lets ReportPainter draw each selected
 * page.
 */
#include "reporting/ui/reportprinter.h"

#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

#include "reporting/renderedreport.h"
#include "reporting/reporterror.h"
#include "reporting/reportpainter.h"

void ReportPrinter::setUp(QPrinter& printer, const RenderedReport& report) {
    printer.setDocName(report.title);
    printer.setCreator(QStringLiteral("Balcora"));
    printer.setFullPage(true);
    printer.setPageLayout(report.page.pageLayout());
}

void ReportPrinter::print(const RenderedReport& report, QPrinter& printer) {
    const QPageRanges ranges = printer.pageRanges();
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\".")
                              .arg(printer.printerName()));
    // Dots per millimetre: 600 dpi / 25.4 gives about 23.6.
    ReportPainter pages(painter, report, printer.resolution() / 25.4);
    bool first = true;
    for (int page = 0; page < report.pageCount(); ++page) {
        // Page ranges count from 1, so index 2 is looked up as page 3.
        if (!ranges.isEmpty() && !ranges.contains(page + 1))
            continue;
        // Breaking before each page but the first printed leaves no blank sheet at either end.
        if (!first)
            printer.newPage();
        first = false;
        pages.paint(page);
    }
    painter.end();
}
