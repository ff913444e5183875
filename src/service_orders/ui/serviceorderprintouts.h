#pragma once

#include <QMap>
#include <QString>

class QWidget;
struct AppContext;

// The printouts of a service order or quote as its screen asks for them: the page layouts in
// the report preview and the two coupons on the receipt printer.
class ServiceOrderPrintouts {
public:
    ServiceOrderPrintouts(AppContext& context, QWidget* parent);

    // The field labels as the screen currently shows them (`tbCamposRef` field name -> text).
    void setFieldLabels(const QMap<QString, QString>& labels) { m_labels = labels; }

    void orderA4(qint64 orderKey);            // "Ordem de serviço"
    void quoteWithValues(qint64 orderKey);    // Ctrl+A
    void quoteWithoutValues(qint64 orderKey); // Ctrl+B
    void deliveryReceipt(qint64 orderKey);    // "Recibo de Entrega"
    void narrow(qint64 orderKey);             // F6
    void orderCoupon(qint64 orderKey);        // "  Imprimir (F6)"
    void deliveryCoupon(qint64 orderKey);     // F4, "  Imprimir (F4)"

private:
    AppContext& m_context;
    QWidget* m_parent;
    QMap<QString, QString> m_labels;
};
