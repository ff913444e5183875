/*
 * Builds the items of a band. Each method creates an item with a shape, which says how it is
 * drawn, and a content kind, which says where its value comes from, then stores it through add().
 * The reference handed back is to the stored item, so a caller can go on setting its properties.
 */
#include "reporting/reportband.h"

#include "reporting/reportdefinition.h"

// The report is held by reference and must outlive the band. A null owner means the band belongs
// to no sub-detail.
ReportBand::ReportBand(Kind kind, double height, ReportDefinition& report,
                       const SubDetailBand* owner)
    : m_kind(kind)
    , m_height(height)
    , m_report(report)
    , m_subDetail(owner) {}

// Adding to the end of a deque leaves references to its elements valid, so items returned earlier
// can still be changed after more are added.
ReportItem& ReportBand::add(ReportItem item) {
    m_items.push_back(std::move(item));
    return m_items.back();
}

ReportItem& ReportBand::text(const QString& text, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::Text, ReportItem::Content::Literal, rect))
        .setText(text);
}

ReportItem& ReportBand::field(const QString& field, const QRectF& rect) {
    // The field's name goes where a literal keeps its text; the content kind alone tells them
    // apart.
    return add(ReportItem(ReportItem::Shape::Text, ReportItem::Content::Field, rect))
        .setText(field);
}

ReportItem& ReportBand::memo(const QString& text, const QRectF& rect) {
    // The parameter hides the method of the same name, hence this->.
    return this->text(text, rect).setAutoSize(false).setWordWrap(true);
}

ReportItem& ReportBand::memoField(const QString& field, const QRectF& rect) {
    return this->field(field, rect).setAutoSize(false).setWordWrap(true);
}

ReportItem& ReportBand::expression(ReportExpression value, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::Text, ReportItem::Content::Expression, rect))
        .setExpression(std::move(value));
}

ReportItem& ReportBand::sum(const QString& field, const QRectF& rect) {
    // The owner decides which rows are summed: null means the report's detail rows.
    return sum(m_report.sum(field, m_subDetail), rect);
}

ReportItem& ReportBand::sum(const ReportSum& sum, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::Text, ReportItem::Content::Sum, rect)).setSum(sum);
}

ReportItem& ReportBand::system(SystemData what, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::Text, ReportItem::Content::System, rect))
        .setSystemData(what);
}

ReportItem& ReportBand::line(const QPointF& from, const QPointF& to) {
    // The rectangle carries the two end points and is not normalised. A line from (10, 5) to (4,
    // 5) has a width of -6, which preserves its direction.
    return add(ReportItem(ReportItem::Shape::Line, ReportItem::Content::Literal, QRectF(from, to)));
}

ReportItem& ReportBand::rectangle(const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::Rectangle, ReportItem::Content::Literal, rect));
}

ReportItem& ReportBand::picture(const QString& path, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::Picture, ReportItem::Content::Literal, rect))
        .setText(path);
}

ReportItem& ReportBand::barcode(const QString& digits, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::Barcode, ReportItem::Content::Literal, rect))
        .setText(digits);
}

ReportItem& ReportBand::barcodeField(const QString& field, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::Barcode, ReportItem::Content::Field, rect))
        .setText(field);
}

ReportItem& ReportBand::qrCode(const QString& text, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::QrCode, ReportItem::Content::Literal, rect))
        .setText(text);
}

ReportItem& ReportBand::qrCodeField(const QString& field, const QRectF& rect) {
    return add(ReportItem(ReportItem::Shape::QrCode, ReportItem::Content::Field, rect))
        .setText(field);
}
