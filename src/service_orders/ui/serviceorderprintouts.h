#pragma once

#include <QMap>
#include <QString>

#include "service_orders/core/serviceorderreportdata.h"

class QWidget;
struct AppContext;

// The printouts of a service order or quote as its screen asks for them: the page layouts in
// the report preview and the two coupons on the receipt printer. Each prints the order as it is
// given (the screen gives it as it shows it, typed and unsaved text included).
class ServiceOrderPrintouts {
public:
    ServiceOrderPrintouts(AppContext& context, QWidget* parent);

    // The field labels as the screen currently shows them (`tbCamposRef` field name -> text).
    void setFieldLabels(const QMap<QString, QString>& labels) { m_labels = labels; }

    void orderA4(const ServiceOrderReportData& order);            // "Ordem de serviço"
    void quoteWithValues(const ServiceOrderReportData& order);    // Ctrl+A
    void quoteWithoutValues(const ServiceOrderReportData& order); // Ctrl+B
    void deliveryReceipt(const ServiceOrderReportData& order);    // "Recibo de Entrega"
    void narrow(const ServiceOrderReportData& order);             // F6
    void orderCoupon(const ServiceOrderReportData& order);        // "  Imprimir (F6)"
    void deliveryCoupon(const ServiceOrderReportData& order);     // F4, "  Imprimir (F4)"

private:
    AppContext& m_context;
    QWidget* m_parent;
    QMap<QString, QString> m_labels;
};
