#pragma once

#include <QStringList>

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

#include <memory>

class Cursor;

// The customer printouts: the card of the current customer ("&Imprimir") and the list of the
// customers of the grid ("Imprimir lista"). Each keeps a copy of the rows it prints, taken when
// it is made, so the cursor does not move while the report runs.
class CustomerReport {
public:
    static const QString CardTitle;
    static const QString ListTitle;

    // A4 portrait, the cursor's current row (as being typed when in edit).
    static std::unique_ptr<CustomerReport> card(const Cursor& customers);
    // A4 landscape, one line per row of the cursor's view (its order, range and filter).
    static std::unique_ptr<CustomerReport> list(const Cursor& customers);

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& rows() const { return m_rows; }

private:
    explicit CustomerReport(const QStringList& fields);
    void layOutCard();
    void layOutList();

    RecordList m_rows;
    ReportDefinition m_definition;
};
