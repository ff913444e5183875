#pragma once

#include <QByteArray>
#include <QString>

// What each receipt-printer model (`tbPortaImpressora`.`Daruma`) needs after the last line of a
// job, and the message shown once the job is closed.
class ReceiptPrinterModel {
public:
    // "D", "B", "E"; any other value (also empty) is a generic printer.
    static QByteArray ending(const QString& model);
    static QString sentMessage(const QString& model);
};
