#pragma once

#include "receipts/core/documentfields.h"
#include "reporting/reportdefinition.h"

#include <memory>

// The promissory note on A4: one note in a frame at the top of the page.
class NoteReport {
public:
    static std::unique_ptr<NoteReport> make(const DocumentFields& note);

    const ReportDefinition& definition() const { return m_definition; }

private:
    explicit NoteReport(const DocumentFields& note);

    DocumentFields m_note;
    ReportDefinition m_definition;
};
