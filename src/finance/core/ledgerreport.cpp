/*
 * Lays out the printed list of an account window and fills it with a copy of the cursor's rows.
 * One column table per kind drives everything: the fields copied, the headings in the title band,
 * the values in the detail line and the place of the total. The rows are copied first, then the
 * page is set, because the band widths come from its printable area. The total is taken as given
 * and not added up again here.
 */
#include "finance/core/ledgerreport.h"

#include "data/cursor.h"
#include "finance/core/accountrules.h"
#include "finance/core/cents.h"
#include "reporting/pagesetup.h"

using namespace AccountRules;

namespace {

// Positions and widths are in millimetres from the left margin; right marks a column aligned to
// the right.
struct Column {
    QString field;
    QString caption;
    double x;
    double width;
    bool right;
};

// The last column must end within the printable width: 142 + 53 = 195 for receivables, 170 + 20 =
// 190 for payables. The constructor finds the amount by position, 4 and 3 counted from zero, so
// moving a column means changing that too.
QList<Column> columns(LedgerProfile::Kind kind) {
    if (kind == LedgerProfile::Kind::Receivables)
        // Letter paper: 195.9 mm between the margins.
        return {
            {IssueDate, QStringLiteral("Emissão"), 0, 20, false},
            {Code, QStringLiteral("Codigo"), 21, 16, false},
            {Reference, QStringLiteral("Entrada"), 38, 55, false},
            {DueDate, QStringLiteral("Vencimento"), 94, 20, false},
            {Amount, QStringLiteral("Valor"), 115, 24, true},
            {Name, QStringLiteral("Nome"), 142, 53, false},
        };
    // A4: 190 mm between the margins.
    return {
        {IssueDate, QStringLiteral("Emissão"), 0, 20, false},
        {Reference, QStringLiteral("Saída"), 21, 50, false},
        {DueDate, QStringLiteral("Dt Venc."), 72, 20, false},
        {Amount, QStringLiteral("Valor"), 93, 24, true},
        {Name, QStringLiteral("Credor"), 120, 48, false},
        {PaymentDate, QStringLiteral("Data Pag"), 170, 20, false},
    };
}

QStringList fieldsOf(const QList<Column>& list) {
    QStringList fields;
    for (const Column& column : list)
        fields << column.field;
    return fields;
}

} // namespace

LedgerReport::LedgerReport(const LedgerProfile& profile, const Cursor& list, qint64 totalCents,
                           const QString& logoPath)
    : m_rows(fieldsOf(columns(profile.kind))) {
    const QList<Column> layout = columns(profile.kind);
    const bool receivables = profile.kind == LedgerProfile::Kind::Receivables;
    // Only the receivables layout has a code column to format.
    if (receivables)
        m_rows.setFormat(Code, QStringLiteral("000000"));
    m_rows.setFormat(Amount, QStringLiteral("###,##0.00"));
    // A closed list gives no rows, and the report is still built.
    const int count = list.isOpen() ? list.recordCount() : 0;
    // Cursor rows are numbered from 1, so the last one is count itself.
    for (int row = 1; row <= count; ++row) {
        QVariantList values;
        // Values follow the order of the fields m_rows was made with, which is how each value
        // meets its column.
        for (const QString& field : m_rows.fields())
            values << list.valueAt(row, field);
        m_rows.append(values);
    }

    m_definition.setTitle(profile.reportTitle);
    m_definition.setPage(receivables ? PageSetup::letter() : PageSetup::a4());
    // The definition keeps the address of m_rows, so the rows must live as long as it does; this
    // is why m_rows is declared first.
    m_definition.setSource(&m_rows);
    ReportFont font;
    font.size = 9;
    m_definition.setFont(font);
    const double width = m_definition.page().printableRect().width();

    // The band's 22 mm hold the title at 0 to 9, a rule at 14, the headings from 15 to 20 and a
    // rule at 21.
    auto& title = m_definition.titleBand(22);
    title.text(profile.reportTitle, {0, 0, width, 9})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(14)
        .setBold();
    title.line({0, 14}, {width, 14});
    auto& line = m_definition.detail(5);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    for (const Column& column : layout) {
        const QRectF rect{column.x, 0, column.width, 5};
        auto& heading = title.text(column.caption, rect.translated(0, 15)).setBold();
        auto& value = line.field(column.field, rect).setCaption(column.caption);
        if (column.right) {
            heading.setAlignment(right);
            value.setAlignment(right);
        }
    }
    title.line({0, 21}, {width, 21});

    // The total the window computed in cents: the exact sum of the amounts printed above.
    const Column& amount = layout.at(receivables ? 4 : 3);
    auto& summary = m_definition.summary(8);
    summary.line({0, 1}, {width, 1});
    summary.text(QStringLiteral("TOTAL"), {0, 2, 30, 5}).setBold();
    // Starts 20 mm further left for long totals yet keeps the amount column's right edge: for
    // receivables 95 + 44 = 139, the same as 115 + 24.
    summary.text(Cents::money(totalCents), {amount.x - 20, 2, amount.width + 20, 5})
        .setAlignment(right)
        .setBold();

    // The payables' footer is 16 mm high to hold the 14 mm picture placed 1 mm down.
    auto& footer = m_definition.pageFooter(receivables ? 5 : 16);
    if (!receivables && !logoPath.isEmpty())
        footer.picture(logoPath, {width / 2 - 20, 1, 40, 14});
}
