/*
 * Borrows just ensureConfigured() from ReceiptPrinting and sends the job itself, so neither
 * choosePrinter() nor the closing message of ReceiptPrinting::print() takes part.
 */
#include "shell/ui/receiptlisting.h"

#include "platform/receiptdocument.h"
#include "shell/core/appcontext.h"
#include "shell/ui/receiptprinting.h"

ReceiptListing::ReceiptListing(AppContext& context, QWidget* parent)
    : m_context(context)
    , m_parent(parent) {}

bool ReceiptListing::print(const ReceiptDocument& listing, const QString& title) {
    if (!ReceiptPrinting(m_context, m_parent).ensureConfigured())
        return false;
    listing.print(m_context.printer, title);
    return true;
}
