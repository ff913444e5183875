#pragma once

#include <QString>

#include "finance/core/ledgerprofile.h"
#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

class Cursor;

// The printed list of an account window ("Entradas" on Letter paper, "SAÍDAS" on A4): one line
// per record of the current list in its order, a copy taken when it is made, and the list's
// total under "TOTAL". A list without records prints its title and "TOTAL" only.
class LedgerReport {
public:
    // totalCents is the list's total as the window shows it; logoPath is the picture the
    // payables' page footer centres (none when empty).
    LedgerReport(const LedgerProfile& profile, const Cursor& list, qint64 totalCents,
                 const QString& logoPath = {});
    LedgerReport(const LedgerReport&) = delete;
    LedgerReport& operator=(const LedgerReport&) = delete;

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& rows() const { return m_rows; }

private:
    RecordList m_rows;
    ReportDefinition m_definition;
};
