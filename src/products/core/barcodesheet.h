#pragma once

#include <QString>

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

// The generator's sheet: one A4 portrait page of 71 copies of one EAN-13 code with its digits,
// 6 across and 12 down, the last position of the tenth row left empty.
class BarcodeSheet {
public:
    static constexpr int Columns = 6;
    static constexpr int Rows = 12;
    static constexpr int EmptyPosition = 9 * Columns + Columns - 1;
    static constexpr int Copies = Columns * Rows - 1;

    explicit BarcodeSheet(const QString& code);
    BarcodeSheet(const BarcodeSheet&) = delete;
    BarcodeSheet& operator=(const BarcodeSheet&) = delete;

    static QString title();
    const ReportDefinition& definition() const { return m_report; }

private:
    RecordList m_copies;
    ReportDefinition m_report;
};
