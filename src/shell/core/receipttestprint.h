#pragma once

#include <QDateTime>
#include <QString>

#include "platform/receiptdocument.h"

// "Testar Agora!": a sample coupon with fixed texts and the moment of printing, followed by the
// ending of the model, so the shop sees the paper, the accents and the cut at once.
class ReceiptTestPrint {
public:
    static ReceiptDocument document(const QDateTime& now, const QString& model,
                                    const QString& codePage);
};
