#pragma once

#include <QString>

class QWidget;
class ReceiptDocument;
struct AppContext;

// The listings of the cash flow and the payables on the receipt printer. They go through the
// same raw channel as the coupons, to the printer chosen last, without a print dialog; the
// settings row is read again first, and a printer never configured stops the listing with
// "Porta Impressora Não fiscal não foi informada!" and the settings window.
class ReceiptListing {
public:
    ReceiptListing(AppContext& context, QWidget* parent);

    // False, with nothing printed, when `Porta` was never configured.
    bool print(const ReceiptDocument& listing, const QString& title);

private:
    AppContext& m_context;
    QWidget* m_parent;
};
