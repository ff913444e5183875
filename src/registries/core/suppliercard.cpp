/*
 * Builds a one-row report from the current supplier. One table of cells drives both data and
 * layout: its field names become the columns of the row, and its captions and widths place the
 * texts, so a cell added there is both loaded and printed. The constructor does all the work,
 * copying the display texts first, so later moves of the cursor do not change the card.
 */
#include "registries/core/suppliercard.h"

#include <QStringList>

#include "data/cursor.h"

namespace {

struct Cell {
    const char* caption;
    const char* field;
    double width; // mm
};

// The card's lines, left to right; each line spans the printable width of 190 mm.
const QList<QList<Cell>>& lines() {
    static const QList<QList<Cell>> list = {
        {{"Nome:", "Nome", 95}, {"Contato:", "Contato", 45}, {"CPF/CNPJ:", "CNPJ_CPF", 50}},
        {{"Tipo Serviço:", "TipoServico", 95},
         {"Telefone:", "Telefone", 45},
         {"Trasnportadora:", "Transportadora", 50}},
        {{"Condição Pagamento:", "CndPagamento", 70},
         {"Desconto %:", "Desconto", 35},
         {"Entrega (Dias):", "EntregaDias", 35},
         {"Situação:", "Situacao", 50}},
    };
    return list;
}

QStringList cardFields() {
    QStringList fields;
    for (const QList<Cell>& line : lines())
        for (const Cell& cell : line)
            fields << QString::fromUtf8(cell.field);
    return fields;
}

// In mm. A caption of 4, a space of 1 and a value of 5 take 10 of the 12 in a line.
constexpr double LineHeight = 12;
constexpr double CaptionHeight = 4;
constexpr double Gap = 2;

} // namespace

const QString SupplierCard::Title = QStringLiteral("Fornecedor");

SupplierCard::SupplierCard(const Cursor& suppliers)
    : m_row(cardFields()) {
    // The texts the screen shows, so numbers and masks print as they are read there.
    QVariantList values;
    // Values are matched to columns by position, so they are gathered in the row's own field
    // order.
    for (const QString& field : m_row.fields())
        values << suppliers.displayText(field);
    m_row.append(values);

    m_report.setTitle(Title);
    m_report.setPage(PageSetup::a4(QPageLayout::Portrait));
    // The report keeps a pointer to this object's row, so the two must live together; a copied
    // card would point into the original.
    m_report.setSource(&m_row);
    m_report.titleBand(14)
        .text(Title, {0, 0, 190, 9})
        .setFontSize(16)
        .setBold()
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Three lines give 12 * 3 + 2 = 38 mm; they start at 2, 14 and 26, and the frame below uses
    // the same height.
    ReportBand& detail = m_report.detail(LineHeight * lines().size() + Gap);
    double y = Gap;
    for (const QList<Cell>& line : lines()) {
        double x = 0;
        for (const Cell& cell : line) {
            // A cell of 95 mm gets 93 for its text, starting 1 mm in, which leaves 1 mm free on
            // each side.
            const double inner = cell.width - Gap;
            detail.text(QString::fromUtf8(cell.caption), {x + 1, y, inner, CaptionHeight})
                .setFontSize(8)
                .setBold();
            detail.field(QString::fromUtf8(cell.field), {x + 1, y + CaptionHeight + 1, inner, 5})
                .setCaption(QString::fromUtf8(cell.caption));
            x += cell.width;
        }
        y += LineHeight;
    }
    detail.rectangle({0, 0, 190, LineHeight * lines().size() + Gap});
}
