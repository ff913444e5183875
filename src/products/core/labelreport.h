#pragma once

#include <QString>

#include "reporting/reportdefinition.h"

class RecordSource;

// The product labels on A4 portrait, one per row of the products' source (`Codigo`,
// `Descricao`, `Valor`, `Unidade`), each with the product's barcode: EAN-13 when the code is an
// EAN-13 number, Code 128 otherwise so that every label still scans.
class LabelReport {
public:
    enum class Layout {
        Padrao,  // 4 across: description, code, barcode, unit and price
        Gondola, // 2 across, for shelves: description and unit, a large price, the barcode
    };

    static constexpr int PadraoColumns = 4;
    static constexpr int GondolaColumns = 2;
    static constexpr const char* CutLine = "- - - - - - - - - -";

    LabelReport(RecordSource& products, Layout layout);
    LabelReport(const LabelReport&) = delete;
    LabelReport& operator=(const LabelReport&) = delete;

    static QString title();
    // "Padrão" or "Gôndola".
    static QString layoutName(Layout layout);
    const ReportDefinition& definition() const { return m_report; }

private:
    void padrao();
    void gondola();

    ReportDefinition m_report;
};
