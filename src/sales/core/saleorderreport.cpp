/*
 * Lays out a sale as an A4 document with company, customer, items, totals and a receipt strip to
 * sign. make() gathers the data (company, logo path, customer row, PIX charge), the constructor
 * turns the items into records, and layOut() has one helper fill each part of the page. The three
 * title blocks share one band and place themselves by fixed millimetre positions, so moving one
 * means checking the others. The summary instead shifts everything below the totals by the height
 * of the PIX block when there is one.
 */
#include "sales/core/saleorderreport.h"

#include <QDir>

#include "common/dates.h"
#include "common/numberformat.h"
#include "data/query.h"
#include "data/schema.h"
#include "pix/core/pixreportblock.h"
#include "registries/core/company.h"
#include "reporting/pagesetup.h"
#include "sales/core/printedparts.h"

const QString SaleOrderReport::Title = QStringLiteral("Impressão c\\ Logo");
const QString SaleOrderReport::Heading = QStringLiteral("Documento sem valor Fiscal");
const QString SaleOrderReport::NoCustomerMessage = QStringLiteral("Nenhum dado para impresão! ");

namespace {

// The printable width of A4 portrait with 10 mm margins.
constexpr double Width = 190;
constexpr double CaptionHeight = 4;
// Caption and value together take 9 mm, which fits the 10 mm rows of the title boxes.
constexpr double ValueHeight = 5;
constexpr double CaptionSize = 7;
// The PIX code stands under the totals, at the right.
constexpr double PixLeft = 130;
constexpr double PixSide = 32;

const QString CodeField = QStringLiteral("CodBarra");
const QString DescriptionField = QStringLiteral("Descricao");
const QString QuantityField = QStringLiteral("Qtd");
const QString UnitPriceField = QStringLiteral("ValorUni");
const QString SubTotalField = QStringLiteral("SubTotal");

// One item column, described once for both its heading and its detail field; number selects right
// alignment.
struct Column {
    const char16_t* caption;
    double x;
    double width;
    bool number;
};

// The order has to match the fields array in itemColumns(). Columns are 2 mm apart and the last
// ends at 166 + 24 = 190, the full Width.
constexpr Column Columns[] = {
    {u"Código", 0, 30, false},       {u"Descrição", 32, 88, false},   {u"Qtd.", 122, 18, true},
    {u"Valor Unit.", 142, 22, true}, {u"Valor Total", 166, 24, true},
};

// A small caption with its value underneath, as the boxes of a fiscal form read.
void labelled(ReportBand& band, const QString& caption, const QString& value, double x, double y,
              double width) {
    band.text(caption, {x, y, width, CaptionHeight}).setFontSize(CaptionSize);
    band.text(value, {x, y + CaptionHeight, width, ValueHeight}).setBold();
}

QString shown(const QVariant& value, const QString& mask) {
    // Null prints as blank, while a real 0 with the mask "000" prints as "000".
    return value.isNull() ? QString() : NumberFormat::format(value.toDouble(), mask);
}

} // namespace

// make() does not test this itself, so a caller that wants to refuse a sale without a customer has
// to ask first.
bool SaleOrderReport::printable(const SaleCoupon::Sale& sale) {
    return !sale.customerCode.isNull();
}

// Gives an empty map when no customer has the code. That includes a null code, since an SQL
// comparison with NULL matches no row; the customer boxes then print their captions with blank
// values.
QVariantMap SaleOrderReport::customer(const Database& db, const QVariant& code) {
    static const QStringList fields{
        QStringLiteral("Codigo"),   QStringLiteral("Nome"),  QStringLiteral("CIC"),
        QStringLiteral("Endereco"), QStringLiteral("CARRO"), QStringLiteral("CEP"),
        QStringLiteral("Cidade"),   QStringLiteral("UF"),    QStringLiteral("Fone"),
        QStringLiteral("RG"),
    };
    QStringList quoted;
    for (const QString& field : fields)
        quoted << quoteIdentifier(field);
    // Only the fixed column names above are put into the SQL text; the code is bound. If several
    // rows share a code, the one with the lowest "Chave" is used.
    Query query(db, QStringLiteral("SELECT %1 FROM \"tbCliente\" WHERE \"Codigo\" = :codigo "
                                   "ORDER BY \"Chave\" LIMIT 1")
                        .arg(quoted.join(QLatin1Char(','))));
    query.bind(QStringLiteral("codigo"), code);
    query.exec();
    QVariantMap row;
    if (query.next()) {
        // The SELECT list was built from fields in the same order, so position i in the row is the
        // value of fields.at(i).
        for (qsizetype i = 0; i < fields.size(); ++i)
            row.insert(fields.at(i), query.value(static_cast<int>(i)));
    }
    return row;
}

std::unique_ptr<SaleOrderReport> SaleOrderReport::make(const Database& db,
                                                       const SaleCoupon::Sale& sale,
                                                       const QString& operatorName,
                                                       const QString& programFolder) {
    std::unique_ptr<SaleOrderReport> report(new SaleOrderReport(sale));
    const CompanyData company = Company::read(db);
    // A relative path is taken from the program folder: logo.bmp under /opt/till becomes
    // /opt/till/logo.bmp, while an absolute path stays as it is. An empty path is kept empty
    // because absoluteFilePath() would turn it into the folder itself.
    const QString logoPath = company.logoPath.isEmpty()
                                 ? QString()
                                 : QDir(programFolder).absoluteFilePath(company.logoPath);
    report->layOut(company, logoPath, customer(db, sale.customerCode), operatorName,
                   SaleCoupon::pixCharge(db, sale));
    return report;
}

SaleOrderReport::SaleOrderReport(const SaleCoupon::Sale& sale)
    : m_sale(sale)
    , m_items({CodeField, DescriptionField, QuantityField, UnitPriceField, SubTotalField}) {
    // Pads a shorter numeric code with zeros to thirteen digits, so 789 shows as 0000000000789.
    m_items.setFormat(CodeField, QStringLiteral("0000000000000"));
    m_items.setFormat(QuantityField, QStringLiteral("0.00"));
    m_items.setFormat(UnitPriceField, QStringLiteral("######0.00"));
    m_items.setFormat(SubTotalField, QStringLiteral("######0.00"));
    // The values must stay in the order of the field names passed to m_items. m_sale is declared
    // before m_items, so the copy is ready by now.
    for (const SaleCoupon::Item& item : m_sale.items)
        m_items.append({item.code, item.description, item.quantity, item.unitPrice, item.total()});
    // The definition is handed the address of a member, which is one reason the report lives on
    // the heap behind a unique_ptr: its address stays the same when the pointer changes hands.
    m_definition.setSource(&m_items);
    ReportFont font;
    font.size = 9;
    m_definition.setFont(font);
}

void SaleOrderReport::layOut(const CompanyData& company, const QString& logoPath,
                             const QVariantMap& customer, const QString& operatorName,
                             const std::optional<PixCharge>& pix) {
    m_definition.setTitle(Title);
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));
    // The blocks below fill 0 to 36, 38 to 48 and 50 to 90, which leaves 4 mm before the column
    // headings. A taller block needs a higher band.
    auto& title = m_definition.titleBand(94);
    companyBlock(title, company, logoPath);
    documentBlock(title);
    customerBlock(title, customer, operatorName);
    itemColumns();
    summary(company, pix);

    auto& footer = m_definition.pageFooter(7);
    footer.line({0, 1}, {Width, 1});
    footer.system(SystemData::DateTime, {0, 2, 60, 4}).setFontSize(CaptionSize);
    footer.system(SystemData::PageNumber, {Width, 2, 0, 4})
        .setAlignment(Qt::AlignRight | Qt::AlignTop)
        .setFontSize(CaptionSize);
}

void SaleOrderReport::companyBlock(ReportBand& band, const CompanyData& company,
                                   const QString& logoPath) {
    // The box ends at 124 and the document box starts at 126. Text starts at 36, clear of the logo
    // that ends at 34, and stops at 122.
    band.rectangle({0, 0, 124, 36});
    band.picture(logoPath, {2, 2, 32, 32});
    const double x = 36;
    const double width = 86;
    band.text(company.name, {x, 2, width, 7}).setFontSize(12).setBold();
    band.text(company.address, {x, 9, width, ValueHeight});
    band.text(PrintedParts::joined({company.phone, company.phone2}, QStringLiteral(" / ")),
              {x, 14, width, ValueHeight});
    band.text(company.site, {x, 19, width, ValueHeight});
    band.text(QStringLiteral("CNPJ:"), {x, 24, 10, ValueHeight}).setBold();
    band.text(company.taxNumber, {x + 10, 24, 36, ValueHeight});
    band.text(QStringLiteral("IE."), {x + 47, 24, 6, ValueHeight}).setBold();
    band.text(company.stateRegistration, {x + 53, 24, 33, ValueHeight});
    // The dash leads on to the postal code.
    const QString place = PrintedParts::joined({company.city, company.state}, QStringLiteral(", "));
    // With a postal code the line reads "Campinas, SP -" and without one "Campinas, SP", because
    // joined() drops the empty second part.
    band.text(PrintedParts::joined(
                  {place, company.postalCode.isEmpty() ? QString() : QStringLiteral("-")},
                  QStringLiteral(" ")),
              {x, 29, 50, ValueHeight});
    band.text(QStringLiteral("CEP:"), {x + 51, 29, 9, ValueHeight}).setBold();
    band.text(company.postalCode, {x + 60, 29, 26, ValueHeight});
}

void SaleOrderReport::documentBlock(ReportBand& band) {
    const double x = 126;
    const double width = Width - x;
    band.rectangle({x, 0, width, 36});
    band.text(Heading, {x, 1, width, ValueHeight})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setBold();
    band.text(QStringLiteral("Nº ") + m_sale.numberText(), {x, 6, width, 7})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    labelled(band, QStringLiteral("Data de Emissão"), Dates::toText(m_sale.date), x + 2, 14, 30);
    // labelled() takes finished text, but this value is supplied by the report engine, so the
    // caption and value are placed by hand with the same offsets. The departure time below does
    // the same.
    band.text(QStringLiteral("Data de Recebimento"), {x + 33, 14, 30, CaptionHeight})
        .setFontSize(CaptionSize);
    band.system(SystemData::Date, {x + 33, 14 + CaptionHeight, 30, ValueHeight}).setBold();
    band.text(QStringLiteral("Hora de Saída"), {x + 2, 24, 30, CaptionHeight})
        .setFontSize(CaptionSize);
    band.system(SystemData::Time, {x + 2, 24 + CaptionHeight, 30, ValueHeight}).setBold();

    // This full-width box lies under both the company and the document boxes, although it is drawn
    // here.
    band.rectangle({0, 38, Width, 10});
    labelled(band, QStringLiteral("Natureza da Operação"), QStringLiteral("Venda no Estado"), 2, 38,
             90);
    labelled(band, QStringLiteral("Condições de Pagamento"), m_sale.payment, 96, 38, 92);
}

void SaleOrderReport::customerBlock(ReportBand& band, const QVariantMap& customer,
                                    const QString& operatorName) {
    // A key missing from the map gives an invalid QVariant, whose text is empty, so no box needs
    // its own check.
    const auto field = [&customer](const char* name) {
        return customer.value(QString::fromLatin1(name)).toString();
    };
    band.rectangle({0, 50, Width, 40});
    labelled(band, QStringLiteral("Codigo"), shown(m_sale.customerCode, QStringLiteral("000")), 2,
             50, 18);
    // The name comes from the sale, while the address, tax and phone boxes come from the
    // customer's row, so the name can differ from the one now registered.
    labelled(band, QStringLiteral("Nome Cliente"), m_sale.customerName, 22, 50, 100);
    labelled(band, QStringLiteral("CPF / CNPJ"), field("CIC"), 124, 50, 64);
    labelled(band, QStringLiteral("Endereço"), field("Endereco"), 2, 60, 90);
    // The value under this caption is read from the column CARRO.
    labelled(band, QStringLiteral("Bairro"), field("CARRO"), 94, 60, 56);
    labelled(band, QStringLiteral("CEP:"), field("CEP"), 152, 60, 36);
    labelled(band, QStringLiteral("Municipio"), field("Cidade"), 2, 70, 60);
    labelled(band, QStringLiteral("Telefone:"), field("Fone"), 64, 70, 40);
    labelled(band, QStringLiteral("UF"), field("UF"), 106, 70, 12);
    labelled(band, QStringLiteral("Insc. Estadual / RG"), field("RG"), 120, 70, 68);
    labelled(band, QStringLiteral("Vendedor"), shown(m_sale.sellerCode, QStringLiteral("000")), 2,
             80, 30);
    labelled(band, QStringLiteral("Usuário Sistema"), operatorName, 34, 80, 90);
}

void SaleOrderReport::itemColumns() {
    auto& header = m_definition.columnHeader(7);
    auto& line = m_definition.detail(5);
    // Runs parallel to Columns, and index++ below walks both together. A column added there needs
    // its field here at the same position, or the index passes the end of this array.
    const QString fields[] = {CodeField, DescriptionField, QuantityField, UnitPriceField,
                              SubTotalField};
    int index = 0;
    // Heading and detail field take x, width and alignment from the same entry, so the figures
    // stay under their captions.
    for (const Column& column : Columns) {
        const QString caption = QString::fromUtf16(column.caption);
        const Qt::Alignment alignment =
            (column.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        header.text(caption, {column.x, 1, column.width, ValueHeight})
            .setBold()
            .setAlignment(alignment);
        line.field(fields[index++], {column.x, 0, column.width, ValueHeight})
            .setAlignment(alignment)
            .setCaption(caption);
    }
    header.line({0, 6.5}, {Width, 6.5});
}

void SaleOrderReport::summary(const CompanyData& company, const std::optional<PixCharge>& pix) {
    // The remarks and the strip go below the PIX code.
    const double pixHeight = pix ? PixReportBlock::height(PixSide) + 2 : 0;
    // Without a PIX code the remarks start at 22, the strip at 36, and its box ends at 60, which
    // leaves 2 mm. With one, all of these move down by pixHeight and the band grows by the same
    // amount.
    auto& band = m_definition.summary(62 + pixHeight);
    band.line({0, 1}, {Width, 1});
    const auto total = [&band](const QString& caption, const QString& value, double y) {
        band.text(caption, {110, y, 30, ValueHeight}).setBold();
        band.text(value, {142, y, 48, ValueHeight}).setAlignment(Qt::AlignRight | Qt::AlignTop);
    };
    band.text(QStringLiteral("Total de Itens:"), {0, 3, 28, ValueHeight}).setBold();
    // Adds quantities, not lines: 2 of one item and 0.5 of another make 2.5.
    band.sum(QuantityField, {28, 3, 20, ValueHeight}).setMask(QStringLiteral("###0.00"));
    band.text(QStringLiteral("SubTotal"), {110, 3, 30, ValueHeight}).setBold();
    band.sum(SubTotalField, {142, 3, 48, ValueHeight})
        .setMask(QStringLiteral("R$ ###,##0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The discount and the total are the values stored with the sale; only the subtotal above is
    // added up from the printed lines.
    total(QStringLiteral("Descontos:"),
          NumberFormat::format(m_sale.discount, QStringLiteral("#,##0.00")), 9);
    total(QStringLiteral("Valor Total:"),
          NumberFormat::format(m_sale.total, QStringLiteral("######0.00")), 15);

    // Starts 1 mm below the line at 22 where the remarks would otherwise begin. pixHeight includes
    // 2 mm extra, so the remarks line falls 1 mm under the block.
    if (pix)
        PixReportBlock::add(band, {PixLeft, 23}, Width - PixLeft, PixSide, *pix);
    const double remarks = 22 + pixHeight;
    band.line({0, remarks}, {Width, remarks});
    band.text(QStringLiteral("DADOS ADICIONAIS / OBS:"), {0, remarks + 1, 80, ValueHeight})
        .setBold();
    band.memo(m_sale.remarks, {0, remarks + 6, Width, ValueHeight}).setWordWrap();

    // The strip the customer signs and the shop keeps; below the remarks, however long.
    const double top = remarks + 14;
    band.line({0, top}, {Width, top}).setPenWidth(0.1);
    // The offsets that follow count from top and must stay within this box, which ends at top +
    // 24; the lowest text, the signature caption, ends at top + 23.
    band.rectangle({0, top + 2, Width, 22});
    band.text(QStringLiteral("Recebi(emos) de"), {2, top + 3, 30, ValueHeight});
    band.text(company.name, {32, top + 3, 116, ValueHeight}).setBold();
    band.text(QStringLiteral("Nº ") + m_sale.numberText(), {150, top + 3, 38, 7})
        .setAlignment(Qt::AlignRight | Qt::AlignTop)
        .setFontSize(12)
        .setBold();
    band.text(QStringLiteral("Data de Recebimento"), {2, top + 10, 40, CaptionHeight})
        .setFontSize(CaptionSize);
    // The two slashes leave gaps for a date to be written in by hand.
    band.text(QStringLiteral("/"), {14, top + 15, 3, ValueHeight});
    band.text(QStringLiteral("/"), {26, top + 15, 3, ValueHeight});
    band.line({60, top + 19}, {188, top + 19});
    band.text(QStringLiteral("Identificação Assinatura de Recebedor"),
              {60, top + 19, 128, CaptionHeight})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(CaptionSize);
}
