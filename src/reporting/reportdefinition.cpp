/*
 * Builds up a report layout on demand. The named band methods go through one private lookup that
 * keeps a single band per kind, while sub-details and sums are appended in call order. References
 * handed out stay valid as the layout grows, so a caller can hold a band or a sum while adding
 * others.
 */
#include "reporting/reportdefinition.h"

ReportDefinition::ReportDefinition() = default;
ReportDefinition::~ReportDefinition() = default;

ReportBand& ReportDefinition::band(ReportBand::Kind kind, double height) {
    // The kind's enum value is the index, so it must stay below the array's size of 10.
    auto& slot = m_bands[static_cast<size_t>(kind)];
    if (!slot)
        slot.reset(new ReportBand(kind, height, *this, nullptr));
    slot->setHeight(height);
    return *slot;
}

const ReportBand* ReportDefinition::band(ReportBand::Kind kind) const {
    return m_bands[static_cast<size_t>(kind)].get();
}

ReportBand& ReportDefinition::pageHeader(double height) {
    return band(ReportBand::Kind::PageHeader, height);
}

ReportBand& ReportDefinition::titleBand(double height) {
    return band(ReportBand::Kind::Title, height);
}

ReportBand& ReportDefinition::columnHeader(double height) {
    return band(ReportBand::Kind::ColumnHeader, height);
}

ReportBand& ReportDefinition::detail(double height) {
    return band(ReportBand::Kind::Detail, height);
}

ReportBand& ReportDefinition::summary(double height) {
    return band(ReportBand::Kind::Summary, height);
}

ReportBand& ReportDefinition::pageFooter(double height) {
    return band(ReportBand::Kind::PageFooter, height);
}

ReportBand& ReportDefinition::pageItems() {
    return band(ReportBand::Kind::PageItems, 0);
}

SubDetailBand& ReportDefinition::subDetail(RecordSource& source, std::function<void()> position,
                                           double height) {
    // The vector holds pointers, so when it grows the bands themselves stay where they are.
    m_subDetails.emplace_back(new SubDetailBand(*this, source, std::move(position), height));
    return *m_subDetails.back();
}

const ReportSum& ReportDefinition::sum(const QString& field, const SubDetailBand* over) {
    // The count before the append is passed on, so the first sum gets 0 and the second 1.
    // Appending to a deque leaves references to earlier elements intact.
    return m_sums.emplace_back(static_cast<int>(m_sums.size()), over, field, ReportExpression());
}

const ReportSum& ReportDefinition::sum(ReportExpression value, const SubDetailBand* over) {
    return m_sums.emplace_back(static_cast<int>(m_sums.size()), over, QString(), std::move(value));
}
