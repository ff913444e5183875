#pragma once

#include <QString>

class ReceiptDocument;
struct PixCharge;

// The end of a receipt-printer coupon that asks to be paid by PIX. A printer that draws QR
// symbols itself gets the symbol (ESC/POS GS ( k) with the caption under it, centred; the others
// get the caption and the copy-and-paste text, cut to the paper's 40 columns.
class PixReceipt {
public:
    static constexpr int Columns = 40;
    static const QString CopyAndPasteHeading;

    // Added after the coupon's last line and before its ending; model is `Daruma`.
    static void append(ReceiptDocument& coupon, const PixCharge& charge, const QString& model);
};
