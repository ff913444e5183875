#pragma once

#include <QString>

#include "receipts/core/documentfields.h"
#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

#include <memory>

// The page layouts of a receipt: the personalised one (two copies on one A4 page), the standard
// one with the shop's logo (one or two copies on one A4 page) and the narrow one for roll
// paper. Each copy is one detail line, so the copies of a page are identical by construction.
class ReceiptReport {
public:
    enum class Layout {
        Personalised, // "Pesonalizada"
        Standard,     // "Padrão", with its number of copies
        Narrow,       // "Impr. Termica", 79.6 x 127.3 mm
    };

    static constexpr double NarrowWidth = 79.6;
    static constexpr double NarrowHeight = 127.3;

    // copies is used by the standard layout (1 or 2); the personalised one always prints two,
    // the narrow one one. A relative logo path is read from the program folder.
    static std::unique_ptr<ReceiptReport> make(Layout layout, const DocumentFields& receipt,
                                               int copies, const QString& logoPath = {},
                                               const QString& programFolder = {});

    const ReportDefinition& definition() const { return m_definition; }

private:
    ReceiptReport(const DocumentFields& receipt, int copies);
    void layOutPersonalised();
    void layOutStandard(const QString& logoPath);
    void layOutNarrow();

    DocumentFields m_receipt;
    RecordList m_copies;
    ReportDefinition m_definition;
};
