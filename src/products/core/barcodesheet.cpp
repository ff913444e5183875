/*
 * Fills an in-memory list with one record per label position and lays it out as a column report.
 * The report is given the address of that list, so both live together in one object.
 */
#include "products/core/barcodesheet.h"

namespace {

const QString CodeField = QStringLiteral("Codigo");
// Side margins small enough for six symbols at a module width near the nominal 0.33 mm.
constexpr double SideMargin = 5;
constexpr double TopMargin = 10;
// Twelve rows take 276 mm, within the 277 mm between the margins.
constexpr double RowHeight = 23;

} // namespace

BarcodeSheet::BarcodeSheet(const QString& code)
    : m_copies({CodeField}) {
    // Position 59 gets a blank record instead of being skipped, so the twelve copies after it keep
    // their places.
    for (int position = 0; position < Columns * Rows; ++position)
        m_copies.append({position == EmptyPosition ? QString() : code});

    m_report.setTitle(title());
    m_report.setPage(PageSetup::a4()
                         .withMargins(SideMargin, TopMargin, SideMargin, TopMargin)
                         .withColumns(Columns));
    m_report.setSource(&m_copies);
    m_report.detail(RowHeight).barcodeField(CodeField,
                                            {0, 1.5, m_report.page().columnWidth(), RowHeight - 3});
}

QString BarcodeSheet::title() {
    return QStringLiteral("Codigo de Barra EAN13");
}
