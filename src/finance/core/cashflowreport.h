#pragma once

#include <QString>

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

class CashFlow;

// The printouts of the cash-flow window, all on A4 portrait: the summary ("Imprimir"), the
// entries and the exits lists, and the drill-down list of the sales or of the service orders.
// The rows are a copy taken when the report is made (a drill-down report opens its drill-down);
// the period is printed as typed.
class CashFlowReport {
public:
    enum class Kind { Summary, Entries, Exits, Sales, Orders };

    CashFlowReport(Kind kind, CashFlow& flow, const QString& from, const QString& to);
    CashFlowReport(const CashFlowReport&) = delete;
    CashFlowReport& operator=(const CashFlowReport&) = delete;

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& rows() const { return m_rows; }

private:
    void summary(CashFlow& flow, const QString& from, const QString& to);
    void list(bool entries, CashFlow& flow, const QString& from, const QString& to);
    void drillDown(bool sales, CashFlow& flow, const QString& from, const QString& to);

    RecordList m_rows;
    ReportDefinition m_definition;
};
