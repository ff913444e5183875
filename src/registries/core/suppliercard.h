#pragma once

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

class Cursor;

// The printed card of one supplier, A4 portrait: the current row of the supplier cursor (the
// values being edited included) as the screen shows them.
class SupplierCard {
public:
    static const QString Title;

    explicit SupplierCard(const Cursor& suppliers);
    SupplierCard(const SupplierCard&) = delete;
    SupplierCard& operator=(const SupplierCard&) = delete;

    const ReportDefinition& definition() const { return m_report; }

private:
    RecordList m_row;
    ReportDefinition m_report;
};
