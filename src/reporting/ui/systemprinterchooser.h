/*
 * Declares the printer chooser that asks through Qt's print dialog.
 */
#pragma once

#include "reporting/ui/printerchooser.h"

// The system print dialog.
class SystemPrinterChooser final : public PrinterChooser {
public:
    bool choose(QPrinter& printer, int pageCount, QWidget* parent) override;
};
