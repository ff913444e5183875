#include "finance/core/paymentbooklet.h"

#include "data/cursor.h"
#include "finance/core/accountrules.h"
#include "reporting/pagesetup.h"

using namespace AccountRules;

const QString PaymentBooklet::Title = QStringLiteral("Carnê");

namespace {

constexpr double LeafFrame = 69; // the part of a leaf that is drawn; the rest is for cutting
constexpr double StubWidth = 35;
constexpr double WideLeft = 40;
constexpr double WideWidth = 142;
constexpr double ColumnWidth = 33;

const Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;

} // namespace

PaymentBooklet::PaymentBooklet(const Cursor& list)
    : m_rows({DueDate, IssueDate, Instalment, Code, Amount, Name, Reference,
              QStringLiteral("Observacoes")}) {
    m_rows.setFormat(Code, QStringLiteral("000000"));
    m_rows.setFormat(Instalment, QStringLiteral("000000"));
    m_rows.setFormat(Amount, QStringLiteral("###,##0.00"));
    const int count = list.isOpen() ? list.recordCount() : 0;
    for (int row = 1; row <= count; ++row) {
        QVariantList values;
        for (const QString& field : m_rows.fields())
            values << list.valueAt(row, field);
        m_rows.append(values);
    }

    m_definition.setTitle(Title);
    m_definition.setPage(PageSetup::a4().withMargins(10));
    m_definition.setSource(&m_rows);
    ReportFont font;
    font.size = 8;
    m_definition.setFont(font);
    m_definition.titleBand(11);
    auto& leaf = m_definition.detail(LeafHeight);
    stub(leaf);
    wide(leaf);
}

// The stub: heading, then one framed cell per value, top to bottom.
void PaymentBooklet::stub(ReportBand& leaf) {
    leaf.rectangle({0, 0, StubWidth, LeafFrame});
    leaf.text(QStringLiteral("Carnê Pagamento"), {1, 1, StubWidth - 2, 5})
        .setBold()
        .setFontSize(9)
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const double cell = (LeafFrame - 7) / 8;
    const QList<std::pair<QString, QString>> cells{
        {QStringLiteral("Data Compra"), IssueDate},   {QStringLiteral("Vencimento"), DueDate},
        {QStringLiteral("Nº Parcela: "), Instalment}, {QStringLiteral("Nº Documento"), Code},
        {QStringLiteral("Valor Documento"), Amount},  {QStringLiteral("(+) Acrescimos"), QString()},
        {QStringLiteral("(-) Descontos"), QString()}, {QStringLiteral("Valor Cobrado"), QString()},
    };
    double y = 7;
    for (const auto& [caption, field] : cells) {
        leaf.line({0, y}, {StubWidth, y});
        leaf.text(caption, {1, y + 0.5, StubWidth - 2, 3.5}).setFontSize(6);
        if (field.isEmpty())
            leaf.text(QStringLiteral("R$"), {1, y + 3.8, 6, 3.5});
        else
            leaf.field(field, {1, y + 3.5, StubWidth - 2, 4}).setAlignment(Right).setBold();
        y += cell;
    }
}

// The wide part: the customer, the purchase and the notes, with the amounts in a column at its
// right edge.
void PaymentBooklet::wide(ReportBand& leaf) {
    const double left = WideLeft;
    const double columnLeft = left + WideWidth - ColumnWidth;
    leaf.rectangle({left, 0, WideWidth, LeafFrame});
    leaf.line({columnLeft, 0}, {columnLeft, 48});

    leaf.text(QStringLiteral("Cliente:"), {left + 2, 2, 14, 5}).setBold();
    leaf.field(Name, {left + 16, 2, columnLeft - left - 18, 5});
    leaf.line({left, 9}, {columnLeft, 9});
    leaf.text(QStringLiteral("Referência"), {left + 2, 10, 40, 3.5}).setFontSize(6);
    leaf.field(Reference, {left + 2, 13.5, columnLeft - left - 4, 5});
    leaf.line({left, 20}, {columnLeft, 20});
    const double third = (columnLeft - left) / 3;
    const QList<std::pair<QString, QString>> purchase{
        {QStringLiteral("Data Compra"), IssueDate},
        {QStringLiteral("Nº Documento"), Code},
        {QStringLiteral("Parcela Nº:"), Instalment},
    };
    for (int i = 0; i < purchase.size(); ++i) {
        const double x = left + i * third;
        if (i > 0)
            leaf.line({x, 20}, {x, 31});
        leaf.text(purchase.at(i).first, {x + 2, 21, third - 4, 3.5}).setFontSize(6);
        leaf.field(purchase.at(i).second, {x + 2, 24.5, third - 4, 5});
    }
    leaf.line({left, 31}, {columnLeft, 31});

    const double cell = 48.0 / 5;
    const QList<std::pair<QString, QString>> amounts{
        {QStringLiteral("Vencimento"), DueDate},       {QStringLiteral("Valor Documento"), Amount},
        {QStringLiteral("(+) Acrescimos"), QString()}, {QStringLiteral("(-) Descontos"), QString()},
        {QStringLiteral("Valor Cobrado"), QString()},
    };
    for (int i = 0; i < amounts.size(); ++i) {
        const double y = i * cell;
        if (i > 0)
            leaf.line({columnLeft, y}, {left + WideWidth, y});
        leaf.text(amounts.at(i).first, {columnLeft + 1, y + 0.5, ColumnWidth - 2, 3.5})
            .setFontSize(6);
        if (amounts.at(i).second.isEmpty())
            leaf.text(QStringLiteral("R$"), {columnLeft + 1, y + 4.5, 6, 3.5});
        else
            leaf.field(amounts.at(i).second, {columnLeft + 1, y + 4, ColumnWidth - 2, 4.5})
                .setAlignment(Right)
                .setBold();
    }
    leaf.line({left, 48}, {left + WideWidth, 48});
    leaf.text(QStringLiteral("Observações:"), {left + 2, 49, 30, 3.5}).setFontSize(6);
    // Held to its box: a long note never pushes the next leaf off its place.
    leaf.memoField(QStringLiteral("Observacoes"), {left + 2, 53, 138, 13}).setFixedHeight();
}
