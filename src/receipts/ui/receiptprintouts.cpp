/*
 * Turns the kind of printout asked for and the fields of one document into a report or a coupon.
 * print() chooses the layout and the number of copies. Page layouts go on to preview(), and the
 * coupon goes to the receipt printer through coupon(). The whole choice runs inside
 * runShowingDatabaseErrors(), because the logo path and the printer settings are read from the
 * database along the way.
 */
#include "receipts/ui/receiptprintouts.h"

#include "common/messages.h"
#include "receipts/core/notereport.h"
#include "receipts/core/receiptcoupon.h"
#include "receipts/core/receiptreport.h"
#include "registries/core/company.h"
#include "reporting/reporterror.h"
#include "reporting/ui/reportpreview.h"
#include "shell/core/appcontext.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/receiptprinting.h"

ReceiptPrintouts::ReceiptPrintouts(AppContext& context, QWidget* parent)
    : m_context(context)
    , m_parent(parent) {}

void ReceiptPrintouts::print(TForm1::Printout printout, const DocumentFields& document) {
    using Printout = TForm1::Printout;
    using Layout = ReceiptReport::Layout;
    runShowingDatabaseErrors(m_context.messages, [&] {
        switch (printout) {
        case Printout::Personalised:
            preview(ReceiptReport::make(Layout::Personalised, document, 2)->definition());
            break;
        case Printout::StandardOneCopy:
        case Printout::StandardTwoCopies: {
            // The enum decides the copies: StandardTwoCopies gives 2 and StandardOneCopy gives 1.
            // Only this layout reads the company's logo path.
            const auto report = ReceiptReport::make(
                Layout::Standard, document, printout == Printout::StandardTwoCopies ? 2 : 1,
                Company::read(m_context.db).logoPath, m_context.folders.home());
            preview(report->definition());
            break;
        }
        case Printout::NarrowPage:
            preview(ReceiptReport::make(Layout::Narrow, document, 1)->definition());
            break;
        case Printout::Coupon:
            coupon(document);
            break;
        case Printout::Note:
            preview(NoteReport::make(document)->definition());
            break;
        }
    });
}

void ReceiptPrintouts::preview(const ReportDefinition& definition) {
    try {
        ReportPreview::run(definition, m_context.clock, m_context.messages, m_parent);
    } catch (const ReportError& error) {
        // A report error is reported here, so it does not travel up through the database error
        // handling around print().
        m_context.messages.error(error.message(), QStringLiteral("Erro"));
    }
}

void ReceiptPrintouts::coupon(const DocumentFields& receipt) {
    ReceiptPrinting printing(m_context, m_parent);
    // This comes before the settings are read and the coupon is built; a false result ends the
    // command with nothing printed.
    if (!printing.ensureEnabled())
        return;
    const ReceiptDocument document =
        ReceiptCoupon::build(receipt, ReceiptPrinterSettings(m_context.db).read().daruma,
                             ReceiptPrinterSettings::codePage(m_context.settings));
    printing.print(document, QStringLiteral("RECIBO"));
}
