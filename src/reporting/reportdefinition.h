#pragma once

#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "reporting/pagesetup.h"
#include "reporting/reportband.h"
#include "reporting/reportfont.h"
#include "reporting/reportsum.h"
#include "reporting/subdetailband.h"

class RecordSource;

// A banded layout: the paper, the run-time title, the source of the rows and the bands with
// their items. Sources are not owned and must outlive the run. The bands keep a reference to
// their definition, so a definition is neither copied nor moved.
//
//   ReportDefinition report;
//   report.setTitle(QStringLiteral("Lista Clientes"));
//   report.setPage(PageSetup::a4(QPageLayout::Landscape));
//   report.setSource(&customers);
//   report.titleBand(12).text(QStringLiteral("Lista Clientes"), {0, 0, 0, 8}).setFontSize(14);
//   auto& line = report.detail(5);
//   line.field(QStringLiteral("Codigo"), {0, 0, 15, 5}).setCaption(QStringLiteral("Codigo"));
//   line.field(QStringLiteral("Nome"), {17, 0, 80, 5}).setCaption(QStringLiteral("Nome"));
//   report.summary(6).system(SystemData::RowCount, {0, 1, 0, 5});
//   report.pageFooter(6).system(SystemData::PageNumber, {0, 1, 0, 5});
class ReportDefinition {
public:
    ReportDefinition();
    ~ReportDefinition();
    ReportDefinition(const ReportDefinition&) = delete;
    ReportDefinition& operator=(const ReportDefinition&) = delete;

    // Names the preview window and the print job.
    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }
    void setPage(const PageSetup& page) { m_page = page; }
    const PageSetup& page() const { return m_page; }
    PageSetup& page() { return m_page; }
    // The font of every item that sets none of its own.
    void setFont(const ReportFont& font) { m_font = font; }
    const ReportFont& font() const { return m_font; }
    // The rows of the detail band; without a source the detail band prints once.
    void setSource(RecordSource* source) { m_source = source; }
    RecordSource* source() const { return m_source; }

    // Each band is created on first use; a later call changes its height.
    ReportBand& pageHeader(double height);
    ReportBand& titleBand(double height);
    ReportBand& columnHeader(double height);
    ReportBand& detail(double height);
    ReportBand& summary(double height);
    ReportBand& pageFooter(double height);
    // Items outside any band: at their position on the paper, on every page, under the bands.
    ReportBand& pageItems();
    SubDetailBand& subDetail(RecordSource& source, std::function<void()> position, double height);

    // A running sum for items and expressions; over the detail rows unless a sub-detail is
    // given.
    const ReportSum& sum(const QString& field, const SubDetailBand* over = nullptr);
    const ReportSum& sum(ReportExpression value, const SubDetailBand* over = nullptr);

    // nullptr when the band was never created.
    const ReportBand* band(ReportBand::Kind kind) const;
    const std::vector<std::unique_ptr<SubDetailBand>>& subDetails() const { return m_subDetails; }
    const std::deque<ReportSum>& sums() const { return m_sums; }

private:
    ReportBand& band(ReportBand::Kind kind, double height);

    QString m_title;
    PageSetup m_page;
    ReportFont m_font;
    RecordSource* m_source = nullptr;
    std::array<std::unique_ptr<ReportBand>, 10> m_bands;
    std::vector<std::unique_ptr<SubDetailBand>> m_subDetails;
    std::deque<ReportSum> m_sums;
};
