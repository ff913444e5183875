/*
 * Reads the printer's row and resolves the code page for printouts, keeping no copy of either
 * between calls.
 */
#include "shell/core/receiptprintersettings.h"

#include <QVariant>

#include "common/settings.h"
#include "data/query.h"
#include "platform/printercodepage.h"

ReceiptPrinterSettings::Row ReceiptPrinterSettings::read() const {
    Query q(m_db, QStringLiteral(
                      R"(SELECT "Porta", "Imprimir", "Daruma" FROM "tbPortaImpressora" LIMIT 1)"));
    q.exec();
    Row row;
    // Without a row the fields stay empty, so configured() and enabled() are both false. The value
    // indexes follow the column order of the SELECT.
    if (q.next()) {
        row.porta = q.value(0).toString();
        row.imprimir = q.value(1).toString();
        row.daruma = q.value(2).toString();
    }
    return row;
}

QString ReceiptPrinterSettings::codePage(const Settings& settings) {
    return PrinterCodePage::resolved(settings.text(Settings::PrinterCodePage));
}
