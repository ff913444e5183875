#pragma once

#include <functional>
#include <memory>

#include "reporting/reportband.h"

class RecordSource;

// A band printed once per row of its own source for each detail row, after that row. Before
// the rows the caller's function positions the source for the current detail row (sets a
// range, runs a query). Its optional header and footer print around the rows, also when there
// are none.
class SubDetailBand final : public ReportBand {
public:
    RecordSource& source() const { return m_source; }
    const std::function<void()>& position() const { return m_position; }

    ReportBand& header(double height);
    ReportBand& footer(double height);
    const ReportBand* headerBand() const { return m_header.get(); }
    const ReportBand* footerBand() const { return m_footer.get(); }

private:
    friend class ReportDefinition;
    SubDetailBand(ReportDefinition& report, RecordSource& source, std::function<void()> position,
                  double height);

    ReportDefinition& m_report;
    RecordSource& m_source;
    std::function<void()> m_position;
    std::unique_ptr<ReportBand> m_header;
    std::unique_ptr<ReportBand> m_footer;
};
