/*
 * Builds the two customer printouts, a card for one row and a list for the whole view. Each
 * factory copies the cursor's values into m_rows, then lays out bands that refer to those values
 * by field name. A field must therefore be among the names given to the constructor before a
 * layout can print it. Positions and sizes are in millimetres.
 */
#include "registries/core/customerreport.h"

#include "data/cursor.h"
#include "reporting/pagesetup.h"

namespace {

const QString CodeFormat = QStringLiteral("000000");

// The fields copied for the card, in the order the values are appended. A field added to
// layOutCard() has to be added here as well.
const QStringList& cardFields() {
    static const QStringList fields{
        QStringLiteral("Codigo"),   QStringLiteral("Nome"),    QStringLiteral("CIC"),
        QStringLiteral("RG"),       QStringLiteral("Celular"), QStringLiteral("CEP"),
        QStringLiteral("Endereco"), QStringLiteral("CARRO"),   QStringLiteral("Cidade"),
        QStringLiteral("UF"),       QStringLiteral("Apelido"), QStringLiteral("Email"),
        QStringLiteral("Obs"),
    };
    return fields;
}

// One column of the list. Each starts 1 mm after the one before it ends: Nome starts at 15 and is
// 58 wide, so it ends at 73 and CIC starts at 74. UF ends at 276 of the 277 available, so widening
// a column means shifting those after it and taking the space from another.
struct ListColumn {
    const char16_t* field;
    const char16_t* caption;
    double x;
    double width;
};

// Across the printable width of A4 landscape (277 mm).
constexpr ListColumn ListColumns[] = {
    {u"Codigo", u"Codigo", 0, 14},  {u"Nome", u"Nome", 15, 58},
    {u"CIC", u"CNPJ/ CPF", 74, 30}, {u"RG", u"RG/ IE", 105, 24},
    {u"CEP", u"CEP", 130, 17},      {u"Endereco", u"Endereço", 148, 55},
    {u"CARRO", u"Bairro", 204, 30}, {u"Cidade", u"Cidade", 235, 32},
    {u"UF", u"UF", 268, 8},
};

// Taken from the same table that places the columns, so the copied fields and the printed ones
// cannot drift apart.
QStringList listFields() {
    QStringList fields;
    for (const ListColumn& column : ListColumns)
        fields << QString::fromUtf16(column.field);
    return fields;
}

// A caption and its value on one line of the card.
void labelled(ReportBand& band, const QString& caption, const QString& field, double x, double y,
              double captionWidth, double width) {
    // The width is that of the value alone. Nome, at x 40 with a caption of 13 and a value of 137,
    // puts its value at 53 and ends at 190, the right edge of the card.
    band.text(caption, {x, y, captionWidth, 5}).setBold();
    band.field(field, {x + captionWidth, y, width, 5});
}

} // namespace

const QString CustomerReport::CardTitle = QStringLiteral("Cadastro Cliente");
const QString CustomerReport::ListTitle = QStringLiteral("Lista Clientes");

CustomerReport::CustomerReport(const QStringList& fields)
    : m_rows(fields) {
    m_rows.setFormat(QStringLiteral("Codigo"), CodeFormat);
    // The definition is given the address of a member. Reports are handed out by unique_ptr, so
    // that address stays the same when ownership moves, and m_rows, declared first, is destroyed
    // after the definition.
    m_definition.setSource(&m_rows);
}

std::unique_ptr<CustomerReport> CustomerReport::card(const Cursor& customers) {
    // Uses new directly because make_unique cannot reach the private constructor.
    std::unique_ptr<CustomerReport> report(new CustomerReport(cardFields()));
    // A closed or empty cursor still yields a laid out report, only without a row.
    if (customers.isOpen() && !customers.isEmpty()) {
        QVariantList values;
        for (const QString& field : cardFields())
            values << customers.value(field);
        report->m_rows.append(values);
    }
    report->layOutCard();
    return report;
}

std::unique_ptr<CustomerReport> CustomerReport::list(const Cursor& customers) {
    const QStringList fields = listFields();
    std::unique_ptr<CustomerReport> report(new CustomerReport(fields));
    // A closed cursor counts as no rows, so the loop is skipped and the report has its layout
    // alone.
    const int count = customers.isOpen() ? customers.recordCount() : 0;
    // Rows are numbered from 1. valueAt() takes the row number, so the loop never steps the
    // cursor.
    for (int row = 1; row <= count; ++row) {
        QVariantList values;
        for (const QString& field : fields)
            values << customers.valueAt(row, field);
        report->m_rows.append(values);
    }
    report->layOutList();
    return report;
}

void CustomerReport::layOutCard() {
    m_definition.setTitle(CardTitle);
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));
    auto& title = m_definition.titleBand(14);
    title.text(CardTitle, {0, 0, 190, 9})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(16)
        .setBold();
    title.line({0, 11}, {190, 11});

    // The lines stand 8 mm apart, from y 2 to y 42. The notes below them start at 47 and are 5
    // high, which fills the band's 52 exactly, so another line needs a taller band.
    auto& card = m_definition.detail(52);
    labelled(card, QStringLiteral("Codigo"), QStringLiteral("Codigo"), 0, 2, 16, 22);
    labelled(card, QStringLiteral("Nome"), QStringLiteral("Nome"), 40, 2, 13, 137);
    labelled(card, QStringLiteral("CPF/CNPJ"), QStringLiteral("CIC"), 0, 10, 22, 44);
    labelled(card, QStringLiteral("RG/IE"), QStringLiteral("RG"), 68, 10, 14, 44);
    labelled(card, QStringLiteral("CELULAR"), QStringLiteral("Celular"), 128, 10, 20, 42);
    labelled(card, QStringLiteral("CEP"), QStringLiteral("CEP"), 0, 18, 10, 24);
    labelled(card, QStringLiteral("Endereço"), QStringLiteral("Endereco"), 36, 18, 20, 86);
    labelled(card, QStringLiteral("Bairro"), QStringLiteral("CARRO"), 124, 18, 15, 51);
    labelled(card, QStringLiteral("Cidade"), QStringLiteral("Cidade"), 0, 26, 16, 48);
    labelled(card, QStringLiteral("UF"), QStringLiteral("UF"), 66, 26, 8, 10);
    labelled(card, QStringLiteral("Contato"), QStringLiteral("Apelido"), 86, 26, 18, 40);
    labelled(card, QStringLiteral("Email"), QStringLiteral("Email"), 0, 34, 16, 174);
    card.text(QStringLiteral("Observações:"), {0, 42, 40, 5}).setBold();
    card.memoField(QStringLiteral("Obs"), {0, 47, 190, 5}).setWordWrap();
}

void CustomerReport::layOutList() {
    m_definition.setTitle(ListTitle);
    m_definition.setPage(PageSetup::a4(QPageLayout::Landscape));
    m_definition.titleBand(12)
        .text(ListTitle, {0, 0, 277, 8})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    auto& header = m_definition.columnHeader(7);
    auto& line = m_definition.detail(5);
    // One pass places both the heading and the field, with the same x and width, so each heading
    // stands over its values.
    for (const ListColumn& column : ListColumns) {
        const QString caption = QString::fromUtf16(column.caption);
        header.text(caption, {column.x, 0, column.width, 5}).setFontSize(8).setBold();
        line.field(QString::fromUtf16(column.field), {column.x, 0, column.width, 5})
            .setFontSize(8)
            .setCaption(caption);
    }
    header.line({0, 6}, {277, 6});
    m_definition.pageFooter(7)
        .system(SystemData::PageNumber, {277, 1, 0, 5})
        .setAlignment(Qt::AlignRight | Qt::AlignTop)
        .setFontSize(8);
}
