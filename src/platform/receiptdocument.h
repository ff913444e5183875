#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/printercodepage.h"

class RawPrinter;

// A printout for the 40-column receipt printer, built before anything is sent: lines of text
// encoded to the printer's code page, each ended by CR LF, and control sequences as they are.
// Builders of coupons return one, so a test compares its bytes; print() sends it as one job,
// a line or a control sequence per write.
//
// Only raw() and the model's own sequences send control bytes. Texts (which come from records:
// names, descriptions, remarks) never do: their line breaks end lines of the document, and any
// other control character prints as a space, so a name holding ESC p cannot open the drawer.
class ReceiptDocument {
public:
    explicit ReceiptDocument(
        const QString& codePage = QString::fromLatin1(PrinterCodePage::Default));

    // A line of text; CR LF is added.
    ReceiptDocument& line(const QString& text);
    // Text without a line end, for listings that let the printer wrap at its own width.
    ReceiptDocument& text(const QString& text);
    // Control bytes, unchanged.
    ReceiptDocument& raw(const QByteArray& bytes);
    // The end-of-job sequence of the printer model stored in `Daruma`. The model also decides
    // how the job starts: a model that selects code pages is told the page of the text first.
    ReceiptDocument& ending(const QString& model);
    // The model whose ending was added (its message follows the job); empty before ending().
    const QString& endingModel() const { return m_endingModel; }

    const QString& codePage() const { return m_codePage; }
    // The writes of the job, in order.
    QList<QByteArray> chunks() const;
    QByteArray bytes() const;

    // Opens a job with this title, writes every chunk and closes the job.
    void print(RawPrinter& printer, const QString& title) const;

private:
    void addText(const QString& text, bool endLine);

    QString m_codePage;
    QString m_endingModel;
    QByteArray m_prologue;
    QList<QByteArray> m_chunks;
};
