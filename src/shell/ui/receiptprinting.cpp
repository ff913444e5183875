/*
 * Guards and sends receipt-printer jobs. print() does not look at the settings row, so a caller
 * that needs the check runs ensureConfigured() or ensureEnabled() first; both read the row afresh.
 */
#include "shell/ui/receiptprinting.h"

#include "common/messages.h"
#include "platform/rawprinter.h"
#include "platform/receiptdocument.h"
#include "platform/receiptprintermodel.h"
#include "shell/core/appcontext.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/tfportaimpressora.h"

ReceiptPrinting::ReceiptPrinting(AppContext& context, QWidget* parent)
    : m_context(context)
    , m_parent(parent) {}

bool ReceiptPrinting::ensureConfigured() {
    if (ReceiptPrinterSettings(m_context.db).read().configured())
        return true;
    m_context.messages.inform(QString::fromUtf8(ReceiptPrinterSettings::NotConfiguredMessage));
    showSettings();
    // False even if the operator has just filled in the settings: the row is not read again here,
    // so the printout has to be started anew.
    return false;
}

bool ReceiptPrinting::ensureEnabled() {
    if (ReceiptPrinterSettings(m_context.db).read().enabled())
        return true;
    m_context.messages.inform(QString::fromUtf8(ReceiptPrinterSettings::NotEnabledMessage));
    showSettings();
    return false;
}

bool ReceiptPrinting::print(const ReceiptDocument& document, const QString& title) {
    // The dialog opens on the printer of the last job, so a choice lasts until the next one.
    QString printer = m_context.printer.selectedPrinter();
    if (!m_context.messages.choosePrinter(printer))
        return false;
    // Selected before the job goes out, since document.print() is handed this same
    // m_context.printer.
    m_context.printer.selectPrinter(printer);
    document.print(m_context.printer, title);
    m_context.messages.inform(ReceiptPrinterModel::sentMessage(document.endingModel()));
    return true;
}

void ReceiptPrinting::showSettings() {
    TFPortaImpressora window(m_context, m_parent);
    window.exec();
}
