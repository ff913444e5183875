#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What each receipt-printer model (`tbPortaImpressora`.`Daruma`) needs around a job: the bytes
// before the first line, the bytes after the last one, and the message shown once the job is
// closed.
class ReceiptPrinterModel {
public:
    // "D", "B", "E"; any other value (also empty) is a generic printer.
    static QByteArray ending(const QString& model);
    static QString sentMessage(const QString& model);

    // Whether the model is told the code page its text is encoded in (the Epson speaks ESC/POS,
    // which selects a page with ESC t n; the others keep the page they are set to).
    static bool selectsCodePage(const QString& model);
    // ESC t n for the page, when the model selects pages and has one for it; else nothing.
    static QByteArray prologue(const QString& model, const QString& codePage);

    // Whether the model draws QR symbols itself from ESC/POS GS ( k commands: the Epson and the
    // generic printers (those sold today speak ESC/POS); the Daruma and Bematech models print
    // the symbol's text instead.
    static bool printsQrCode(const QString& model);
    // GS ( k: QR model 2, modules of 6 dots (about 0.75 mm), error correction level M, store the
    // data, print the symbol; one write per command. Data longer than a command holds (7089
    // bytes) gives nothing.
    static QList<QByteArray> qrCode(const QByteArray& data);
    // ESC a: lines and symbols that follow are centred, or back at the left edge.
    static QByteArray centred(bool centre);
};
