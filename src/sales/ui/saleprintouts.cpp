/*
 * Prints a sale looked up by its key: each method reads the sale from the database, builds a
 * document or report from it and sends that to the receipt printer or the preview window. When the
 * read gives nothing the printout ends quietly, except for the A4 order, which shows a message.
 * The operator's name comes from setOperatorName() and is passed to the coupon and the A4 order,
 * so it has to be set before them.
 */
#include "sales/ui/saleprintouts.h"

#include "common/clock.h"
#include "common/messages.h"
#include "reporting/reporterror.h"
#include "reporting/ui/reportpreview.h"
#include "sales/core/graphiccouponreport.h"
#include "sales/core/salecoupon.h"
#include "sales/core/saleorderreport.h"
#include "shell/core/appcontext.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/receiptprinting.h"

namespace {

// A picture that cannot be loaded stops the run before the preview appears.
void preview(AppContext& context, QWidget* parent, const ReportDefinition& definition,
             ReportPreview::Zoom zoom) {
    try {
        ReportPreview::run(definition, context.clock, context.messages, parent, zoom, 100);
    } catch (const ReportError& error) {
        context.messages.error(error.message(), QStringLiteral("Erro"));
    }
}

} // namespace

SalePrintouts::SalePrintouts(AppContext& context, QWidget* parent)
    : m_context(context)
    , m_parent(parent) {}

void SalePrintouts::coupon(qint64 saleKey) {
    runShowingDatabaseErrors(m_context.messages, [&] {
        ReceiptPrinting printing(m_context, m_parent);
        // Checked before the sale is read, so without a configured printer nothing is loaded.
        if (!printing.ensureConfigured())
            return;
        std::optional<SaleCoupon::Input> input = SaleCoupon::read(m_context.db, saleKey);
        if (!input)
            return;
        input->operatorName = m_operator;
        input->now = m_context.clock.now();
        input->model = ReceiptPrinterSettings(m_context.db).read().daruma;
        input->codePage = ReceiptPrinterSettings::codePage(m_context.settings);
        printing.print(SaleCoupon::document(*input),
                       QString::fromLatin1(ReceiptPrinting::CouponTitle));
    });
}

void SalePrintouts::orderA4(qint64 saleKey) {
    runShowingDatabaseErrors(m_context.messages, [&] {
        const std::optional<SaleCoupon::Sale> sale = SaleCoupon::readSale(m_context.db, saleKey);
        // The empty result is tested first because printable() needs a sale; both cases share one
        // message.
        if (!sale || !SaleOrderReport::printable(*sale)) {
            m_context.messages.inform(SaleOrderReport::NoCustomerMessage);
            return;
        }
        // Held until the preview returns, because the preview works on a definition taken from
        // this report.
        const auto report =
            SaleOrderReport::make(m_context.db, *sale, m_operator, m_context.folders.home());
        preview(m_context, m_parent, report->definition(), ReportPreview::Zoom::PageWidth);
    });
}

void SalePrintouts::graphicCoupon(qint64 saleKey) {
    runShowingDatabaseErrors(m_context.messages, [&] {
        const std::optional<SaleCoupon::Sale> sale = SaleCoupon::readSale(m_context.db, saleKey);
        if (!sale)
            return;
        const auto report = GraphicCouponReport::make(m_context.db, *sale);
        preview(m_context, m_parent, report->definition(), ReportPreview::Zoom::Percent);
    });
}
