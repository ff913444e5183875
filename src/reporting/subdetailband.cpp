/*
 * Builds a sub-detail band and creates its header and footer on first request; a later request
 * only changes the height and returns the same band, so references handed out before stay valid.
 */
#include "reporting/subdetailband.h"

SubDetailBand::SubDetailBand(ReportDefinition& report, RecordSource& source,
                             std::function<void()> position, double height)
    : ReportBand(Kind::SubDetail, height, report, this)
    , m_report(report)
    , m_source(source)
    , m_position(std::move(position)) {}

ReportBand& SubDetailBand::header(double height) {
    if (!m_header)
        m_header.reset(new ReportBand(Kind::SubDetailHeader, height, m_report, this));
    m_header->setHeight(height);
    return *m_header;
}

ReportBand& SubDetailBand::footer(double height) {
    if (!m_footer)
        m_footer.reset(new ReportBand(Kind::SubDetailFooter, height, m_report, this));
    m_footer->setHeight(height);
    return *m_footer;
}
