#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "platform/receiptdocument.h"
#include "registries/core/companydata.h"

class CashFlow;

// The cash flow on the receipt printer: the shop, the period, the moment of printing, the
// entries and the exits as groups of 62 characters (payment date, reference, amount) that the
// printer wraps at its own width, each list's total, the service-order and sales totals, the
// three texts of the totals panel, and the cut of the models that cut with ESC m.
class CashFlowCoupon {
public:
    static const QString Title;
    static const QString SentMessage;

    struct Line {
        QString date;
        QString reference;
        qint64 cents = 0;
    };
    struct Figures {
        QList<Line> entries;
        QList<Line> exits;
        qint64 receivables = 0;
        qint64 payables = 0;
        qint64 orders = 0;
        qint64 sales = 0;
        QString entriesText;
        QString exitsText;
        QString balanceText;
    };

    static Figures figures(CashFlow& flow);
    static ReceiptDocument document(const CompanyData& shop, const QString& from, const QString& to,
                                    const QDateTime& now, const Figures& figures,
                                    const QString& model, const QString& codePage);
};
