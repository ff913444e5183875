/*
 * Lays a receipt out in one of three page forms and returns it ready to print. make picks the form
 * and the number of copies, the constructor fills m_copies with one row per copy and sets it as
 * the definition's source, and one layOut method then describes a single detail band. The band
 * repeats for the rows, while its texts are taken from m_receipt when the layout is built, so the
 * copies do not differ. Boxes are {x, y, width, height} in millimetres at fixed positions.
 */
#include "receipts/core/receiptreport.h"

#include <QDir>

#include "receipts/core/receipttexts.h"
#include "reporting/pagesetup.h"

namespace {

// Two copies fill the printable 190 x 277 mm of an A4 page. Every wrapped text is held to its
// box, so a copy never grows: the longest texts the fields hold are cut at their box rather than
// pushing the second copy off the page (or the narrow receipt off its paper).
constexpr double Width = 190;
// Two copies take 2 x 138 = 276 mm of the 277 available, so even 1 mm more per copy would no
// longer fit.
constexpr double CopyHeight = 138;
// Drawn from y = 1, the frame ends at 135 and leaves 3 mm before the next copy begins.
constexpr double FrameHeight = 134;
const Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignTop;
const Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;

QString field(const DocumentFields& receipt, const char* name) {
    return receipt.value(QString::fromUtf8(name));
}

ReportItem& caption(ReportBand& band, const QString& text, const QRectF& rect) {
    return band.text(text, rect).setBold();
}

} // namespace

// The Narrow case leaves the switch and is built below it, so the function has a return on every
// path. The constructor is private, hence new here instead of std::make_unique.
std::unique_ptr<ReceiptReport> ReceiptReport::make(Layout layout, const DocumentFields& receipt,
                                                   int copies, const QString& logoPath,
                                                   const QString& programFolder) {
    switch (layout) {
    case Layout::Personalised: {
        std::unique_ptr<ReceiptReport> report(new ReceiptReport(receipt, 2));
        report->layOutPersonalised();
        return report;
    }
    case Layout::Standard: {
        // Anything other than 2 gives one copy: 0 or 3 from the caller prints a single receipt.
        std::unique_ptr<ReceiptReport> report(new ReceiptReport(receipt, copies == 2 ? 2 : 1));
        // absoluteFilePath leaves an absolute path unchanged and puts the program folder before a
        // relative one. The empty path is kept apart because it would otherwise resolve to the
        // folder itself.
        report->layOutStandard(logoPath.isEmpty() ? QString()
                                                  : QDir(programFolder).absoluteFilePath(logoPath));
        return report;
    }
    case Layout::Narrow:
        break;
    }
    std::unique_ptr<ReceiptReport> report(new ReceiptReport(receipt, 1));
    report->layOutNarrow();
    return report;
}

ReceiptReport::ReceiptReport(const DocumentFields& receipt, int copies)
    : m_receipt(receipt)
    , m_copies({QStringLiteral("Via")}) {
    // The rows hold just the copy number, 1 and then 2, in the column "Via"; it is their count
    // that decides how often the band prints.
    for (int copy = 1; copy <= copies; ++copy)
        m_copies.append({copy});
    // The definition gets the address of a member, so both must live in the same object. m_copies
    // is declared before m_definition and is therefore destroyed after it.
    m_definition.setSource(&m_copies);
}

void ReceiptReport::layOutPersonalised() {
    m_definition.setTitle(ReceiptTexts::number(m_receipt));
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));
    auto& copy = m_definition.detail(CopyHeight);
    copy.rectangle({0, 1, Width, FrameHeight}).setPenWidth(0.5);
    copy.text(QStringLiteral("RECIBO"), {6, 5, 60, 10}).setFontSize(20).setBold();
    copy.text(ReceiptTexts::number(m_receipt), {70, 7, 45, 8}).setFontSize(14).setBold();
    caption(copy, QStringLiteral("Valor R$"), {117, 8, 24, 7}).setFontSize(12);
    // The box spans 141 to 185; the amount's own rectangle is 1 mm narrower at either side and
    // starts 2.5 mm lower, which brings the figure towards the middle.
    copy.rectangle({141, 5, 44, 12});
    copy.text(ReceiptTexts::amountBox(m_receipt), {142, 7.5, 42, 7})
        .setFontSize(12)
        .setBold()
        .setAlignment(Centre);
    // The clause follows the sentence however long it is, inside the same box.
    copy.memo(ReceiptTexts::payerSentence(m_receipt) + QStringLiteral("\n\n") +
                  ReceiptTexts::closingClause(),
              {6, 22, 178, 68})
        .setFontSize(11)
        .setWordWrap()
        .setFixedHeight();
    // The sentence box above ends at 22 + 68 = 90, which leaves 3 mm before this row whatever the
    // length of the text.
    copy.text(ReceiptTexts::placeAndDate(m_receipt), {6, 93, 178, 6})
        .setFontSize(11)
        .setAlignment(Right);
    // The line runs from 45 to 145, centre 95; the text boxes below have the same centre (6 + 178
    // / 2), so name and numbers line up under it.
    copy.line({45, 114}, {145, 114});
    copy.text(field(m_receipt, "Emitente"), {6, 115, 178, 5}).setBold().setAlignment(Centre);
    copy.text(QStringLiteral("RG/IE Nº ") + field(m_receipt, "Rgemitente"), {6, 120, 178, 5})
        .setFontSize(9)
        .setAlignment(Centre);
    copy.text(QStringLiteral("CPF/CNPJ Nº ") + field(m_receipt, "Cpf"), {6, 125, 178, 5})
        .setFontSize(9)
        .setAlignment(Centre);
}

// Expects logoPath already resolved by make, and passes an empty one on as it is.
void ReceiptReport::layOutStandard(const QString& logoPath) {
    m_definition.setTitle(ReceiptTexts::number(m_receipt));
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));
    auto& copy = m_definition.detail(CopyHeight);
    // The frame: a double border around the copy.
    copy.rectangle({0, 1, Width, FrameHeight}).setPenWidth(0.6);
    // The outer border starts at y = 1, so a 1.5 mm inset puts this one at 2.5; it ends at 133.5
    // against 135 outside.
    copy.rectangle({1.5, 2.5, Width - 3, FrameHeight - 3}).setPenWidth(0.2);
    // The logo is fitted into 38 x 24 mm without distortion. The box ends at x = 186, inside the
    // inner border at 188.5, and at y = 29, above the payer row at 32.
    copy.picture(logoPath, {148, 5, 38, 24}).setKeepAspect(true);
    copy.text(ReceiptTexts::number(m_receipt), {6, 5, 80, 10}).setFontSize(18).setBold();

    caption(copy, QStringLiteral("Nº"), {6, 19, 8, 6}).setFontSize(11);
    copy.text(field(m_receipt, "Codigo"), {14, 19, 30, 6}).setFontSize(11);
    caption(copy, QStringLiteral("R$"), {52, 19, 8, 6}).setFontSize(11);
    copy.rectangle({60, 16, 70, 11});
    copy.text(ReceiptTexts::amountBox(m_receipt), {61, 18.5, 68, 7})
        .setFontSize(12)
        .setBold()
        .setAlignment(Centre);

    caption(copy, QStringLiteral("Recebi(emos) de:"), {6, 32, 32, 5});
    // From here the rows are stacked with 1 mm between them: this box ends at 32 + 9 = 41 and the
    // address starts at 42, ends at 51, and the amount starts at 52. A taller box means moving the
    // rows below it.
    copy.memo(field(m_receipt, "Reci"), {38, 32, 146, 9}).setWordWrap().setFixedHeight();
    caption(copy, QStringLiteral("Endereço:"), {6, 42, 20, 5});
    copy.memo(field(m_receipt, "End"), {26, 42, 158, 9}).setWordWrap().setFixedHeight();
    copy.memo(ReceiptTexts::importanceLine(m_receipt), {6, 52, 178, 13})
        .setWordWrap()
        .setFixedHeight();
    caption(copy, QStringLiteral("Referente:"), {6, 66, 22, 5});
    copy.memo(field(m_receipt, "Referente"), {28, 66, 156, 13}).setWordWrap().setFixedHeight();
    copy.text(ReceiptTexts::placeAndDate(m_receipt), {6, 80, 178, 5}).setAlignment(Right);
    caption(copy, QStringLiteral("Emitente:"), {6, 88, 20, 5});
    copy.text(field(m_receipt, "Emitente"), {26, 88, 158, 5});
    caption(copy, QStringLiteral("Endereço:"), {6, 94, 20, 5});
    copy.text(field(m_receipt, "End2"), {26, 94, 158, 5});
    copy.text(QStringLiteral("CPF/CNPJ Nº ") + field(m_receipt, "Cpf"), {6, 100, 178, 5});
    caption(copy, QStringLiteral("Observações:"), {6, 107, 26, 5});
    copy.memo(field(m_receipt, "Obs_recibo"), {32, 107, 152, 13}).setWordWrap().setFixedHeight();
    // The date and time come from the report system, not from the receipt, whose own date is in
    // the placeAndDate row.
    copy.system(SystemData::DateTime, {6, 125, 80, 5}).setFontSize(8);
}

void ReceiptReport::layOutNarrow() {
    constexpr double x = 2;
    // With a margin of 2 mm on both sides, 79.6 - 4 leaves 75.6 mm for text.
    constexpr double w = NarrowWidth - 2 * x;
    constexpr double h = 4;
    m_definition.setTitle(ReceiptTexts::narrowNumber(m_receipt));
    m_definition.setPage(PageSetup::custom(NarrowWidth, NarrowHeight));
    ReportFont font;
    font.size = 8;
    m_definition.setFont(font);

    // The band stays 3.3 mm below the paper height of 127.3; a band taller than the paper could
    // not fit on one page.
    auto& copy = m_definition.detail(124);
    copy.text(QStringLiteral("RECIBO"), {x, 3, w, 6})
        .setFontSize(12)
        .setBold()
        .setAlignment(Centre);
    copy.text(ReceiptTexts::narrowNumber(m_receipt), {x, 10, w, 5})
        .setFontSize(9)
        .setBold()
        .setAlignment(Centre);
    copy.text(ReceiptTexts::narrowValue(m_receipt), {x, 16, w, 5})
        .setFontSize(10)
        .setBold()
        .setAlignment(Centre);
    caption(copy, QStringLiteral("Recebi(emos) de:"), {x, 23, w, h});
    copy.memo(field(m_receipt, "Reci"), {x, 27, w, 8}).setWordWrap().setFixedHeight();
    caption(copy, QStringLiteral("CPF/CNPJ:"), {x, 36, 16, h});
    // The label takes 16 mm, so the number starts at x = 18 and keeps the remaining 59.6 mm.
    copy.text(field(m_receipt, "Cpfpagador"), {x + 16, 36, w - 16, h});
    caption(copy, QStringLiteral("A importância supra de:"), {x, 41, w, h});
    // Sentence and clause share one box, so the clause moves up or down with the sentence's
    // length. The box ends at 45 + 57 = 102, just before the place and date at 103.
    copy.memo(ReceiptTexts::narrowAmountSentence(m_receipt) + QStringLiteral("\n\n") +
                  ReceiptTexts::closingClause(),
              {x, 45, w, 57})
        .setWordWrap()
        .setFixedHeight();
    copy.memo(ReceiptTexts::placeAndDate(m_receipt), {x, 103, w, 8}).setWordWrap().setFixedHeight();
    copy.line({x + 6, 114}, {x + w - 6, 114});
    copy.text(field(m_receipt, "Emitente"), {x, 115, w, h}).setAlignment(Centre);
    copy.text(QStringLiteral("CPF/CNPJ: ") + field(m_receipt, "Cpf"), {x, 109, w, h})
        .setAlignment(Centre);
}
