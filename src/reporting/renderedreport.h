#pragma once

#include <QImage>
#include <QString>

#include <vector>

#include "reporting/barcodesymbol.h"
#include "reporting/pagesetup.h"
#include "reporting/renderedpage.h"
#include "reporting/reportfont.h"
#include "reporting/reporttable.h"

// The outcome of a run: the pages with their primitives and what they share (fonts, pictures,
// barcode symbols), the paper, the title, and the detail lines for a spreadsheet.
struct RenderedReport {
    QString title;
    PageSetup page;
    std::vector<ReportFont> fonts;
    std::vector<QImage> images;
    std::vector<BarcodeSymbol> barcodes;
    std::vector<RenderedPage> pages;
    ReportTable table;

    int pageCount() const { return static_cast<int>(pages.size()); }
};
