#pragma once

#include <QString>

class QWidget;
class ReceiptDocument;
struct AppContext;

// The steps every receipt-printer printout shares: the settings row must name the printer's use
// (else "Porta Impressora Não fiscal não foi informada!" and the settings window, modally), the
// user confirms the system print dialog, the document goes out as one raw job on the printer
// chosen, and the model's message follows.
class ReceiptPrinting {
public:
    ReceiptPrinting(AppContext& context, QWidget* parent);

    // False (after the message and the settings window) when `Porta` was never configured.
    bool ensureConfigured();
    // Print dialog, job and message; false when the dialog was cancelled (nothing printed).
    bool print(const ReceiptDocument& document, const QString& title);

private:
    AppContext& m_context;
    QWidget* m_parent;
};
