/*
 * Builds the printable voucher as a report with one detail band, repeated for each company record.
 * The constructor first copies the company names into m_companies, then makes that list the
 * report's source, and layOut() places the texts. Only the signature name varies from band to
 * band; logo, amount and customer are the same on each.
 */
#include "sales/core/exchangevoucherreport.h"

#include "registries/core/company.h"
#include "reporting/pagesetup.h"

const QString ExchangeVoucherReport::Title = QStringLiteral("Vale Troca e Devoluções");
const QString ExchangeVoucherReport::Heading = QStringLiteral("BÔNUS TROCA E DEVOLUÇÕES ");

namespace {

const QString CompanyField = QStringLiteral("Empresa");

// Two vouchers fit one page of the printable 190 × 277 mm.
constexpr double Width = 190;
// The frame ends 8 mm before its band does, which separates two vouchers on a page.
constexpr double FrameHeight = 128;
// Two bands take 272 of the 277 mm; a third would need 408.
constexpr double BandHeight = 136;

} // namespace

ExchangeVoucherReport::ExchangeVoucherReport(const Database& db,
                                             const ExchangeVoucher::Printed& printed)
    : m_companies({CompanyField}) {
    const Company company(db);
    for (const CompanyData& row : company.all())
        m_companies.append({row.name});
    // The definition is given the list's address, so the list must live as long. Being declared
    // first, m_companies is destroyed after m_definition.
    m_definition.setSource(&m_companies);
    layOut(printed, company.issuer().logoPath);
}

void ExchangeVoucherReport::layOut(const ExchangeVoucher::Printed& printed,
                                   const QString& logoPath) {
    m_definition.setTitle(Title);
    m_definition.setPage(PageSetup::a4(QPageLayout::Portrait));

    // Positions below are millimetres from the band's corner, as x, y, width and height.
    auto& voucher = m_definition.detail(BandHeight);
    voucher.rectangle({0, 0, Width, FrameHeight}).setPenWidth(0.5);
    voucher.picture(logoPath, {4, 4, 36, 26});

    voucher.text(Heading, {44, 7, 86, 8}).setFontSize(14).setBold();
    // This bar and the one at 184 enclose the amount, whose box runs from 132 to 184.
    voucher.text(QStringLiteral("|"), {130, 7, 2, 8}).setFontSize(14).setBold();
    voucher.text(printed.value, {132, 7, 52, 8})
        .setFontSize(12)
        .setBold()
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    voucher.text(QStringLiteral("|"), {184, 7, 2, 8}).setFontSize(14).setBold();
    voucher.line({44, 17}, {186, 17});

    voucher.text(QStringLiteral("Pague por este"), {8, 36, 60, 7}).setFontSize(13).setBold();
    voucher.text(QStringLiteral("Vale a quantia de "), {8, 47, 38, 6}).setFontSize(11);
    // Starts at 46, where the label before it ends (8 + 38).
    voucher.memo(printed.words, {46, 47, 138, 6}).setFontSize(11).setBold().setWordWrap();
    voucher.text(QStringLiteral("em"), {8, 62, 8, 6}).setFontSize(11);
    voucher.text(printed.kind, {17, 62, 80, 6}).setFontSize(11).setBold();
    voucher.text(QStringLiteral("A"), {8, 72, 8, 6}).setFontSize(11);
    voucher.text(printed.customer, {17, 72, 167, 6}).setFontSize(11).setBold();
    voucher.text(printed.placeAndDate, {84, 84, 100, 6})
        .setFontSize(11)
        .setAlignment(Qt::AlignRight | Qt::AlignTop);

    voucher.line({100, 102}, {184, 102});
    // A field, not a fixed text, so each band takes the name from its own record. It spans the
    // same 84 mm as the signature line above it.
    voucher.field(CompanyField, {100, 103, 84, 5}).setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    voucher.text(QStringLiteral("OBSERVAÇÕES: "), {8, 110, 60, 5}).setBold();
    voucher.memo(printed.remarks, {8, 116, 176, 5}).setWordWrap();
}
