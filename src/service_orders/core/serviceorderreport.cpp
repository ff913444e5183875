/*
 * Lays out a service order for printing: the order, two kinds of quote and the delivery receipt on
 * A4, and a slip for narrow paper. A caller asks refusal() first, as make() does not check the
 * data itself. make() constructs the report, which loads the item rows, and then fills
 * m_definition through layOutA4() or layOutNarrow(). On A4 a running height in millimetres stacks
 * the blocks of the title band. The bands read m_items through a pointer and the totals refer to
 * sums taken from the definition, so the report object has to outlive its rendering.
 */
#include "service_orders/core/serviceorderreport.h"

#include <QDir>

#include <algorithm>

#include "common/numberformat.h"
#include "pix/core/pixreportblock.h"
#include "reporting/pagesetup.h"
#include "reporting/reportcontext.h"
#include "service_orders/core/ordermoney.h"

namespace {

constexpr double Width = 190; // printable width of A4 portrait with 10 mm margins
// Height of one text line in millimetres. The customer block steps by 6, which leaves 1 mm between
// its rows.
constexpr double Line = 5;
// The PIX code stands below the totals box, in a column as wide as the box.
constexpr double PixLeft = 120;
// The totals box ends at 21, so the code starts 2 mm under it. Only the quote uses this value; the
// order puts its code level with the receipt date.
constexpr double PixTop = 23;
constexpr double PixSide = 30;
const QString PriceFormat = QStringLiteral("######0.00");
// The names serve both as the columns of m_items and as the fields the detail bands ask for. The
// constructor appends its values in this sequence and the layouts pick names by index, so a
// reordering has to be made in all of these places together.
const QString ItemFields[] = {QStringLiteral("Descricao"), QStringLiteral("Qtd"),
                              QStringLiteral("ValorUni"), QStringLiteral("SubTotal")};

// Captions are never cut: they are as wide as their text.
ReportItem& caption(ReportBand& band, const QString& text, const QRectF& rect) {
    return band.text(text, rect).setBold().setAutoSize();
}

// A caption and its value on one line; the value takes the rest of the given width.
void labelled(ReportBand& band, const QString& label, const QString& value, double x, double y,
              double labelWidth, double width) {
    // The value starts at x + labelWidth however wide the caption is drawn, so labelWidth has to
    // fit the text. The width covers both parts: a label of 14 in a width of 80 leaves 66 for the
    // value.
    caption(band, label, {x, y, labelWidth, Line});
    band.text(value, {x + labelWidth, y, width - labelWidth, Line});
}

// "Previsão de Entrega:" with the date and time.
void entryForecast(ReportBand& band, const ServiceOrderReportData::Row& order) {
    caption(band, QStringLiteral("Previsão de Entrega:"), {0, 2, 32, Line});
    band.text(order.text(QStringLiteral("DataEntrega")), {37, 2, 20, Line});
    caption(band, QStringLiteral("às"), {57, 2, 5, Line});
    band.text(order.text(QStringLiteral("HoraEntrega")), {62, 2, 20, Line});
}

} // namespace

const QString ServiceOrderReport::NoDataMessage = QStringLiteral("Nenhum dado para impresão! ");
const QString ServiceOrderReport::NarrowTitle =
    QStringLiteral("Impressão para Impressoras Não Fiscal!");

// An empty result means the layout may be printed. The A4 layouts need a customer code; the narrow
// slip goes through without one.
QString ServiceOrderReport::refusal(const ServiceOrderReportData& data, Layout layout) {
    if (layout == Layout::Narrow || data.hasCustomerCode())
        return {};
    return NoDataMessage;
}

QString ServiceOrderReport::heading(Layout layout, const QString& number) {
    switch (layout) {
    case Layout::Order:
        return QStringLiteral("ORDEM DE SERVIÇO Nº ") + number;
    case Layout::Quote:
    case Layout::QuoteWithoutValues:
        return QStringLiteral("ORÇAMENTO Nº ") + number;
    case Layout::DeliveryReceipt:
        return QStringLiteral("RECIBO DE ENTREGA O.S Nº ") + number;
    case Layout::Narrow:
        break;
    }
    // The narrow slip carries no heading of this kind. A new Layout value without its own case
    // would also end up here with an empty text.
    return {};
}

std::unique_ptr<ServiceOrderReport> ServiceOrderReport::make(const ServiceOrderReportData& data,
                                                             Layout layout,
                                                             const QString& programFolder) {
    std::unique_ptr<ServiceOrderReport> report(new ServiceOrderReport(data, layout));
    if (layout == Layout::Narrow) {
        report->layOutNarrow();
        return report;
    }
    // The stored path may be relative to the program folder; an absolute one is kept as it is. An
    // empty path must stay empty, because resolving it would name the folder itself, and
    // layOutA4() tests for emptiness when it chooses the document title.
    const QString stored = data.company.logoPath;
    report->layOutA4(stored.isEmpty() ? QString() : QDir(programFolder).absoluteFilePath(stored));
    return report;
}

// Loads the rows before any band exists, so every layout works on the same item table. The values
// in each appended row must follow the sequence of ItemFields.
ServiceOrderReport::ServiceOrderReport(const ServiceOrderReportData& data, Layout layout)
    : m_data(data)
    , m_layout(layout)
    , m_items(QStringList(std::begin(ItemFields), std::end(ItemFields))) {
    m_items.setFormat(QStringLiteral("ValorUni"), PriceFormat);
    m_items.setFormat(QStringLiteral("SubTotal"), PriceFormat);
    for (const ServiceOrderReportData::Item& item : m_data.items)
        m_items.append({item.description, item.quantity, item.unitPrice, item.subTotal()});
    ReportFont font;
    // Base size for the A4 layouts; layOutNarrow() replaces it with 7.
    font.size = 8.5;
    m_definition.setFont(font);
}

// Builds the bands from top to bottom: page header, title band with company and customer, item
// table, summary. The delivery receipt skips the item table, so it gets neither a detail band nor
// a data source.
void ServiceOrderReport::layOutA4(const QString& logoPath) {
    const QString number = m_data.order.text(QStringLiteral("Codigo"));
    const bool delivery = m_layout == Layout::DeliveryReceipt;
    switch (m_layout) {
    case Layout::Order:
        // The document title names the order number only when there is no logo: order 123 gives
        // "ORDEM 123" without one and "Ordem de Serviço" with one. The printed heading shows the
        // number in both cases.
        m_definition.setTitle(logoPath.isEmpty() ? QStringLiteral("ORDEM ") + number
                                                 : QStringLiteral("Ordem de Serviço"));
        break;
    case Layout::Quote:
    case Layout::QuoteWithoutValues:
        m_definition.setTitle(logoPath.isEmpty() ? QStringLiteral("ORCAMENTO ") + number
                                                 : QStringLiteral("Orçamento"));
        break;
    default:
        m_definition.setTitle(QStringLiteral("Recibo de Entrega"));
        break;
    }
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));

    auto& top = m_definition.pageHeader(7);
    if (delivery)
        labelled(top, QStringLiteral("Data Entrada:"), m_data.order.text(QStringLiteral("Data")), 0,
                 0, 25, 60);
    else
        top.system(SystemData::DateTime, {0, 0, 60, Line}).setFontSize(8);

    // The band starts with height 0 because its real height is known only after the customer block
    // and the item heading are placed; setHeight() below settles it.
    auto& title = m_definition.titleBand(0);
    if (delivery)
        labelled(title, QStringLiteral("Atendente:"),
                 m_data.order.text(QStringLiteral("Atendente")), 0, 0, 20, 120);
    else
        labelled(title, QStringLiteral("Data Entrada:"), m_data.order.text(QStringLiteral("Data")),
                 0, 0, 25, 60);
    companyBlock(title, 6, logoPath);
    title.text(heading(m_layout, number), {0, 44, Width, 8})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    // The company box covers 6 to 42 and the heading 44 to 52, so the customer block begins at 54.
    // For an order it returns 123: the services text stands there, the column heading at 130, and
    // the band ends at 137, 1 mm below that heading. A quote without values has no technician line
    // and comes out 6 mm shorter.
    double y = customerBlock(title, 54);
    if (!delivery) {
        const QString services = m_data.storedLabels.value(QStringLiteral("Previsao"));
        title.text(services, {0, y, Width, 6})
            .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
            .setFontSize(11)
            .setBold();
        itemColumns(title, y + 7);
        y += 14;
    }
    title.setHeight(y);

    switch (m_layout) {
    case Layout::Order:
        orderSummary();
        break;
    case Layout::Quote:
    case Layout::QuoteWithoutValues:
        quoteSummary();
        break;
    default:
        deliverySummary();
        break;
    }
}

// Draws the framed company box, 36 mm high from `top`; the positions inside are offsets from
// `top`, so the box can be moved as a whole. The logo occupies 2 to 42 across, and the texts start
// at 46.
void ServiceOrderReport::companyBlock(ReportBand& band, double top, const QString& logoPath) {
    const CompanyData& shop = m_data.company;
    band.rectangle({0, top, Width, 36});
    band.picture(logoPath, {2, top + 2, 40, 32}).setKeepAspect(true);
    const double x = 46;
    // Leaves 2 mm to the right edge of the frame: 190 - 46 - 2 = 142. Texts that share a row with
    // something else subtract their own offset from it.
    const double w = Width - x - 2;
    band.text(shop.name, {x, top + 2, w, 6}).setFontSize(12).setBold();
    caption(band, QStringLiteral("CNPJ:"), {x, top + 9, 11, Line});
    band.text(shop.taxNumber, {x + 11, top + 9, 50, Line});
    caption(band, QStringLiteral("Insc. Estadual:"), {x + 64, top + 9, 26, Line});
    band.text(shop.stateRegistration, {x + 89, top + 9, w - 89, Line});
    caption(band, QStringLiteral("Cep:"), {x, top + 14, 8, Line});
    band.text(shop.postalCode, {x + 8, top + 14, 22, Line});
    band.text(shop.address, {x + 31, top + 14, w - 31, Line});
    band.text(shop.district, {x, top + 19, 60, Line});
    band.text(shop.city + QStringLiteral(" - ") + shop.state, {x + 61, top + 19, w - 61, Line});
    caption(band, QStringLiteral("Fone(s):"), {x, top + 24, 15, Line});
    // Joining keeps the separators of empty entries, so a shop without a third number still prints
    // a trailing " / ". The same holds for the site and e-mail line.
    band.text(QStringList{shop.phone, shop.phone2, shop.phone3}.join(QStringLiteral(" / ")),
              {x + 15, top + 24, w - 15, Line});
    band.text(QStringList{shop.site, shop.email}.join(QStringLiteral(" / ")),
              {x, top + 29, w, Line});
}

// Returns the first free height under the block, which layOutA4() uses to place what follows. The
// code and name come from the order row, the documents, address and phones from the customer row,
// so the two sources can differ.
double ServiceOrderReport::customerBlock(ReportBand& band, double top) {
    const ServiceOrderReportData::Row& order = m_data.order;
    const ServiceOrderReportData::Row& customer = m_data.customer;
    const bool delivery = m_layout == Layout::DeliveryReceipt;
    // The delivery receipt uses the fixed wording; the other layouts take the stored label, which
    // is empty when none is stored. The default text is therefore no fallback for the order or the
    // quotes.
    const auto label = [&](const QString& field, const QString& defaultText) {
        return delivery ? defaultText : m_data.storedLabels.value(field);
    };

    double y = top;
    labelled(band, QStringLiteral("Código"), order.text(QStringLiteral("CodCliente")), 0, y, 14,
             25);
    labelled(band, QStringLiteral("Cliente"), order.text(QStringLiteral("NomeCliente")), 26, y, 14,
             80);
    labelled(band, QStringLiteral("RG:"), customer.text(QStringLiteral("RG")), 107, y, 7, 35);
    labelled(band, QStringLiteral("CPF/CNPJ:"), customer.text(QStringLiteral("CIC")), 143, y, 19,
             47);
    y += 6;
    labelled(band, QStringLiteral("Endereço"), customer.text(QStringLiteral("Endereco")), 0, y, 17,
             127);
    labelled(band, QStringLiteral("Bairro:"), customer.text(QStringLiteral("CARRO")), 128, y, 13,
             62);
    y += 6;
    labelled(band, QStringLiteral("Celular:"), customer.text(QStringLiteral("Celular")), 0, y, 15,
             45);
    labelled(band, QStringLiteral("Telefone:"), customer.text(QStringLiteral("Fone")), 46, y, 17,
             47);
    labelled(band, QStringLiteral("Cidade"), customer.text(QStringLiteral("Cidade")), 94, y, 13,
             73);
    labelled(band, QStringLiteral("UF:"), customer.text(QStringLiteral("UF")), 168, y, 7, 22);
    y += 6;
    band.line({0, y}, {Width, y});
    y += 1;
    caption(band, label(QStringLiteral("DadosOS"), QStringLiteral("Problema reclamado: ")),
            {0, y, Width, Line});
    // Room for the longest text on three lines, so the wrapped texts never push each other.
    band.memo(order.text(QStringLiteral("DefeitoReclama")), {0, y + 5, Width, 12}).setWordWrap();
    // The step is 5 for the caption, 12 for the memo and 1 of space. From a top of 54 the
    // complaint's caption stands at 73, its text runs from 78 to 90 and the rule falls at 91.
    y += 18;
    band.line({0, y}, {Width, y});
    y += 1;
    caption(band, label(QStringLiteral("Obs"), QStringLiteral("Observações:")),
            {0, y, Width, Line});
    band.memo(order.text(QStringLiteral("Obs")), {0, y + 5, Width, 12}).setWordWrap();
    y += 18;
    band.line({0, y}, {Width, y});
    y += 1;
    labelled(band, label(QStringLiteral("Equipamento"), QStringLiteral("Equipamento:")),
             order.text(QStringLiteral("Equopamento")), 0, y, 30, 95);
    labelled(band, label(QStringLiteral("NSerie"), QStringLiteral("Nº Serie:")),
             order.text(QStringLiteral("NumSerie")), 96, y, 24, 94);
    y += 6;
    // The quote without values and the delivery receipt leave the technician out, and the returned
    // height shrinks with it.
    if (m_layout == Layout::Order || m_layout == Layout::Quote) {
        labelled(band, QStringLiteral("Tecnico:"), order.text(QStringLiteral("Tecnico")), 0, y, 16,
                 120);
        y += 6;
    }
    return y;
}

// Places the column headings in the title band and the matching fields in a new detail band from
// one table, so that heading and values cannot drift apart. It also connects the detail band's
// data source, and is called only for the layouts that list items.
void ServiceOrderReport::itemColumns(ReportBand& header, double top) {
    struct Column {
        QString field;
        QStringList captions;
        double x;
        double width;
        Qt::Alignment alignment;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const QString qtd = QStringLiteral("Qtd.");
    const QStringList product{QStringLiteral("Produto"), QStringLiteral("Descrição")};
    const QString unit = QStringLiteral("Preço unitario");
    const QString sub = QStringLiteral("SubTotal");
    QList<Column> columns;
    switch (m_layout) {
    case Layout::Order:
        // Each column starts where the previous one ends, and the last ends at 162 + 28 = 190. The
        // grid lines at the end of this method repeat these edges and must be changed along with
        // them.
        columns = {{ItemFields[0], product, 0, 112, left},
                   {ItemFields[1], {qtd}, 112, 20, right},
                   {ItemFields[2], {unit}, 132, 30, right},
                   {ItemFields[3], {sub}, 162, 28, right}};
        break;
    case Layout::Quote:
        columns = {{ItemFields[1], {qtd}, 0, 18, right},
                   {ItemFields[0], product, 20, 110, left},
                   {ItemFields[2], {unit}, 130, 30, right},
                   {ItemFields[3], {sub}, 160, 30, right}};
        break;
    default:
        // The quote without values lands here: it has no price columns, so no amount reaches the
        // paper through the item table.
        columns = {{ItemFields[1], {QStringLiteral("Quantidade")}, 0, 22, right},
                   {ItemFields[0], {QStringLiteral("Descrição")}, 25, 165, left}};
        break;
    }
    header.rectangle({0, top, Width, 6});
    auto& line = m_definition.detail(Line);
    m_definition.setSource(&m_items);
    for (const Column& column : columns) {
        double x = column.x + 1;
        for (const QString& text : column.captions) {
            // Two captions in one column get 20 mm each and are set side by side: in the order
            // they start at 1 and 21. A single caption takes the whole column less 1 mm on either
            // side, and then follows the alignment of its values.
            const double width = column.captions.size() > 1 ? 20 : column.width - 2;
            caption(header, text, {x, top + 0.5, width, Line})
                .setAlignment(column.captions.size() > 1 ? left : column.alignment);
            x += width;
        }
        line.field(column.field, {column.x + 1, 0, column.width - 2, Line})
            .setAlignment(column.alignment)
            .setCaption(column.captions.join(QLatin1Char(' ')));
    }
    if (m_layout == Layout::Order) {
        // The strokes in the detail band are as tall as the band, so those of consecutive rows
        // join into continuous vertical lines.
        for (const double x : {0.0, 112.0, 132.0, 162.0, Width}) {
            header.line({x, top}, {x, top + 6});
            line.line({x, 0}, {x, Line});
        }
    }
}

// Places the totals box, the footer, the receipt date and the signatures, and grows the band when
// a PIX code has to fit in between.
void ServiceOrderReport::orderSummary() {
    const ServiceOrderReportData::Row& order = m_data.order;
    const QString mask = QStringLiteral("###,##0.00");
    const double discount = order.number(QStringLiteral("Desconto"));
    const ReportSum& gross = m_definition.sum(QStringLiteral("SubTotal"));
    // The charge is calculated from the items and the discount, not read from `VrTotal`, and so
    // follows the same reckoning as the total printed in the box.
    const std::optional<PixCharge> pix =
        m_data.pixCharge(OrderMoney::orderTotal(m_data.grossTotal(), discount));
    // The code stands beside the receipt date, under the footer: a long footer moves both down
    // together. The signatures go below it.
    constexpr double receipt = 31;
    // The signatures never rise above 45. With a code they go 4 mm below it: if the block were 40
    // mm high, they would stand at 31 + 40 + 4 = 75 and the band would be 82 high. The extra 7
    // holds the names under the lines.
    const double signatures =
        pix ? std::max(45.0, receipt + PixReportBlock::height(PixSide) + 4) : 45;
    auto& summary = m_definition.summary(signatures + 7);
    summary.line({0, 0}, {Width, 0});
    entryForecast(summary, order);
    labelled(summary, QStringLiteral("Atendente:"), order.text(QStringLiteral("Atendente")), 0, 8,
             20, 100);

    summary.rectangle({120, 2, 70, 19});
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    caption(summary, QStringLiteral("SubTotal"), {122, 3, 30, Line});
    summary.text(QStringLiteral("R$"), {152, 3, 8, Line});
    summary.sum(gross, {160, 3, 28, Line}).setMask(mask).setAlignment(right);
    caption(summary, QStringLiteral("Descontos"), {122, 9, 30, Line});
    summary.text(QStringLiteral("R$"), {152, 9, 8, Line});
    summary.text(NumberFormat::format(discount, mask), {160, 9, 28, Line}).setAlignment(right);
    caption(summary, QStringLiteral("Valor à Pagar:"), {122, 15, 30, Line});
    summary.text(QStringLiteral("R$"), {152, 15, 8, Line});
    // The discount is captured by value because the function runs after this method has returned.
    // `gross` refers to the sum handed out by the definition, not to a local copy, so it stays
    // valid as long as that sum does. A gross of 250 with a discount of 25 prints 225,00 or
    // 225.00, according to the number format in force.
    summary
        .expression(
            [&gross, discount](const ReportContext& row) { return row.sum(gross) - discount; },
            {160, 15, 28, Line})
        .setMask(mask)
        .setAlignment(right)
        .setBold();

    summary.memo(m_data.orderFooter, {0, 23, Width, Line}).setWordWrap();
    summary.text(QStringLiteral("Recebemos: _______/_______/______"), {0, receipt, 100, Line});
    if (pix)
        PixReportBlock::add(summary, {PixLeft, receipt}, Width - PixLeft, PixSide, *pix);
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop;
    summary.line({5, signatures}, {85, signatures});
    summary.text(QStringLiteral("Assinatura do Cliente"), {5, signatures + 1, 80, Line})
        .setAlignment(centre);
    summary.line({105, signatures}, {185, signatures});
    summary.text(m_data.company.name, {105, signatures + 1, 80, Line}).setAlignment(centre);
}

// Serves both kinds of quote. Without values it leaves out the box, the discount and the PIX code,
// so neither an amount nor a code that carries one is shown.
void ServiceOrderReport::quoteSummary() {
    const ServiceOrderReportData::Row& order = m_data.order;
    const bool values = m_layout == Layout::Quote;
    auto& summary = m_definition.summary(values ? 32 : 24);
    summary.line({0, 0}, {Width, 0});
    // A quote prints `DataEntrega` as its validity date, the same field that the order and the
    // delivery receipt show as the delivery forecast.
    labelled(summary, QStringLiteral("Validade Desse Orçamento :"),
             order.text(QStringLiteral("DataEntrega")), 0, 2, 48, 80);
    labelled(summary, QStringLiteral("Atendente:"), order.text(QStringLiteral("Atendente")), 0, 8,
             20, 100);
    double y = 16;
    std::optional<PixCharge> pix;
    if (values) {
        const double discount = order.number(QStringLiteral("Desconto"));
        pix = m_data.pixCharge(OrderMoney::orderTotal(m_data.grossTotal(), discount));
        const ReportSum& gross = m_definition.sum(QStringLiteral("SubTotal"));
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
        summary.rectangle({120, 2, 70, 19});
        caption(summary, QStringLiteral("SubTotal"), {122, 3, 28, Line});
        summary.sum(gross, {150, 3, 38, Line})
            .setMask(QStringLiteral("R$ ###,##0.00"))
            .setAlignment(right);
        caption(summary, QStringLiteral("Descontos"), {122, 9, 28, Line});
        summary
            .text(NumberFormat::format(discount, QStringLiteral("R$ ####,##0.00")),
                  {150, 9, 38, Line})
            .setAlignment(right);
        caption(summary, QStringLiteral("Valor Total:"), {122, 15, 28, Line});
        summary
            .expression(
                [&gross, discount](const ReportContext& row) { return row.sum(gross) - discount; },
                {150, 15, 38, Line})
            .setMask(QStringLiteral("###,##0.00"))
            .setAlignment(right)
            .setBold();
        // The note moves from 16 to 24 to clear the totals box, which ends at 21. It is 6 mm high,
        // so it ends at 30 in a band of 32, or at 22 in a band of 24 when no values are shown.
        y = 24;
    }
    // Beside the code the note is centred in what is left of the width.
    summary.text(QStringLiteral("NÃO TEM VALOR FISCAL"), {0, y, pix ? PixLeft : Width, 6})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(11)
        .setBold();
    // The code reaches below the height first given to the band, which therefore has to be raised
    // to the end of the block plus 1 mm.
    if (pix) {
        PixReportBlock::add(summary, {PixLeft, PixTop}, Width - PixLeft, PixSide, *pix);
        summary.setHeight(PixTop + PixReportBlock::height(PixSide) + 1);
    }
}

// The forecast ends at 7, the rule stands at 9 and the footer begins at 11. No amount or item sum
// is used here, as this layout has no item rows.
void ServiceOrderReport::deliverySummary() {
    const ServiceOrderReportData::Row& order = m_data.order;
    auto& summary = m_definition.summary(18);
    entryForecast(summary, order);
    summary.line({0, 9}, {Width, 9});
    summary.memo(m_data.deliveryFooter, {0, 11, Width, Line}).setWordWrap();
}

// Lays out the slip on its own, without the A4 helpers for company, customer and items. Positions
// count from a margin of 2 mm, which leaves 69.6 - 4 = 65.6 mm of usable width.
void ServiceOrderReport::layOutNarrow() {
    constexpr double PaperWidth = 69.6;
    constexpr double x = 2;
    constexpr double w = PaperWidth - 2 * x;
    constexpr double h = 4;
    const ServiceOrderReportData::Row& order = m_data.order;
    const CompanyData& shop = m_data.company;
    m_definition.setTitle(NarrowTitle);
    m_definition.setPage(PageSetup::custom(PaperWidth, 231));
    ReportFont font;
    font.size = 7;
    m_definition.setFont(font);
    m_definition.setSource(&m_items);

    auto& header = m_definition.titleBand(45);
    header.text(shop.name, {x, 1, w, 5}).setFontSize(9).setBold();
    header.text(shop.address, {x, 6, w, h});
    caption(header, QStringLiteral("Fones:"), {x, 10, 10, h});
    header.text(shop.phone + QLatin1Char('/') + shop.phone2, {x + 10, 10, w - 10, h});
    caption(header, QStringLiteral("CNPJ:"), {x, 14, 9, h});
    header.text(shop.taxNumber, {x + 9, 14, 27, h});
    caption(header, QStringLiteral("IE:"), {x + 37, 14, 5, h});
    header.text(shop.stateRegistration, {x + 42, 14, w - 42, h});
    header.line({x, 19}, {x + w, 19});
    caption(header, QStringLiteral("Data Venda:"), {x, 20, 17, h});
    header.text(order.text(QStringLiteral("Data")), {x + 18, 20, 17, h});
    caption(header, QStringLiteral("O.S Nº :"), {x + 36, 20, 13, h});
    header.text(order.text(QStringLiteral("Codigo")), {x + 49, 20, w - 49, h});
    caption(header, QStringLiteral("Data / Hora "), {x, 24, 17, h});
    header.system(SystemData::DateTime, {x + 17, 24, w - 17, h});
    header.line({x, 29}, {x + w, 29});
    caption(header, QStringLiteral("CLIENTE:"), {x, 30, 13, h});
    header.text(order.text(QStringLiteral("NomeCliente")), {x + 13, 30, w - 13, h});
    caption(header, QStringLiteral("Cod. Vendedor:"), {x, 34, 21, h});
    header.text(order.text(QStringLiteral("CodVendedor")), {x + 23, 34, 20, h});
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    caption(header, QStringLiteral("Descricao"), {x, 40, 22, h});
    caption(header, QStringLiteral("Qtd"), {x + 22, 40, 10, h}).setAlignment(right);
    caption(header, QStringLiteral("P Uni."), {x + 36, 40, 14, h}).setAlignment(right);
    caption(header, QStringLiteral("Vr Item"), {x + 51, 40, w - 51, h}).setAlignment(right);

    // An item takes two lines within the 8.5 mm band: the description over the full width, then
    // the figures one line lower. Their offsets of 22, 36 and 51 are those of the captions in the
    // header and have to move with them.
    auto& line = m_definition.detail(8.5);
    line.field(ItemFields[0], {x, 0, w, h}).setCaption(QStringLiteral("Descricao"));
    line.field(ItemFields[1], {x + 22, h, 10, h})
        .setAlignment(right)
        .setCaption(QStringLiteral("Qtd"));
    line.text(QStringLiteral("x"), {x + 33, h, 3, h});
    line.field(ItemFields[2], {x + 36, h, 14, h})
        .setAlignment(right)
        .setCaption(QStringLiteral("P Uni."));
    line.field(ItemFields[3], {x + 51, h, w - 51, h})
        .setAlignment(right)
        .setCaption(QStringLiteral("Vr Item"));

    // The PIX code follows the totals, the remarks go below it.
    const std::optional<PixCharge> pix = m_data.pixCharge(order.number(QStringLiteral("VrTotal")));
    // Without a charge this is 0 and the remarks close up to the totals. If the block were 40 mm
    // high it would be 41: the remarks rule would move from 15 to 56 and the band would grow from
    // 22 to 63.
    const double pixHeight = pix ? PixReportBlock::height(PixSide) + 1 : 0;
    auto& summary = m_definition.summary(22 + pixHeight);
    summary.line({x, 1}, {x + w, 1});
    summary.text(QStringLiteral("TOTAL                     R$ :"), {x, 2, 44, h}).setBold();
    // This total is summed from the printed rows, whereas the discount and the amount paid below
    // are the order row's own texts. They match only when the row was totalled after the last item
    // change.
    summary.sum(QStringLiteral("SubTotal"), {x + 44, 2, w - 44, h})
        .setMask(QStringLiteral("###,##0.00"))
        .setAlignment(right);
    caption(summary, QStringLiteral("TOTAL DESCONTO R$ :"), {x, 6, 44, h});
    summary.text(order.text(QStringLiteral("Desconto")), {x + 44, 6, w - 44, h})
        .setAlignment(right);
    caption(summary, QStringLiteral("TOTAL PAGO R$ :"), {x, 10, 44, h});
    summary.text(order.text(QStringLiteral("VrTotal")), {x + 44, 10, w - 44, h})
        .setAlignment(right);
    if (pix)
        PixReportBlock::add(summary, {x, 15}, w, PixSide, *pix);
    const double remarks = 15 + pixHeight;
    summary.line({x, remarks}, {x + w, remarks});
    caption(summary, QStringLiteral("Obs:"), {x, remarks + 1, 7, h});
    summary.memo(order.text(QStringLiteral("Obs")), {x + 7, remarks + 1, w - 7, h}).setWordWrap();
}
