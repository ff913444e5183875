/*
 * Collects a printout as a list of byte chunks, each of which print() sends as one write. line()
 * and text() share addText(), which cleans and splits the text before encoding it, while raw()
 * appends its bytes directly. ending() also sets a prologue, kept apart because the lines are
 * already stored by then; chunks() puts it in front.
 */
#include "platform/receiptdocument.h"

#include "platform/rawprinter.h"
#include "platform/receiptprintermodel.h"

namespace {

// The lines of a text with every other control character made a space.
QStringList printableLines(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text) {
        const bool lineBreak = ch == u'\n' || ch == u'\r';
        clean += ch.category() == QChar::Other_Control && !lineBreak ? QChar(u' ') : ch;
    }
    // Pairs go first: otherwise the CR and the LF of "a\r\nb" would each end a line and leave an
    // empty one between a and b.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    clean.replace(u'\r', u'\n');
    return clean.split(u'\n');
}

} // namespace

ReceiptDocument::ReceiptDocument(const QString& codePage)
    : m_codePage(codePage) {}

void ReceiptDocument::addText(const QString& text, bool endLine) {
    const QStringList lines = printableLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        // Only the last piece can stay open: text("a\nb") stores a with CR LF, then b without. An
        // empty last piece adds nothing here, whereas line("") still stores a bare CR LF.
        if (last && !endLine) {
            if (!lines.at(i).isEmpty())
                m_chunks << PrinterCodePage::encode(lines.at(i), m_codePage);
        } else {
            m_chunks << PrinterCodePage::encode(lines.at(i), m_codePage) + "\r\n";
        }
    }
}

ReceiptDocument& ReceiptDocument::line(const QString& text) {
    addText(text, true);
    return *this;
}

ReceiptDocument& ReceiptDocument::text(const QString& text) {
    addText(text, false);
    return *this;
}

ReceiptDocument& ReceiptDocument::raw(const QByteArray& bytes) {
    m_chunks << bytes;
    return *this;
}

ReceiptDocument& ReceiptDocument::ending(const QString& model) {
    m_endingModel = model;
    m_prologue = ReceiptPrinterModel::prologue(model, PrinterCodePage::resolved(m_codePage));
    const QByteArray bytes = ReceiptPrinterModel::ending(model);
    // Empty lines one by one, as the lines before them; the control sequence on its own.
    qsizetype at = 0;
    // mid() past the end is empty, so an ending made only of empty lines stops the loop too.
    while (bytes.mid(at, 2) == "\r\n") {
        m_chunks << QByteArray("\r\n");
        at += 2;
    }
    if (at < bytes.size())
        m_chunks << bytes.mid(at);
    return *this;
}

QList<QByteArray> ReceiptDocument::chunks() const {
    if (m_prologue.isEmpty())
        return m_chunks;
    return QList<QByteArray>{m_prologue} + m_chunks;
}

QByteArray ReceiptDocument::bytes() const {
    QByteArray all;
    for (const QByteArray& chunk : chunks())
        all += chunk;
    return all;
}

void ReceiptDocument::print(RawPrinter& printer, const QString& title) const {
    printer.openDocument(title);
    for (const QByteArray& chunk : chunks())
        printer.send(chunk);
    printer.closeDocument();
}
