#include "platform/receiptdocument.h"

#include "platform/printercodepage.h"
#include "platform/rawprinter.h"
#include "platform/receiptprintermodel.h"

ReceiptDocument::ReceiptDocument(const QString& codePage)
    : m_codePage(codePage) {}

ReceiptDocument& ReceiptDocument::line(const QString& text) {
    m_chunks << PrinterCodePage::encode(text, m_codePage) + "\r\n";
    return *this;
}

ReceiptDocument& ReceiptDocument::text(const QString& text) {
    m_chunks << PrinterCodePage::encode(text, m_codePage);
    return *this;
}

ReceiptDocument& ReceiptDocument::raw(const QByteArray& bytes) {
    m_chunks << bytes;
    return *this;
}

ReceiptDocument& ReceiptDocument::ending(const QString& model) {
    m_endingModel = model;
    const QByteArray bytes = ReceiptPrinterModel::ending(model);
    // Empty lines one by one, as the lines before them; the control sequence on its own.
    qsizetype at = 0;
    while (bytes.mid(at, 2) == "\r\n") {
        m_chunks << QByteArray("\r\n");
        at += 2;
    }
    if (at < bytes.size())
        m_chunks << bytes.mid(at);
    return *this;
}

QByteArray ReceiptDocument::bytes() const {
    QByteArray all;
    for (const QByteArray& chunk : m_chunks)
        all += chunk;
    return all;
}

void ReceiptDocument::print(RawPrinter& printer, const QString& title) const {
    printer.openDocument(title);
    for (const QByteArray& chunk : m_chunks)
        printer.send(chunk);
    printer.closeDocument();
}
