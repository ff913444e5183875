/*
 * Builds the printed list of the status search. The constructor copies the orders in view into a
 * record list, then lays out a title band, one detail line per order and a summary on A4 portrait.
 * One column table drives both the copied fields and the placing of headings and values, so a new
 * column is added there and the widths adjusted to fit.
 */
#include "service_orders/core/statussearchreport.h"

#include "data/cursor.h"
#include "reporting/pagesetup.h"

namespace {

// Positions and widths are in millimetres from the left edge of the printable area. Each x is the
// previous x plus its width: 131 + 22 = 153, and the last column ends at 171 + 19 = 190.
struct Column {
    const char16_t* field;
    const char16_t* caption;
    double x;
    double width;
    bool right;
};

// Across the printable width of A4 portrait (190 mm).
constexpr Column Columns[] = {
    {u"Data", u"Data Entrada", 0, 18, false},          {u"Codigo", u"Nº O.S", 18, 13, false},
    {u"NomeCliente", u"Cliente", 31, 42, false},       {u"Andamento", u"Andamento", 73, 28, false},
    {u"Equopamento", u"Equipamento", 101, 30, false},  {u"Tecnico", u"Técnico", 131, 22, false},
    {u"DataEntrega", u"Pre. Entrega", 153, 18, false}, {u"VrTotal", u"Total", 171, 19, true},
};

// The record list takes its fields in this order, which is also the printing order.
QStringList fields() {
    QStringList list;
    for (const Column& column : Columns)
        list << QString::fromUtf16(column.field);
    return list;
}

} // namespace

const QString StatusSearchReport::Title = QStringLiteral("Relatório de Serviços");

StatusSearchReport::StatusSearchReport(const Cursor& orders, const QString& fromText,
                                       const QString& toText)
    : m_rows(fields()) {
    // Order 12 prints as 000012.
    m_rows.setFormat(QStringLiteral("Codigo"), QStringLiteral("000000"));
    m_rows.setFormat(QStringLiteral("VrTotal"), QStringLiteral("R$ #,##0.00"));
    // A cursor that is not open gives a report without rows instead of being read.
    const int count = orders.isOpen() ? orders.recordCount() : 0;
    for (int row = 1; row <= count; ++row) {
        QVariantList values;
        // Values are collected in the record list's own field order, because append() receives
        // them without names.
        for (const QString& field : m_rows.fields())
            values << orders.valueAt(row, field);
        m_rows.append(values);
    }

    m_definition.setTitle(Title);
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));
    // The definition is given the address of a member, so it must not be used after this object is
    // gone.
    m_definition.setSource(&m_rows);
    ReportFont font;
    font.size = 8;
    m_definition.setFont(font);

    auto& title = m_definition.titleBand(26);
    title.text(Title, {0, 0, 190, 8})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    title.system(SystemData::DateTime, {0, 9, 50, 5});
    title.text(QStringLiteral("De:"), {120, 9, 8, 5}).setBold();
    // The period is printed as the text passed in; it is not parsed here and does not select rows.
    title.text(fromText, {128, 9, 22, 5});
    title.text(QStringLiteral("a:"), {152, 9, 5, 5}).setBold();
    title.text(toText, {157, 9, 22, 5});
    title.line({0, 18}, {190, 18});
    auto& line = m_definition.detail(5);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    for (const Column& column : Columns) {
        const QString caption = QString::fromUtf16(column.caption);
        // One millimetre is kept free between neighbours: the customer text runs from 31 to 72 and
        // the next column starts at 73.
        const QRectF rect{column.x, 0, column.width - 1, 5};
        // The same rectangle moved down 19 mm puts the heading between the rules at 18 and 25,
        // directly above its values.
        auto& heading = title.text(caption, rect.translated(0, 19)).setBold();
        auto& value = line.field(QString::fromUtf16(column.field), rect).setCaption(caption);
        // Heading and value are aligned together so that the amounts stay under their caption.
        if (column.right) {
            heading.setAlignment(right);
            value.setAlignment(right);
        }
    }
    title.line({0, 25}, {190, 25});

    auto& summary = m_definition.summary(8);
    summary.line({0, 1}, {190, 1});
    summary.text(QStringLiteral("Total de Registro(s):"), {0, 2, 32, 5}).setBold();
    summary.system(SystemData::RowCount, {32, 2, 20, 5});
    summary.text(QStringLiteral("Total Geral:"), {120, 2, 22, 5}).setBold();
    summary.text(QStringLiteral("R$"), {142, 2, 8, 5});
    // The mask has no currency sign because "R$" is printed as a separate text to its left.
    summary.sum(QStringLiteral("VrTotal"), {150, 2, 40, 5})
        .setMask(QStringLiteral("####0.00"))
        .setAlignment(right);
}
