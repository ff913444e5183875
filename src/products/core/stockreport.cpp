/*
 * Builds a printable A4 list of the products, with a total on each row and grand totals at the
 * end. The two factories differ only in the filter they prepare; both pass through the private
 * constructor, which orders, filters and opens the cursor, binds it to the definition and then
 * lays out the bands. One column table drives both the headings and the detail row, so they stay
 * aligned. Nothing is rendered here: callers take the finished definition.
 */
#include "products/core/stockreport.h"

#include "data/filter.h"
#include "reporting/pagesetup.h"
#include "reporting/reportcontext.h"

namespace {

const QString Estoque = QStringLiteral("Estoque");
const QString Valor = QStringLiteral("Valor");

// Positions are in millimetres. A null field marks the column computed by lineTotal, and numeric
// ones are right-aligned. The last column must end by 190: here 174 + 16 = 190.
struct Column {
    const char16_t* field;
    const char16_t* caption;
    double x;
    double width;
    bool numeric;
};

// Across the printable width of A4 portrait (190 mm); the total is an expression.
constexpr Column Columns[] = {
    {u"Codigo", u"Codigo", 0, 28, false},   {u"Descricao", u"Descrição", 29, 62, false},
    {u"Estoque", u"Estoque", 92, 16, true}, {u"Categoria", u"Categoria", 110, 25, false},
    {u"Marca", u"Marca", 136, 22, false},   {u"Valor", u"Valor Un.", 159, 14, true},
    {nullptr, u"Total R$", 174, 16, true},
};

// Serves both the row's total and the grand total, so one formula feeds both: 4 units at 2.50 give
// 10.00.
QVariant lineTotal(const ReportContext& row) {
    return row.number(Valor) * row.number(Estoque);
}

} // namespace

const QString StockReport::Title = QStringLiteral("Relatório Estoque");
const QString StockReport::RefreshNotice =
    QStringLiteral("Estoque Será Atualizado Aguarde todo processo! Clique ok para continuar!");
const QString StockReport::RefreshDone = QStringLiteral("Estoque Atualizado com Sucesso!");

// The definition keeps a pointer to this object's own cursor, so the report must stay at one
// address while the definition is in use; the factories therefore create it on the heap.
StockReport::StockReport(Database& db, Order order, const Filter& filter)
    : m_products(db) {
    m_products.setIndexName(order == Order::ByCode ? QStringLiteral("ByCodigo")
                                                   : QStringLiteral("ByDescricao"));
    m_products.setFilter(filter);
    m_products.open(QStringLiteral("tbProdutos"));
    m_definition.setSource(&m_products);
    layOut();
}

std::unique_ptr<StockReport> StockReport::ofKind(Database& db, Kind kind, Order order) {
    Filter filter;
    // For All the filter stays as constructed, with no condition on MonitorarEstq.
    if (kind != Kind::All)
        filter.matches(QStringLiteral("MonitorarEstq"),
                       kind == Kind::Services ? QStringLiteral("N*") : QStringLiteral("S*"));
    return std::unique_ptr<StockReport>(new StockReport(db, order, filter));
}

std::unique_ptr<StockReport> StockReport::withPrefix(Database& db, Field field, const QString& text,
                                                     Order order) {
    Filter filter;
    filter.startsWith(
        field == Field::Category ? QStringLiteral("Categoria") : QStringLiteral("Marca"), text);
    return std::unique_ptr<StockReport>(new StockReport(db, order, filter));
}

void StockReport::layOut() {
    m_definition.setTitle(Title);
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));

    auto& title = m_definition.titleBand(24);
    title.text(Title, {0, 0, 190, 8})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    title.system(SystemData::Date, {0, 10, 0, 5}).setFontSize(8);
    title.system(SystemData::Time, {22, 10, 0, 5}).setFontSize(8);
    auto& line = m_definition.detail(5);
    for (const Column& column : Columns) {
        const QString caption = QString::fromUtf16(column.caption);
        const QRectF rect{column.x, 0, column.width, 5};
        const Qt::Alignment align = column.numeric ? Qt::AlignRight : Qt::AlignLeft;
        // Same x and width as the detail cell, moved down 17 mm: the heading ends at 22, just
        // above the rule at 23 in the 24 mm band.
        title.text(caption, rect.translated(0, 17))
            .setAlignment(align | Qt::AlignTop)
            .setFontSize(8)
            .setBold();
        ReportItem& item =
            column.field ? line.field(QString::fromUtf16(column.field), rect)
                         : line.expression(lineTotal, rect).setMask(QStringLiteral("#####0.00"));
        item.setAlignment(align | Qt::AlignTop).setFontSize(8).setCaption(caption);
    }
    title.line({0, 23}, {190, 23});

    auto& summary = m_definition.summary(20);
    summary.line({0, 1}, {190, 1});
    summary.text(QStringLiteral("Total Geral:"), {110, 3, 40, 5}).setBold();
    // Sums the computed line totals, whereas the quantity total below sums a stored field by name.
    // The box ends at 150 + 40 = 190, flush with the last column.
    summary.sum(m_definition.sum(lineTotal), {150, 3, 40, 5})
        .setMask(QStringLiteral("R$ #####0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    summary.text(QStringLiteral("Total Registro Encontrados:"), {0, 3, 50, 5}).setBold();
    summary.system(SystemData::RowCount, {50, 3, 20, 5});
    summary.text(QStringLiteral("Qtd Geral Estoque:"), {0, 10, 50, 5}).setBold();
    summary.sum(Estoque, {50, 10, 30, 5}).setMask(QStringLiteral("0.00"));

    auto& footer = m_definition.pageFooter(7);
    footer.text(QStringLiteral("Pagina"), {160, 1, 15, 5})
        .setAlignment(Qt::AlignRight | Qt::AlignTop)
        .setFontSize(8);
    footer.system(SystemData::PageNumber, {176, 1, 14, 5}).setFontSize(8);
}
