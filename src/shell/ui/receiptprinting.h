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
    // The job title of every coupon.
    static constexpr const char* CouponTitle = "CUPOM DE VENDA";

    ReceiptPrinting(AppContext& context, QWidget* parent);

    // False (after the message and the settings window) when `Porta` was never configured.
    bool ensureConfigured();
    // The service-order coupons' stricter test: false (after "Impressora Não fiscal não foi
    // configurada!" and the settings window) when `Porta` is empty or "N".
    bool ensureEnabled();
    // Print dialog, job and message; false when the dialog was cancelled (nothing printed).
    // The message is the one of the model whose ending the document carries.
    bool print(const ReceiptDocument& document, const QString& title);

private:
    void showSettings();

    AppContext& m_context;
    QWidget* m_parent;
};
