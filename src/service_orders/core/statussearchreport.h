#pragma once

#include <QString>

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"

class Cursor;

// "Relatório de Serviços" of the status search: one line per order in the view, a copy taken
// when it is made, under the period dates as they were typed.
class StatusSearchReport {
public:
    static const QString Title;

    StatusSearchReport(const Cursor& orders, const QString& fromText, const QString& toText);
    StatusSearchReport(const StatusSearchReport&) = delete;
    StatusSearchReport& operator=(const StatusSearchReport&) = delete;

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& rows() const { return m_rows; }

private:
    RecordList m_rows;
    ReportDefinition m_definition;
};
