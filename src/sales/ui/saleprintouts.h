#pragma once

#include <QString>

class QWidget;
struct AppContext;

// The three printouts of a sale as the till asks for them: the coupon on the receipt printer,
// the A4 order and the graphic coupon in the report preview.
class SalePrintouts {
public:
    SalePrintouts(AppContext& context, QWidget* parent);

    // The operator's name as the till shows it.
    void setOperatorName(const QString& name) { m_operator = name; }

    // "Cupom Ñ Fiscal" / Ctrl+P, and the automatic coupon of a closed sale.
    void coupon(qint64 saleKey);
    // "Imprimir A4" / Ctrl+A.
    void orderA4(qint64 saleKey);
    // Ctrl+D.
    void graphicCoupon(qint64 saleKey);

private:
    AppContext& m_context;
    QWidget* m_parent;
    QString m_operator;
};
