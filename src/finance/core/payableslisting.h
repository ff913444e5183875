#pragma once

#include <QDateTime>
#include <QString>

#include "platform/receiptdocument.h"
#include "registries/core/companydata.h"

class Cursor;

// The payables list on the receipt printer: the shop, the search period as typed, the moment
// of printing, then one group of 62 characters per payable (payment date, reference, amount)
// with no line end between them, the printer wrapping at its own width, and the list's total.
class PayablesListing {
public:
    static const QString Title;
    static const QString SentMessage;

    struct Line {
        QString date; // the payment date as shown; empty for an open payable
        QString reference;
        qint64 cents = 0;
    };

    // A printer model that selects code pages (the Epson) is told the page first.
    static ReceiptDocument document(const CompanyData& shop, const QString& from, const QString& to,
                                    const QDateTime& now, const QList<Line>& lines,
                                    qint64 totalCents, const QString& model,
                                    const QString& codePage);
    // The lines of the list as the cursor holds them, in its order.
    static QList<Line> lines(const Cursor& list);
};
