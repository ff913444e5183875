#pragma once

#include "receipts/core/documentfields.h"
#include "receipts/ui/tform1.h"

class QWidget;
class ReportDefinition;
struct AppContext;

// The printouts of the receipt screen: the page layouts in the report preview and the receipt
// on the receipt printer.
class ReceiptPrintouts {
public:
    ReceiptPrintouts(AppContext& context, QWidget* parent);

    void print(TForm1::Printout printout, const DocumentFields& document);

private:
    void preview(const ReportDefinition& definition);
    void coupon(const DocumentFields& receipt);

    AppContext& m_context;
    QWidget* m_parent;
};
