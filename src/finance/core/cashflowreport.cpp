/*
 * Turns a CashFlow into a printable report definition. The constructor chooses the record fields
 * from the kind, sets page and font, then hands over to summary(), list() or drillDown(). The last
 * two copy cursor rows into m_rows, which the definition reads as its source, while the summary is
 * made of fixed texts alone. Totals are taken or added up in cents and formatted last. Positions
 * are in millimetres, given as x, y, width and height.
 */
#include "finance/core/cashflowreport.h"

#include "common/numberformat.h"
#include "data/cursor.h"
#include "finance/core/accountrules.h"
#include "finance/core/cashflow.h"
#include "finance/core/cents.h"
#include "reporting/pagesetup.h"

using namespace AccountRules;

namespace {

constexpr double Width = 190; // A4 portrait between the margins
const Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;

struct Column {
    QString field;
    QString caption;
    double x;
    double width;
    QString mask;
};

// The columns adjoin: each x is the previous x plus its width, and the last ends at 164 + 26 =
// 190, the whole Width. Widening one means moving those after it. An empty mask means that no
// format is set for the field.
QList<Column> drillDownColumns(bool sales) {
    const QString money = QStringLiteral("R$ ###,##0.00");
    if (sales)
        return {
            {QStringLiteral("DtVenda"), QStringLiteral("Data Venda"), 0, 19, {}},
            {QStringLiteral("HrVenda"), QStringLiteral("Hr Venda"), 19, 16, {}},
            {QStringLiteral("CodVenda"), QStringLiteral("Nº Venda"), 35, 15, QStringLiteral("000")},
            {QStringLiteral("CodVendedor"), QStringLiteral("Vendedor"), 50, 15,
             QStringLiteral("000")},
            {QStringLiteral("NomeCliente"), QStringLiteral("Cliente"), 65, 50, {}},
            {QStringLiteral("ForPagamento"), QStringLiteral("F. de Pagamento"), 115, 27, {}},
            {QStringLiteral("VLDesconto"), QStringLiteral("Desconto"), 142, 22, money},
            {QStringLiteral("VrVenda"), QStringLiteral("Valor Total"), 164, 26, money},
        };
    // Without the seller column of the sales, the customer starts at 50 and is 65 wide; from 115
    // on both layouts share their positions.
    return {
        {QStringLiteral("DtOs"), QStringLiteral("Data"), 0, 19, {}},
        {QStringLiteral("HrOs"), QStringLiteral("Hr O.S"), 19, 16, {}},
        {QStringLiteral("Codigo"), QStringLiteral("Nº O.S"), 35, 15, QStringLiteral("000")},
        {QStringLiteral("NomeCliente"), QStringLiteral("Cliente"), 50, 65, {}},
        {QStringLiteral("ForPagamento"), QStringLiteral("F. de Pagamento"), 115, 27, {}},
        {QStringLiteral("Desconto"), QStringLiteral("Desconto"), 142, 22, money},
        {QStringLiteral("VrTotal"), QStringLiteral("Valor Total"), 164, 26, money},
    };
}

// Record fields and printed columns come from the same list, so a column added to
// drillDownColumns() is both copied and printed.
QStringList fieldsOf(const QList<Column>& columns) {
    QStringList fields;
    for (const Column& column : columns)
        fields << column.field;
    return fields;
}

// Has to name each field that the detail band of the kind prints, because copy() fetches nothing
// else.
QStringList rowFields(CashFlowReport::Kind kind) {
    switch (kind) {
    case CashFlowReport::Kind::Entries:
    case CashFlowReport::Kind::Exits:
        return {PaymentDate, Reference, Amount};
    case CashFlowReport::Kind::Sales:
        return fieldsOf(drillDownColumns(true));
    case CashFlowReport::Kind::Orders:
        return fieldsOf(drillDownColumns(false));
    case CashFlowReport::Kind::Summary:
        break;
    }
    // The summary copies no rows, so its record list has this one field and stays empty.
    return {QStringLiteral("Nada")};
}

QString amount(qint64 cents) {
    return NumberFormat::format(Cents::toAmount(cents), QStringLiteral("R$ ###,###,##0.00"));
}

// Copies the rows of the cursor, from its last row to its first when newest first.
void copy(RecordList& rows, const Cursor& cursor, bool reversed) {
    // A closed cursor copies nothing, which leaves the report without detail lines.
    const int count = cursor.isOpen() ? cursor.recordCount() : 0;
    for (int i = 1; i <= count; ++i) {
        // With five rows reversed, i = 1 reads row 5 and i = 5 reads row 1.
        const int row = reversed ? count - i + 1 : i;
        // Values are gathered in the order of rows.fields(), so that each one lands in its own
        // field. Being copies, they stay as they are when the cursor is filtered again.
        QVariantList values;
        for (const QString& field : rows.fields())
            values << cursor.valueAt(row, field);
        rows.append(values);
    }
}

} // namespace

// m_rows receives its fields before the body runs, since copy() asks it which ones to read.
CashFlowReport::CashFlowReport(Kind kind, CashFlow& flow, const QString& from, const QString& to)
    : m_rows(rowFields(kind)) {
    m_definition.setPage(PageSetup::a4());
    ReportFont font;
    font.size = 9;
    m_definition.setFont(font);
    switch (kind) {
    case Kind::Summary:
        summary(flow, from, to);
        break;
    case Kind::Entries:
    case Kind::Exits:
        list(kind == Kind::Entries, flow, from, to);
        break;
    case Kind::Sales:
    case Kind::Orders:
        drillDown(kind == Kind::Sales, flow, from, to);
        break;
    }
}

void CashFlowReport::summary(CashFlow& flow, const QString& from, const QString& to) {
    m_definition.setTitle(QStringLiteral("FLUXO DE CAIXA"));
    // The whole summary stands in this band, so it needs neither source nor detail. Four lines
    // starting at 17 and 10 apart bring y to 57, and the totals take 59 to 65 of the 70. A fifth
    // line would push them to 75, and the band would have to grow.
    auto& title = m_definition.titleBand(70);
    title.text(QStringLiteral("Período:"), {0, 0, 20, 6}).setBold();
    title.text(QStringLiteral("FLUXO DE CAIXA"), {0, 0, Width, 8})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    title.text(QStringLiteral("De:"), {0, 7, 8, 5}).setBold();
    title.text(from, {8, 7, 24, 5});
    title.text(QStringLiteral("à:"), {34, 7, 6, 5}).setBold();
    title.text(to, {40, 7, 24, 5});
    title.line({0, 14}, {Width, 14});
    const QList<std::pair<QString, qint64>> lines{
        {QStringLiteral("Entradas Ordem de Serviços : "), flow.orders()},
        {QStringLiteral("Entradas Vendas Caixa: "), flow.sales()},
        {QStringLiteral("Entradas (Contas à Receber):"), flow.receivables()},
        {QStringLiteral("Saída Caixa (Contas à Pagar):"), flow.payables()},
    };
    double y = 17;
    for (const auto& [caption, cents] : lines) {
        title.text(caption, {0, y, 80, 6}).setFontSize(11);
        title.text(amount(cents), {100, y, 60, 6}).setAlignment(Right).setFontSize(11);
        title.line({0, y + 8}, {Width, y + 8});
        y += 10;
    }
    const QStringList totals{flow.entriesText(), flow.exitsText(), flow.balanceText()};
    // Width is a double, so the thirds are not truncated: the texts start at 0, 63.3 and 126.7.
    for (int i = 0; i < totals.size(); ++i)
        title.text(totals.at(i), {i * Width / 3, y + 2, Width / 3, 6}).setBold();
}

void CashFlowReport::list(bool entries, CashFlow& flow, const QString& from, const QString& to) {
    const QString caption = entries ? QStringLiteral("Entradas") : QStringLiteral("Saídas");
    m_rows.setFormat(Amount, QStringLiteral("###,##0.00"));
    // Keeps the cursor's own order, by payment date, and its present filter; the flow must
    // therefore be open and computed before the report is made.
    copy(m_rows, entries ? flow.entries() : flow.exits(), false);
    m_definition.setTitle(caption);
    // The definition is given the address of m_rows, so the rows must exist for as long as it is
    // used.
    m_definition.setSource(&m_rows);

    auto& title = m_definition.titleBand(28);
    title.text(caption, {0, 0, Width, 8})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    title.text(QStringLiteral("Período:"), {0, 10, 18, 5}).setBold();
    title.text(QStringLiteral("De:"), {20, 10, 8, 5}).setBold();
    title.text(from, {28, 10, 24, 5});
    title.text(QStringLiteral("à:"), {54, 10, 6, 5}).setBold();
    title.text(to, {60, 10, 24, 5});
    title.line({0, 18}, {Width, 18});
    // The headings stand over the detail cells below by sharing their x of 0, 27 and 150; a column
    // moved in one place must be moved in the other.
    title.text(QStringLiteral("Data"), {0, 20, 25, 5}).setBold();
    title.text(entries ? QStringLiteral("Entrada") : QStringLiteral("Saída"), {27, 20, 110, 5})
        .setBold();
    title.text(QStringLiteral("Valor"), {150, 20, 40, 5}).setBold().setAlignment(Right);
    title.line({0, 26}, {Width, 26});
    auto& line = m_definition.detail(5);
    line.field(PaymentDate, {0, 0, 25, 5}).setCaption(QStringLiteral("Data"));
    line.field(Reference, {27, 0, 110, 5})
        .setCaption(entries ? QStringLiteral("Entrada") : QStringLiteral("Saída"));
    line.field(Amount, {150, 0, 40, 5}).setAlignment(Right).setCaption(QStringLiteral("Valor"));

    // The totals are the ones the window computed in cents, the sums of the lines printed.
    auto& summary = m_definition.summary(8);
    summary.line({0, 1}, {Width, 1});
    if (entries) {
        summary.text(QStringLiteral("TOTAL"), {0, 2, 30, 5}).setBold();
        // Not entriesTotal(): orders and sales have no rows in this list, and adding them would
        // make the total differ from the lines above it.
        summary.text(Cents::money(flow.receivables()), {130, 2, 60, 5})
            .setAlignment(Right)
            .setBold();
    } else {
        summary.text(QStringLiteral("Total:  R$ ") + Cents::money(flow.payables()), {100, 2, 90, 5})
            .setAlignment(Right)
            .setBold();
    }
}

void CashFlowReport::drillDown(bool sales, CashFlow& flow, const QString& from, const QString& to) {
    const QList<Column> columns = drillDownColumns(sales);
    for (const Column& column : columns)
        if (!column.mask.isEmpty())
            m_rows.setFormat(column.field, column.mask);
    const CashFlow::Mode mode = sales ? CashFlow::Mode::Sales : CashFlow::Mode::Orders;
    // drillDown() returns the list of the current mode, so the mode has to be right first. The
    // switch stays in the flow after the report is built, and whoever else uses the flow sees it.
    if (flow.mode() != mode)
        flow.openDrillDown(mode);
    Cursor& list = flow.drillDown();
    // Reversed, so that sales, indexed by CodVenda, start with the highest number and orders,
    // indexed by DtOs, with the latest date.
    copy(m_rows, list, true);
    const QString caption =
        sales ? QStringLiteral("Detalhes Vendas") : QStringLiteral("Detalhes Ordem de Serviços");
    m_definition.setTitle(caption);
    m_definition.setSource(&m_rows);
    ReportFont font;
    // The seven or eight columns use a smaller size than the 9 set by the constructor.
    font.size = 8;
    m_definition.setFont(font);

    auto& title = m_definition.titleBand(26);
    title.text(caption, {0, 0, Width, 8})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    title.text(QStringLiteral("Período de: "), {0, 10, 20, 5}).setBold();
    title.text(from, {20, 10, 20, 5});
    title.text(QStringLiteral("a"), {41, 10, 4, 5}).setBold();
    title.text(to, {46, 10, 20, 5});
    title.line({0, 17}, {Width, 17});
    auto& line = m_definition.detail(5);
    // CashFlow keeps no total of discounts, so both sums are made here from the listed rows. Whole
    // cents add up exactly, where doubles could drift. A closed list leaves both at zero.
    qint64 discounts = 0;
    qint64 totals = 0;
    const QString discountField = sales ? QStringLiteral("VLDesconto") : QStringLiteral("Desconto");
    const QString totalField = sales ? QStringLiteral("VrVenda") : QStringLiteral("VrTotal");
    const int count = list.isOpen() ? list.recordCount() : 0;
    for (int row = 1; row <= count; ++row) {
        discounts += Cents::of(list.valueAt(row, discountField));
        totals += Cents::of(list.valueAt(row, totalField));
    }
    for (const Column& column : columns) {
        // One millimetre less than the column keeps neighbours apart: Desconto starts at 142 and
        // ends at 163, and the next column starts at 164.
        const QRectF rect{column.x, 0, column.width - 1, 5};
        // The heading is the detail cell moved down by 19 in the title band, so the two cannot get
        // out of line. It ends at 24, just above the rule at 25.
        auto& heading = title.text(column.caption, rect.translated(0, 19)).setBold();
        auto& value = line.field(column.field, rect).setCaption(column.caption);
        // Only money is aligned right, heading and value alike; the numbers masked 000 stay left
        // with the texts.
        if (!column.mask.isEmpty() && column.mask != QLatin1String("000")) {
            heading.setAlignment(Right);
            value.setAlignment(Right);
        }
    }
    title.line({0, 25}, {Width, 25});

    // Has no thousands separator, unlike the column mask: 1234.50 prints as R$ 1234,50 here and as
    // R$ 1.234,50 in a row.
    const QString mask = QStringLiteral("R$ #####0.00");
    auto& summary = m_definition.summary(20);
    summary.line({0, 1}, {Width, 1});
    summary.text(QStringLiteral("Total Registro Encontrados:"), {0, 3, 45, 5}).setBold();
    summary.system(SystemData::RowCount, {46, 3, 20, 5});
    summary.text(QStringLiteral("Total em Desconto:"), {100, 3, 40, 5}).setBold();
    summary.text(NumberFormat::format(Cents::toAmount(discounts), mask), {140, 3, 50, 5})
        .setAlignment(Right);
    summary.text(QStringLiteral("Total Geral:"), {100, 10, 40, 5}).setBold();
    summary.text(NumberFormat::format(Cents::toAmount(totals), mask), {140, 10, 50, 5})
        .setAlignment(Right)
        .setBold();
    // Page numbers are printed for the drill-downs only; the summary and the two payment lists set
    // no footer.
    auto& footer = m_definition.pageFooter(7);
    footer.text(QStringLiteral("Pagina"), {150, 1, 15, 5});
    footer.system(SystemData::PageNumber, {166, 1, 24, 5});
}
