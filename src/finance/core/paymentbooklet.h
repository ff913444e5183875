#pragma once

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

class Cursor;

// The payment booklet ("Gerar Carnê") over the receivables listed, in list order: on A4 paper,
// after an empty title band of 11 mm, one leaf of 72.8 mm per receivable, three to a page. A
// leaf has a stub on the left for the shop and a wide part for the customer, each with the
// dates, numbers and amount and spaces for additions, discounts and the amount charged; the
// notes are held to their box of 138 × 13 mm. The list is copied when the booklet is made; an
// empty list prints an empty leaf.
class PaymentBooklet {
public:
    static const QString Title;
    static constexpr double LeafHeight = 72.8;

    explicit PaymentBooklet(const Cursor& list);
    PaymentBooklet(const PaymentBooklet&) = delete;
    PaymentBooklet& operator=(const PaymentBooklet&) = delete;

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& rows() const { return m_rows; }

private:
    void stub(ReportBand& leaf);
    void wide(ReportBand& leaf);

    RecordList m_rows;
    ReportDefinition m_definition;
};
