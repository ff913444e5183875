/*
 * Builds the payment booklet as a report definition over its own copy of the list. The constructor
 * first runs copy(), which takes the values and works out the PIX codes, because whether any row
 * got a code decides the widths that wide() uses. stub() and wide() then place the fields of one
 * leaf, and the report repeats that leaf for the rows of m_rows. Positions are in millimetres from
 * the leaf's top left corner.
 */
#include "finance/core/paymentbooklet.h"

#include "common/numberformat.h"
#include "data/cursor.h"
#include "finance/core/accountrules.h"
#include "pix/core/pixreportblock.h"
#include "pix/core/pixsettings.h"
#include "reporting/pagesetup.h"

using namespace AccountRules;

const QString PaymentBooklet::Title = QStringLiteral("Carnê");

namespace {

// 69 of the leaf's 72.8 mm, which leaves 3.8 mm between one frame and the next.
constexpr double LeafFrame = 69; // the part of a leaf that is drawn; the rest is for cutting
constexpr double StubWidth = 35;
// The stub ends at 35, so 5 mm stay free before the wide part, which runs from 40 to 182; the 190
// mm between the margins of an A4 sheet hold both.
constexpr double WideLeft = 40;
constexpr double WideWidth = 142;
constexpr double ColumnWidth = 33;
// The PIX code's column, at the right of the purchase and left of the amounts.
constexpr double PixWidth = 36;
constexpr double PixTop = 1;
constexpr double PixSide = 28;

const QString Notes = QStringLiteral("Observacoes");
// The code of each leaf and its caption, computed when the list is copied.
const PixReportBlock::Fields PixFields{QStringLiteral("PixCodigo"), QStringLiteral("PixTitulo"),
                                       QStringLiteral("PixValor"), QStringLiteral("PixChave")};

// The fields copied from the list, in the order of the rows; the code's fields follow them.
const QStringList& copiedFields() {
    // Built on the first call, so it does not depend on when the AccountRules names are
    // initialised. copy() appends values by position, so the order here must stay the one the
    // constructor gives m_rows, with the PIX fields last.
    static const QStringList fields{DueDate, IssueDate, Instalment, Code,
                                    Amount,  Name,      Reference,  Notes};
    return fields;
}

const Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;

} // namespace

PaymentBooklet::PaymentBooklet(const Cursor& list, const PixSettings& pix)
    : m_rows(copiedFields() +
             QStringList{PixFields.payload, PixFields.heading, PixFields.amount, PixFields.key}) {
    m_rows.setFormat(Code, QStringLiteral("000000"));
    m_rows.setFormat(Instalment, QStringLiteral("000000"));
    m_rows.setFormat(Amount, QStringLiteral("###,##0.00"));
    // Must come before wide(): the answer picks the layout, and it is true only if at least one
    // row got a code.
    const bool withPix = copy(list, pix);

    m_definition.setTitle(Title);
    m_definition.setPage(PageSetup::a4().withMargins(10));
    // The definition is given the address of a member, so the booklet has to live as long as its
    // definition is in use.
    m_definition.setSource(&m_rows);
    ReportFont font;
    font.size = 8;
    m_definition.setFont(font);
    // Of the 277 mm between the margins, 11 go to the title and three leaves take 218.4; a fourth
    // would need 291.2.
    m_definition.titleBand(11);
    auto& leaf = m_definition.detail(LeafHeight);
    stub(leaf);
    wide(leaf, withPix);
}

QString PaymentBooklet::pixTransactionId(const QVariant& document, const QVariant& instalment) {
    // Document 123, instalment 1 gives 000123P001, and with the prefix CARNE000123P001, 15
    // characters. The prefix is dropped only when the whole would pass TransactionIdWidth.
    const QString numbers = NumberFormat::format(document.toDouble(), QStringLiteral("000000")) +
                            QLatin1Char('P') +
                            NumberFormat::format(instalment.toDouble(), QStringLiteral("000"));
    const QString id = QStringLiteral("CARNE") + numbers;
    return id.size() <= PixCharge::TransactionIdWidth ? id : numbers;
}

bool PaymentBooklet::copy(const Cursor& list, const PixSettings& pix) {
    const PixSettings::Values settings = pix.read();
    // Codes need both the setting and a key; the receiver's name and city are read once here, not
    // for each row.
    const bool printed = settings.onPrintouts && !settings.key.isEmpty();
    const QString name = printed ? pix.receiverName(settings) : QString();
    const QString city = printed ? pix.receiverCity(settings) : QString();
    bool carried = false;
    const int count = list.isOpen() ? list.recordCount() : 0;
    for (int row = 1; row <= count; ++row) {
        QVariantList values;
        for (const QString& field : copiedFields())
            values << list.valueAt(row, field);
        // A paid instalment asks for nothing more.
        const std::optional<PixCharge> charge =
            !printed || isPaid(list.valueAt(row, PaymentDate))
                ? std::nullopt
                : PixCharge::make(
                      settings.key, name, city,
                      pixTransactionId(list.valueAt(row, Code), list.valueAt(row, Instalment)),
                      list.valueAt(row, Amount).toDouble());
        // make() returns an optional, so an open instalment may also get no code. A row without
        // one is appended with just the eight copied values.
        if (charge) {
            const QStringList caption = charge->caption();
            values << charge->payload() << caption.at(0) << caption.at(1) << caption.at(2);
            carried = true;
        }
        m_rows.append(values);
    }
    return carried;
}

// The stub: heading, then one framed cell per value, top to bottom.
void PaymentBooklet::stub(ReportBand& leaf) {
    leaf.rectangle({0, 0, StubWidth, LeafFrame});
    leaf.text(QStringLiteral("Carnê Pagamento"), {1, 1, StubWidth - 2, 5})
        .setBold()
        .setFontSize(9)
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The 62 mm below the heading are shared by eight cells of 7.75, so the last one, begun at
    // 61.25, ends on the frame at 69.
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
        // An empty field name marks an amount left open on the paper: only the currency sign is
        // printed.
        if (field.isEmpty())
            leaf.text(QStringLiteral("R$"), {1, y + 3.8, 6, 3.5});
        else
            leaf.field(field, {1, y + 3.5, StubWidth - 2, 4}).setAlignment(Right).setBold();
        y += cell;
    }
}

// The wide part: the customer, the purchase and the notes, with the amounts in a column at its
// right edge and, with PIX, the code in a column beside them.
void PaymentBooklet::wide(ReportBand& leaf, bool pix) {
    const double left = WideLeft;
    const double columnLeft = left + WideWidth - ColumnWidth;
    // The amounts begin at 149. With PIX the purchase ends at 113 and the code takes the 36 mm
    // between; without it the purchase runs up to 149.
    const double purchaseRight = pix ? columnLeft - PixWidth : columnLeft;
    leaf.rectangle({left, 0, WideWidth, LeafFrame});
    leaf.line({columnLeft, 0}, {columnLeft, 48});

    leaf.text(QStringLiteral("Cliente:"), {left + 2, 2, 14, 5}).setBold();
    leaf.field(Name, {left + 16, 2, purchaseRight - left - 18, 5});
    leaf.line({left, 9}, {purchaseRight, 9});
    leaf.text(QStringLiteral("Referência"), {left + 2, 10, 40, 3.5}).setFontSize(6);
    leaf.field(Reference, {left + 2, 13.5, purchaseRight - left - 4, 5});
    leaf.line({left, 20}, {purchaseRight, 20});
    // A third is about 24.3 mm with PIX and 36.3 without.
    const double third = (purchaseRight - left) / 3;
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
    leaf.line({left, 31}, {purchaseRight, 31});
    if (pix) {
        leaf.line({purchaseRight, 0}, {purchaseRight, 48});
        // One millimetre stays free on each side: from 114 to 148 in a column of 113 to 149.
        PixReportBlock::addFields(leaf, {purchaseRight + 1, PixTop}, PixWidth - 2, PixSide,
                                  PixFields);
    }

    // Five cells of 9.6 fill the 48 mm above the notes, so the horizontal line at 48 closes the
    // last one.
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
    leaf.memoField(Notes, {left + 2, 53, 138, 13}).setFixedHeight();
}
