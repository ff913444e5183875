#pragma once

#include <QLineF>
#include <QRectF>
#include <QString>

#include <optional>

#include "reporting/reportexpression.h"
#include "reporting/reportfont.h"

class RecordSource;
class ReportSum;

// System data an item can show.
enum class SystemData { Date, Time, DateTime, PageNumber, PageCount, RowNumber, RowCount };

// One thing drawn by a band: a text (literal, field, expression, sum or system data, optionally
// wrapped), a line, a rectangle, a picture, an EAN-13 barcode or a QR symbol. Positions are in mm
// from the band's top-left corner (from the paper's corner for the page items). The setters return
// the item so that a layout reads as one line per item.
class ReportItem {
public:
    enum class Shape { Text, Line, Rectangle, Picture, Barcode, QrCode };
    enum class Content { Literal, Field, Expression, Sum, System };

    ReportItem(Shape shape, Content content, const QRectF& rect);

    // The literal text, the field name, the picture's file, the barcode's digits or what the QR
    // symbol carries; texts may be changed until the run.
    ReportItem& setText(const QString& text);
    ReportItem& setFont(const ReportFont& font);
    ReportItem& setFontFamily(const QString& family);
    ReportItem& setFontSize(double points);
    ReportItem& setBold(bool bold = true);
    ReportItem& setItalic(bool italic = true);
    // Left (default), right or centre; vertical alignment within the item's height.
    ReportItem& setAlignment(Qt::Alignment alignment);
    // Display mask of numeric values ("#,##0.00"); a field without one uses its source's format.
    ReportItem& setMask(const QString& mask);
    // An auto-sized text is as wide as its text and keeps the edge its alignment names; a text
    // with a fixed width is cut at that width. An item created with width 0 is auto-sized.
    ReportItem& setAutoSize(bool autoSize = true);
    // A wrapped text (memo) breaks at word boundaries and makes its band grow; a band that grows
    // past the page bottom goes on over the next pages, the memo split between its lines.
    ReportItem& setWordWrap(bool wrap = true);
    // A memo held to its box (a label's two lines, a printed form's note box): the lines that do
    // not fit its height are cut (the first line always shows), and its band does not grow.
    ReportItem& setFixedHeight(bool fixed = true);
    // The column caption in a spreadsheet export of the detail lines.
    ReportItem& setCaption(const QString& caption);
    // A field read from this source instead of the band's own.
    ReportItem& setSource(const RecordSource& source);
    ReportItem& setPenWidth(double mm);
    ReportItem& setKeepAspect(bool keep);
    ReportItem& setVisible(bool visible);
    // A barcode whose text is not an EAN-13 number is drawn as Code 128 instead of as plain text.
    ReportItem& setBarcodeFallback(bool fallback = true);

    Shape shape() const { return m_shape; }
    Content content() const { return m_content; }
    const QRectF& rect() const { return m_rect; }
    QLineF line() const { return QLineF(m_rect.topLeft(), m_rect.bottomRight()); }
    const QString& text() const { return m_text; }
    const ReportExpression& expression() const { return m_expression; }
    const ReportSum* sum() const { return m_sum; }
    SystemData systemData() const { return m_system; }
    // The item's font over the report's default font.
    ReportFont font(const ReportFont& base) const;
    Qt::Alignment alignment() const { return m_alignment; }
    const QString& mask() const { return m_mask; }
    bool autoSize() const { return m_autoSize; }
    bool wordWrap() const { return m_wordWrap; }
    bool fixedHeight() const { return m_fixedHeight; }
    const QString& caption() const { return m_caption; }
    const RecordSource* source() const { return m_source; }
    double penWidth() const { return m_penWidth; }
    bool keepAspect() const { return m_keepAspect; }
    bool isVisible() const { return m_visible; }
    bool barcodeFallback() const { return m_barcodeFallback; }

    // Used by the band when it creates computed items.
    ReportItem& setExpression(ReportExpression expression);
    ReportItem& setSum(const ReportSum& sum);
    ReportItem& setSystemData(SystemData what);

private:
    Shape m_shape;
    Content m_content;
    QRectF m_rect;
    QString m_text;
    ReportExpression m_expression;
    const ReportSum* m_sum = nullptr;
    SystemData m_system = SystemData::Date;
    QString m_fontFamily;
    double m_fontSize = 0;
    std::optional<bool> m_bold;
    std::optional<bool> m_italic;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    QString m_mask;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    bool m_fixedHeight = false;
    QString m_caption;
    const RecordSource* m_source = nullptr;
    double m_penWidth = 0.2;
    bool m_keepAspect = true;
    bool m_visible = true;
    bool m_barcodeFallback = false;
};
