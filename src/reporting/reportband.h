#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <deque>

#include "reporting/reportexpression.h"
#include "reporting/reportitem.h"

class ReportDefinition;
class ReportSum;
class SubDetailBand;

// A horizontal strip of a layout with its items. Detail and sub-detail bands print once per row
// and flow through the page's columns; the others span the printable width.
class ReportBand {
public:
    enum class Kind {
        PageHeader,   // top of every page
        Title,        // first page, below the page header
        ColumnHeader, // top of every column of every page, below the title
        Detail,       // once per row of the report's source
        SubDetail,    // once per row of its own source, for each detail row
        SubDetailHeader,
        SubDetailFooter,
        Summary,    // after the last row
        PageFooter, // bottom of every page
        PageItems,  // not a band: items at their position on the paper, on every page
    };

    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;
    virtual ~ReportBand() = default;

    Kind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    const std::deque<ReportItem>& items() const { return m_items; }
    // The sub-detail a band belongs to: itself, or the one whose header or footer it is.
    const SubDetailBand* subDetail() const { return m_subDetail; }

    ReportItem& text(const QString& text, const QRectF& rect);
    ReportItem& field(const QString& field, const QRectF& rect);
    ReportItem& memo(const QString& text, const QRectF& rect);
    ReportItem& memoField(const QString& field, const QRectF& rect);
    ReportItem& expression(ReportExpression value, const QRectF& rect);
    // The sum of a field over the detail rows, or over the sub-detail this band belongs to.
    ReportItem& sum(const QString& field, const QRectF& rect);
    ReportItem& sum(const ReportSum& sum, const QRectF& rect);
    ReportItem& system(SystemData what, const QRectF& rect);
    ReportItem& line(const QPointF& from, const QPointF& to);
    ReportItem& rectangle(const QRectF& rect);
    // The picture is loaded when the report runs; a file that cannot be loaded stops the run.
    // An empty path draws nothing.
    ReportItem& picture(const QString& path, const QRectF& rect);
    // An EAN-13 symbol with its digits under the bars: 12 digits (the check digit is added) or
    // 13 with a valid check digit. The symbol's height is the item's; its width follows the
    // module width (0.33 mm, or what the item's width gives, within 80 % to 200 %).
    ReportItem& barcode(const QString& digits, const QRectF& rect);
    ReportItem& barcodeField(const QString& field, const QRectF& rect);
    // A QR symbol carrying the text: the largest square the item holds, quiet zone included,
    // centred in it. An empty text draws nothing.
    ReportItem& qrCode(const QString& text, const QRectF& rect);
    // The same, carrying the field's text on each row (an empty field draws nothing).
    ReportItem& qrCodeField(const QString& field, const QRectF& rect);

protected:
    ReportBand(Kind kind, double height, ReportDefinition& report, const SubDetailBand* owner);

private:
    friend class ReportDefinition;
    friend class SubDetailBand;
    ReportItem& add(ReportItem item);

    Kind m_kind;
    double m_height;
    ReportDefinition& m_report;
    const SubDetailBand* m_subDetail;
    std::deque<ReportItem> m_items;
};
