#pragma once

#include <QString>
#include <QVariant>

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

class Cursor;
class PixSettings;

// The payment booklet ("Gerar Carnê") over the receivables listed, in list order: on A4 paper,
// after an empty title band of 11 mm, one leaf of 72.8 mm per receivable, three to a page. A
// leaf has a stub on the left for the shop and a wide part for the customer, each with the
// dates, numbers and amount and spaces for additions, discounts and the amount charged; the
// notes are held to their box of 138 × 13 mm. The list is copied when the booklet is made; an
// empty list prints an empty leaf.
//
// While the shop's printouts carry the PIX code, the wide part of each open instalment's leaf
// also carries the code for the instalment's amount, named by its document and number, in a
// column beside the purchase (a paid instalment's leaf leaves the column empty; with no leaf
// to carry a code the leaf keeps its plain layout).
class PaymentBooklet {
public:
    static const QString Title;
    static constexpr double LeafHeight = 72.8;

    PaymentBooklet(const Cursor& list, const PixSettings& pix);
    PaymentBooklet(const PaymentBooklet&) = delete;
    PaymentBooklet& operator=(const PaymentBooklet&) = delete;

    // "CARNE000123P001": what an instalment's code names, the document and the instalment
    // number. A document number too long for the prefix keeps its digits and the instalment's.
    static QString pixTransactionId(const QVariant& document, const QVariant& instalment);

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& rows() const { return m_rows; }

private:
    // Copies the list; true when a leaf carries a PIX code.
    bool copy(const Cursor& list, const PixSettings& pix);
    void stub(ReportBand& leaf);
    void wide(ReportBand& leaf, bool pix);

    RecordList m_rows;
    ReportDefinition m_definition;
};
