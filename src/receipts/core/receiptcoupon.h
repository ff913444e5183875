#pragma once

#include <QString>

#include "platform/receiptdocument.h"
#include "receipts/core/documentfields.h"

// The receipt on the 40-column receipt printer ("Impr. Termica"): what the narrow page layout
// states, top to bottom, with the texts of the record wrapped at the printer's width, then the
// ending of the printer model.
namespace ReceiptCoupon {

ReceiptDocument build(const DocumentFields& receipt, const QString& model, const QString& codePage);

} // namespace ReceiptCoupon
