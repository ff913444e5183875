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

void preview(AppContext& context, QWidget* parent, qint64 orderKey,
             ServiceOrderReport::Layout layout) {
    runShowingDatabaseErrors(context.messages, [&] {
        const ServiceOrderReportData data = ServiceOrderReportData::read(context.db, orderKey);
        const QString refusal = ServiceOrderReport::refusal(data, layout);
        if (!refusal.isEmpty()) {
            context.messages.inform(refusal);
            return;
        }
        const auto report = ServiceOrderReport::make(data, layout, context.folders.home());
        try {
            ReportPreview::run(report->definition(), context.clock, context.messages, parent);
        } catch (const ReportError& error) {
            context.messages.error(error.message(), QStringLiteral("Erro"));
        }
    });
}

using CouponBuilder = ReceiptDocument (*)(const ServiceOrderReportData&,
                                          const ServiceOrderCoupon::Labels&, const QDateTime&,
                                          const QString&, const QString&);

void printCoupon(AppContext& context, QWidget* parent, qint64 orderKey,
                 const QMap<QString, QString>& shownLabels, CouponBuilder build) {
    runShowingDatabaseErrors(context.messages, [&] {
        ReceiptPrinting printing(context, parent);
        if (!printing.ensureEnabled())
            return;
        const ServiceOrderReportData data = ServiceOrderReportData::read(context.db, orderKey);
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

void ServiceOrderPrintouts::orderA4(qint64 orderKey) {
    preview(m_context, m_parent, orderKey, ServiceOrderReport::Layout::Order);
}

void ServiceOrderPrintouts::quoteWithValues(qint64 orderKey) {
    preview(m_context, m_parent, orderKey, ServiceOrderReport::Layout::Quote);
}

void ServiceOrderPrintouts::quoteWithoutValues(qint64 orderKey) {
    preview(m_context, m_parent, orderKey, ServiceOrderReport::Layout::QuoteWithoutValues);
}

void ServiceOrderPrintouts::deliveryReceipt(qint64 orderKey) {
    preview(m_context, m_parent, orderKey, ServiceOrderReport::Layout::DeliveryReceipt);
}

void ServiceOrderPrintouts::narrow(qint64 orderKey) {
    preview(m_context, m_parent, orderKey, ServiceOrderReport::Layout::Narrow);
}

void ServiceOrderPrintouts::orderCoupon(qint64 orderKey) {
    printCoupon(m_context, m_parent, orderKey, m_labels, &ServiceOrderCoupon::order);
}

void ServiceOrderPrintouts::deliveryCoupon(qint64 orderKey) {
    printCoupon(m_context, m_parent, orderKey, m_labels, &ServiceOrderCoupon::delivery);
}
