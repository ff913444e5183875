#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class RawPrinter;

// A printout for the 40-column receipt printer, built before anything is sent: lines of text
// encoded to the printer's code page, each ended by CR LF, and control sequences as they are.
// Builders of coupons return one, so a test compares its bytes; print() sends it as one job,
// a line or a control sequence per write.
class ReceiptDocument {
public:
    static constexpr const char* DefaultCodePage = "ISO-8859-1";

    explicit ReceiptDocument(const QString& codePage = QString::fromLatin1(DefaultCodePage));

    // A line of text; CR LF is added.
    ReceiptDocument& line(const QString& text);
    // Text without a line end, for listings that let the printer wrap at its own width.
    ReceiptDocument& text(const QString& text);
    // Control bytes, unchanged.
    ReceiptDocument& raw(const QByteArray& bytes);
    // The end-of-job sequence of the printer model stored in `Daruma`.
    ReceiptDocument& ending(const QString& model);
    // The model whose ending was added (its message follows the job); empty before ending().
    const QString& endingModel() const { return m_endingModel; }

    const QString& codePage() const { return m_codePage; }
    const QList<QByteArray>& chunks() const { return m_chunks; }
    QByteArray bytes() const;

    // Opens a job with this title, writes every chunk and closes the job.
    void print(RawPrinter& printer, const QString& title) const;

private:
    QString m_codePage;
    QString m_endingModel;
    QList<QByteArray> m_chunks;
};
