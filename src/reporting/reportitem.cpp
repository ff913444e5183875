/*
 * Holds the description of one drawn item, which layout code fills through chained setters and
 * reads back through the getters. The setters only store values; nothing is measured or drawn
 * here. Font settings are kept as separate overrides, and font() combines them with the report's
 * default at the time it is asked.
 */
#include "reporting/reportitem.h"

// Only a text can start as auto-sized: a line or picture of width 0 does not. The rectangle is
// stored as given, and setAutoSize() can still change the choice.
ReportItem::ReportItem(Shape shape, Content content, const QRectF& rect)
    : m_shape(shape)
    , m_content(content)
    , m_rect(rect)
    , m_autoSize(shape == Shape::Text && rect.width() <= 0) {}

ReportItem& ReportItem::setText(const QString& text) {
    m_text = text;
    return *this;
}

// Overrides weight and slant too, even when they are false, so a later change of the report's
// default no longer reaches them.
ReportItem& ReportItem::setFont(const ReportFont& font) {
    m_fontFamily = font.family;
    m_fontSize = font.size;
    m_bold = font.bold;
    m_italic = font.italic;
    return *this;
}

ReportItem& ReportItem::setFontFamily(const QString& family) {
    m_fontFamily = family;
    return *this;
}

ReportItem& ReportItem::setFontSize(double points) {
    m_fontSize = points;
    return *this;
}

ReportItem& ReportItem::setBold(bool bold) {
    m_bold = bold;
    return *this;
}

ReportItem& ReportItem::setItalic(bool italic) {
    m_italic = italic;
    return *this;
}

// Fills in whichever axis the caller left out, so Qt::AlignRight alone is stored as right and top,
// and Qt::AlignVCenter alone as left and centred vertically.
ReportItem& ReportItem::setAlignment(Qt::Alignment alignment) {
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignTop;
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    m_alignment = alignment;
    return *this;
}

ReportItem& ReportItem::setMask(const QString& mask) {
    m_mask = mask;
    return *this;
}

ReportItem& ReportItem::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    return *this;
}

ReportItem& ReportItem::setWordWrap(bool wrap) {
    m_wordWrap = wrap;
    return *this;
}

ReportItem& ReportItem::setFixedHeight(bool fixed) {
    m_fixedHeight = fixed;
    return *this;
}

ReportItem& ReportItem::setCaption(const QString& caption) {
    m_caption = caption;
    return *this;
}

// Keeps the address only, so the source must outlive the item's use; the same holds for setSum().
ReportItem& ReportItem::setSource(const RecordSource& source) {
    m_source = &source;
    return *this;
}

ReportItem& ReportItem::setPenWidth(double mm) {
    m_penWidth = mm;
    return *this;
}

ReportItem& ReportItem::setKeepAspect(bool keep) {
    m_keepAspect = keep;
    return *this;
}

ReportItem& ReportItem::setVisible(bool visible) {
    m_visible = visible;
    return *this;
}

ReportItem& ReportItem::setBarcodeFallback(bool fallback) {
    m_barcodeFallback = fallback;
    return *this;
}

ReportItem& ReportItem::setExpression(ReportExpression expression) {
    m_expression = std::move(expression);
    return *this;
}

ReportItem& ReportItem::setSum(const ReportSum& sum) {
    m_sum = &sum;
    return *this;
}

ReportItem& ReportItem::setSystemData(SystemData what) {
    m_system = what;
    return *this;
}

// An empty family or a size of 0 or less means inherit. Weight and slant are optionals because
// false is a real choice: setBold(false) over a bold default gives regular text, while leaving it
// unset gives bold.
ReportFont ReportItem::font(const ReportFont& base) const {
    ReportFont font = base;
    if (!m_fontFamily.isEmpty())
        font.family = m_fontFamily;
    if (m_fontSize > 0)
        font.size = m_fontSize;
    if (m_bold)
        font.bold = *m_bold;
    if (m_italic)
        font.italic = *m_italic;
    return font;
}
