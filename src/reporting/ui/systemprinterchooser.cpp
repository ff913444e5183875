/*
 * Asks for printer settings in a modal print dialog that writes them into the caller's printer;
 * true means the user accepted.
 */
#include "reporting/ui/systemprinterchooser.h"

#include <QPrintDialog>
#include <QPrinter>

bool SystemPrinterChooser::choose(QPrinter& printer, int pageCount, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}
