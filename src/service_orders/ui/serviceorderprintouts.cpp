/*
 * Turns print requests for one order into output by two paths. The five page layouts go through
 * preview(), which builds a report and opens it in the report preview; the two coupons go through
 * printCoupon(), which builds a receipt document and hands it to the receipt printing. Both run
 * inside runShowingDatabaseErrors(), so a database error ends as a message instead of reaching the
 * caller. The caller sets the field labels first; only the coupons use them.
 */
#include "service_orders/ui/serviceorderprintouts.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/settings.h"
#include "reporting/reporterror.h"
#include "reporting/ui/reportpreview.h"
#include "service_orders/core/fieldlabels.h"
#include "service_orders/core/serviceordercoupon.h"
#include "service_orders/core/serviceorderreport.h"
#include "service_orders/core/serviceorderreportdata.h"
#include "shell/core/appcontext.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/receiptprinting.h"

namespace {

void preview(AppContext& context, QWidget* parent, const ServiceOrderReportData& data,
             ServiceOrderReport::Layout layout) {
    runShowingDatabaseErrors(context.messages, [&] {
        // The refusal is asked for before the report is built; an empty one means the layout can
        // be printed.
        const QString refusal = ServiceOrderReport::refusal(data, layout);
        if (!refusal.isEmpty()) {
            context.messages.inform(refusal);
            return;
        }
        const auto report = ServiceOrderReport::make(data, layout, context.folders.home());
        try {
            // Report errors are caught in here, so that they are shown with their own text rather
            // than left to the database guard.
            ReportPreview::run(report->definition(), context.clock, context.messages, parent);
        } catch (const ReportError& error) {
            context.messages.error(error.message(), QStringLiteral("Erro"));
        }
    });
}

using CouponBuilder = ReceiptDocument (*)(const ServiceOrderReportData&,
                                          const ServiceOrderCoupon::Labels&, const QDateTime&,
                                          const QString&, const QString&);

// build chooses the coupon: both ServiceOrderCoupon builders share this signature, so the steps
// around them are written once.
void printCoupon(AppContext& context, QWidget* parent, const ServiceOrderReportData& data,
                 const QMap<QString, QString>& shownLabels, CouponBuilder build) {
    runShowingDatabaseErrors(context.messages, [&] {
        ReceiptPrinting printing(context, parent);
        // A false result ends it here, before labels are read or a coupon is built.
        if (!printing.ensureEnabled())
            return;
        // Without labels from the screen the captions are read from the database instead.
        const QMap<QString, QString> shown =
            shownLabels.isEmpty() ? FieldLabels::captions(context.db) : shownLabels;
        const ReceiptDocument coupon =
            build(data, ServiceOrderCoupon::labels(shown, data), context.clock.now(),
                  ReceiptPrinterSettings(context.db).read().daruma,
                  ReceiptPrinterSettings::codePage(context.settings));
        printing.print(coupon, QString::fromUtf8(ReceiptPrinting::CouponTitle));
    });
}

} // namespace

ServiceOrderPrintouts::ServiceOrderPrintouts(AppContext& context, QWidget* parent)
    : m_context(context)
    , m_parent(parent) {}

void ServiceOrderPrintouts::orderA4(const ServiceOrderReportData& order) {
    preview(m_context, m_parent, order, ServiceOrderReport::Layout::Order);
}

void ServiceOrderPrintouts::quoteWithValues(const ServiceOrderReportData& order) {
    preview(m_context, m_parent, order, ServiceOrderReport::Layout::Quote);
}

void ServiceOrderPrintouts::quoteWithoutValues(const ServiceOrderReportData& order) {
    preview(m_context, m_parent, order, ServiceOrderReport::Layout::QuoteWithoutValues);
}

void ServiceOrderPrintouts::deliveryReceipt(const ServiceOrderReportData& order) {
    preview(m_context, m_parent, order, ServiceOrderReport::Layout::DeliveryReceipt);
}

void ServiceOrderPrintouts::narrow(const ServiceOrderReportData& order) {
    preview(m_context, m_parent, order, ServiceOrderReport::Layout::Narrow);
}

void ServiceOrderPrintouts::orderCoupon(const ServiceOrderReportData& order) {
    printCoupon(m_context, m_parent, order, m_labels, &ServiceOrderCoupon::order);
}

void ServiceOrderPrintouts::deliveryCoupon(const ServiceOrderReportData& order) {
    printCoupon(m_context, m_parent, order, m_labels, &ServiceOrderCoupon::delivery);
}
