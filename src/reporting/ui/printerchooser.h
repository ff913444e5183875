#pragma once

class QPrinter;
class QWidget;

// The print dialog as the preview sees it, so that tests can answer it.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    // Lets the user choose the printer, the pages and the copies; false when cancelled.
    virtual bool choose(QPrinter& printer, int pageCount, QWidget* parent) = 0;
};
