/*
 * Builds the printed promissory note as a single detail band on a portrait A4 page. make returns a
 * finished object: the constructor copies the fields, sets title, page and font, then places the
 * items by {x, y, width, height}. Texts composed of several fields come from NoteTexts, while
 * single fields are read directly from the copy. Positions are fixed, so moving or enlarging one
 * box means checking its neighbours.
 */
#include "receipts/core/notereport.h"

#include "receipts/core/notetexts.h"
#include "reporting/pagesetup.h"

namespace {

// The wrapped texts are held to their boxes: the note never grows out of its frame.
constexpr double Width = 190;
// The lowest box, Msg, ends at 135 + 12 = 147, just inside the inner border, which ends at 1.5 +
// 147 = 148.5.
constexpr double FrameHeight = 150;
const Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignTop;

QString field(const DocumentFields& note, const char* name) {
    return note.value(QString::fromUtf8(name));
}

ReportItem& caption(ReportBand& band, const QString& text, const QRectF& rect) {
    return band.text(text, rect).setBold();
}

} // namespace

std::unique_ptr<NoteReport> NoteReport::make(const DocumentFields& note) {
    return std::unique_ptr<NoteReport>(new NoteReport(note));
}

NoteReport::NoteReport(const DocumentFields& note)
    : m_note(note) {
    m_definition.setTitle(QStringLiteral("NOTA PROMISSÓRIA ") + NoteTexts::number(m_note));
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));
    ReportFont font;
    font.size = 11;
    m_definition.setFont(font);

    auto& page = m_definition.detail(FrameHeight + 4);
    // The frame: a double border around the note.
    page.rectangle({0, 0, Width, FrameHeight}).setPenWidth(0.6);
    // Inset by 1.5 on each side, hence 3 less in width and in height.
    page.rectangle({1.5, 1.5, Width - 3, FrameHeight - 3}).setPenWidth(0.2);
    page.text(QStringLiteral("NOTA PROMISSÓRIA"), {6, 5, 100, 10}).setFontSize(18).setBold();
    page.text(NoteTexts::number(m_note), {106, 7, 34, 8}).setFontSize(13).setBold();
    page.rectangle({142, 4, 44, 12});
    page.text(NoteTexts::amountBox(m_note), {143, 6.5, 42, 7})
        .setFontSize(12)
        .setBold()
        .setAlignment(Centre);

    page.text(NoteTexts::dueLine(m_note), {6, 20, 178, 6}).setBold();
    page.memo(field(m_note, "Aos"), {6, 28, 178, 6}).setWordWrap().setFixedHeight();
    page.text(QStringLiteral("pagarei por esta única via de nota promissória"), {6, 36, 178, 6});
    page.text(QStringLiteral("à"), {6, 43, 6, 6});
    page.memo(NoteTexts::payee(m_note), {12, 43, 172, 6}).setBold().setWordWrap().setFixedHeight();
    // The amount in words gets 18 of height where the other rows have 6; it ends at 69, before the
    // "Pagável em" row at 72.
    page.memo(NoteTexts::quantity(m_note), {6, 51, 178, 18}).setWordWrap().setFixedHeight();
    caption(page, QStringLiteral("Pagável em"), {6, 72, 24, 6});
    page.text(NoteTexts::payablePlace(m_note), {30, 72, 154, 6});

    caption(page, QStringLiteral("EMITENTE"), {6, 82, 30, 5});
    page.text(field(m_note, "Emitente"), {36, 82, 148, 5});
    caption(page, QStringLiteral("CPF / CNPJ"), {6, 88, 30, 5});
    page.text(field(m_note, "Cpf_emitente"), {36, 88, 148, 5});
    caption(page, QStringLiteral("Endereço"), {6, 94, 30, 5});
    page.memo(field(m_note, "End_emitente"), {36, 94, 148, 10}).setWordWrap().setFixedHeight();
    page.text(NoteTexts::placeAndDate(m_note), {6, 108, 178, 6})
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    page.line({100, 126}, {184, 126});
    // Same left edge and width (184 - 100 = 84) as the line above it, so the centred word sits
    // under the line's middle.
    page.text(QStringLiteral("assinatura"), {100, 127, 84, 5}).setFontSize(9).setAlignment(Centre);
    caption(page, QStringLiteral("Observações:"), {6, 135, 26, 5}).setFontSize(10);
    page.memo(field(m_note, "Msg"), {32, 135, 152, 12})
        .setFontSize(10)
        .setWordWrap()
        .setFixedHeight();
}
