#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include "platform/receiptdocument.h"

struct ServiceOrderReportData;

// The two 40-column coupons of a service order for the receipt printer: the order coupon and
// the delivery-receipt coupon, each ended by the printer model's sequence. The order coupon of an
// order that asks to be paid ends with the PIX code for its amount to pay; the delivery receipt
// states no amount and carries none.
class ServiceOrderCoupon {
public:
    // The captions the coupons put before the equipment, the serial number and the defect.
    struct Labels {
        QString equipment; // as the screen shows it, default wording included
        QString serial;    // as the screen shows it, default wording included
        QString defect;    // the stored `DadosOS` text, empty when there is no label row
    };
    // From the screen's captions (`tbCamposRef` field name -> text) and the stored texts.
    static Labels labels(const QMap<QString, QString>& shown, const ServiceOrderReportData& data);

    static ReceiptDocument order(const ServiceOrderReportData& data, const Labels& labels,
                                 const QDateTime& now, const QString& model,
                                 const QString& codePage);
    static ReceiptDocument delivery(const ServiceOrderReportData& data, const Labels& labels,
                                    const QDateTime& now, const QString& model,
                                    const QString& codePage);
};
