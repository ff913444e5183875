/*
 * Builds the coupon of one sale in two stages: the constructor copies the sale, turns its items
 * into records with their formats and points the report definition at them, then layOut() places
 * the title, detail and summary bands. The constructor and layOut() are private, so make() is how
 * other code gets a report; it runs both stages in order and reads the company and the PIX charge
 * between them. Positions are in millimetres: the title band moves a y cursor down the paper,
 * while the detail and summary bands use fixed offsets built on Row.
 */
#include "sales/core/graphiccouponreport.h"

#include "common/dates.h"
#include "common/numberformat.h"
#include "pix/core/pixreportblock.h"
#include "registries/core/company.h"
#include "reporting/pagesetup.h"
#include "sales/core/printedparts.h"

const QString GraphicCouponReport::Title = QStringLiteral("Impressão para Impressoras Não Fiscal!");
const QString GraphicCouponReport::Heading = QStringLiteral("Cupom Não Fiscal");

namespace {

constexpr double PaperWidth = 77.5;
constexpr double PaperHeight = 118.8;
// The roll's printers leave a few millimetres unprinted at each edge.
constexpr double Left = 2;
// Comes to 75.5, which leaves a usable Width of 73.5.
constexpr double Right = PaperWidth - 2;
constexpr double Width = Right - Left;
constexpr double Row = 3.2;
constexpr double PixSide = 30;

// These names are the keys that tie a record's value to its format, its detail field and the sum
// in the summary, so each place has to use the same constant.
const QString QuantityField = QStringLiteral("Qtd");
const QString DescriptionField = QStringLiteral("Descricao");
const QString UnitPriceField = QStringLiteral("ValorUni");
const QString SubTotalField = QStringLiteral("SubTotal");

constexpr Qt::Alignment RightTop = Qt::AlignRight | Qt::AlignTop;

// The item columns: quantity, "x", description, unit price, item total.
constexpr double QuantityX = Left;
constexpr double QuantityWidth = 8;
constexpr double TimesX = 10.5;
constexpr double DescriptionX = 13.5;
constexpr double DescriptionWidth = 34;
constexpr double UnitPriceX = 48;
constexpr double UnitPriceWidth = 12;
constexpr double TotalX = 61;
// Comes to 14.5. Each column has to end before the next begins: the description ends at 47.5 and
// the price starts at 48, the price ends at 60 and the total starts at 61.
constexpr double TotalWidth = Right - TotalX;

} // namespace

// An empty part takes its separator with it at both levels: without a district the text is "Rua
// das Flores, 100, Campinas-SP", and with neither city nor state the last part drops out as well.
QString GraphicCouponReport::addressCaption(const CompanyData& company) {
    return PrintedParts::joined(
        {company.address, company.district,
         PrintedParts::joined({company.city, company.state}, QStringLiteral("-"))},
        QStringLiteral(", "));
}

std::unique_ptr<GraphicCouponReport> GraphicCouponReport::make(const Database& db,
                                                               const SaleCoupon::Sale& sale) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GraphicCouponReport> report(new GraphicCouponReport(sale));
    report->layOut(Company::read(db), SaleCoupon::pixCharge(db, sale));
    return report;
}

GraphicCouponReport::GraphicCouponReport(const SaleCoupon::Sale& sale)
    : m_sale(sale)
    , m_items({QuantityField, DescriptionField, UnitPriceField, SubTotalField}) {
    m_items.setFormat(QuantityField, QStringLiteral("0.00"));
    m_items.setFormat(UnitPriceField, QStringLiteral("######0.00"));
    m_items.setFormat(SubTotalField, QStringLiteral("######0.00"));
    // The values follow the order of the field names given to m_items above. The total is already
    // rounded to cents here, so the summary adds up rounded line totals.
    for (const SaleCoupon::Item& item : m_sale.items)
        m_items.append({item.quantity, item.description, item.unitPrice, item.total()});
    // Takes the address of a member of this same object. m_items is declared before m_definition
    // and so is destroyed after it; keep that order in the class.
    m_definition.setSource(&m_items);
    ReportFont font;
    font.size = 7;
    m_definition.setFont(font);
}

void GraphicCouponReport::layOut(const CompanyData& company, const std::optional<PixCharge>& pix) {
    m_definition.setTitle(Title);
    m_definition.setPage(PageSetup::custom(PaperWidth, PaperHeight));

    auto& title = m_definition.titleBand(0);
    title.text(Heading, {Left, 1, Width, 4.5})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(10)
        .setBold();
    title.text(company.name, {Left, 6, Width, 4})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(8)
        .setBold();
    // A long address wraps and pushes the lines below it down.
    title.memo(addressCaption(company), {Left, 10, Width, Row})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setWordWrap();
    // Starts at 13.2, just under a one-line address. From here each block advances y by what it
    // used, so a new line needs its own y += Row or it overprints the next one.
    double y = 10 + Row;
    title.text(QStringLiteral("CNPJ:"), {Left, y, 9, Row});
    title.text(company.taxNumber, {Left + 9, y, 29, Row});
    title.text(QStringLiteral("IE:"), {40, y, 5, Row});
    title.text(company.stateRegistration, {45, y, Right - 45, Row});
    y += Row;
    title.text(QStringLiteral("Fones:"), {Left, y, 10, Row});
    title.text(PrintedParts::joined({company.phone, company.phone2}, QStringLiteral(" / ")),
               {Left + 10, y, Width - 10, Row});
    y += Row + 0.5;
    title.line({Left, y}, {Right, y});
    y += 0.5;
    title.text(QStringLiteral("CLIENTE:"), {Left, y, 14, Row}).setBold();
    title.text(m_sale.customerName, {Left + 14, y, Width - 14, Row});
    y += Row;
    title.text(QStringLiteral("P.V Nº :"), {Left, y, 14, Row}).setBold();
    title.text(m_sale.numberText(), {Left + 14, y, 18, Row});
    title.text(QStringLiteral("Data Venda:"), {36, y, 19, Row}).setBold();
    title.text(Dates::toText(m_sale.date), {55, y, Right - 55, Row});
    y += Row;
    title.text(QStringLiteral("Data / Hora "), {Left, y, 18, Row}).setBold();
    // This moment comes from the report engine, while the sale date above comes from the stored
    // header.
    title.system(SystemData::DateTime, {Left + 18, y, 40, Row});
    y += Row + 0.5;
    title.line({Left, y}, {Right, y});
    y += 0.5;
    title.text(QStringLiteral("Qtd"), {QuantityX, y, QuantityWidth, Row}).setBold();
    title.text(QStringLiteral("Descricao"), {DescriptionX, y, DescriptionWidth, Row}).setBold();
    title.text(QStringLiteral("P Uni."), {UnitPriceX, y, UnitPriceWidth, Row})
        .setBold()
        .setAlignment(RightTop);
    title.text(QStringLiteral("Vr Item"), {TotalX, y, TotalWidth, Row})
        .setBold()
        .setAlignment(RightTop);
    y += Row + 0.3;
    title.line({Left, y}, {Right, y});
    // The height follows the cursor: with the steps above, y ends at 34.7 and the band is 35.2
    // high.
    title.setHeight(y + 0.5);

    auto& line = m_definition.detail(Row);
    line.field(QuantityField, {QuantityX, 0, QuantityWidth, Row})
        .setAlignment(RightTop)
        .setCaption(QStringLiteral("Qtd"));
    line.text(QStringLiteral("x"), {TimesX, 0, 2, Row});
    line.field(DescriptionField, {DescriptionX, 0, DescriptionWidth, Row})
        .setCaption(QStringLiteral("Descricao"));
    line.field(UnitPriceField, {UnitPriceX, 0, UnitPriceWidth, Row})
        .setAlignment(RightTop)
        .setCaption(QStringLiteral("P Uni."));
    line.field(SubTotalField, {TotalX, 0, TotalWidth, Row})
        .setAlignment(RightTop)
        .setCaption(QStringLiteral("Vr Item"));

    // Comes to 15.8. The last total starts at 1 + 3 * Row = 10.6 and ends at 13.8, so the PIX
    // block begins 2 mm below it.
    const double pixTop = 4 * Row + 3;
    auto& summary =
        m_definition.summary(pix ? pixTop + PixReportBlock::height(PixSide) + 1 : pixTop);
    summary
        .text(QStringLiteral("*=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=*"), {Left, 0.5, Width, Row})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const auto total = [&summary](const QString& caption, const QString& value, double at) {
        summary.text(caption, {Left, at, 34, Row}).setBold();
        summary.text(value, {40, at, Right - 40, Row}).setAlignment(RightTop).setBold();
    };
    // The sum of the item lines before the discount. It is a field the engine adds up, so it
    // cannot go through the total() helper, which takes finished text.
    summary.text(QStringLiteral("TOTAL         R$ :"), {Left, 1 + Row, 34, Row}).setBold();
    summary.sum(SubTotalField, {40, 1 + Row, Right - 40, Row})
        .setMask(QStringLiteral("###,##0.00"))
        .setAlignment(RightTop)
        .setBold();
    total(QStringLiteral("TOTAL DESCONTO R$ :"),
          NumberFormat::format(m_sale.discount, QStringLiteral("#,##0.00")), 1 + 2 * Row);
    // The stored header total is printed as it is, not worked out from the sum and the discount
    // above.
    total(QStringLiteral("TOTAL PAGO R$ :"),
          NumberFormat::format(m_sale.total, QStringLiteral("######0.00")), 1 + 3 * Row);
    if (pix)
        PixReportBlock::add(summary, {Left, pixTop}, Width, PixSide, *pix);
}
