/*
 * Lays out one product label per detail band, in one of two column layouts. The constructor sets
 * the title and source, then one layout method sets the page and places the fields. Positions are
 * millimetres from the label's top left corner, and widths derive from the column width, so the
 * page has to be set before it is read.
 */
#include "products/core/labelreport.h"

namespace {

const QString Codigo = QStringLiteral("Codigo");
const QString Descricao = QStringLiteral("Descricao");
const QString Valor = QStringLiteral("Valor");
const QString Unidade = QStringLiteral("Unidade");

} // namespace

LabelReport::LabelReport(RecordSource& products, Layout layout) {
    m_report.setTitle(title());
    // The report refers to the caller's source rather than to records of its own, so the source
    // has to outlive it.
    m_report.setSource(&products);
    if (layout == Layout::Padrao)
        padrao();
    else
        gondola();
}

QString LabelReport::title() {
    return QStringLiteral("Etiquetas");
}

QString LabelReport::layoutName(Layout layout) {
    return layout == Layout::Padrao ? QStringLiteral("Padrão") : QStringLiteral("Gôndola");
}

void LabelReport::padrao() {
    m_report.setPage(PageSetup::a4().withMargins(8, 10, 8, 10).withColumns(PadraoColumns));
    const double width = m_report.page().columnWidth();
    // Six labels of 44 mm fill 264 of the 277 mm between the margins; the last fields end at 41,
    // leaving 3 mm before the next cut line.
    ReportBand& label = m_report.detail(44);
    label.text(QLatin1String(CutLine), {0, 0, width, 4})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(7);
    // Two lines at most: a longer name is cut rather than moving the label off the sheet's pitch.
    label.memoField(Descricao, {1, 4, width - 2, 7.5})
        .setFixedHeight()
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(8)
        .setBold();
    label.field(Codigo, {0, 12, width, 4})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(7);
    label.barcodeField(Codigo, {0, 16.5, width, 18}).setBarcodeFallback();
    label.field(Unidade, {2, 36, 12, 5}).setFontSize(8);
    // Shares the unit's line but spans the whole column, so the price is centred on the label and
    // not on the space beside the unit.
    label.field(Valor, {0, 36, width, 5})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(10)
        .setBold();
}

void LabelReport::gondola() {
    m_report.setPage(PageSetup::a4().withMargins(8, 10, 8, 10).withColumns(GondolaColumns));
    const double width = m_report.page().columnWidth();
    ReportBand& label = m_report.detail(36);
    label.text(QLatin1String(CutLine), {0, 0, width, 4})
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop)
        .setFontSize(7);
    // Ends at width - 16, 1 mm before the unit, which itself ends 2 mm from the right edge.
    label.field(Descricao, {2, 4.5, width - 18, 5}).setFontSize(9).setBold();
    label.field(Unidade, {width - 15, 4.5, 13, 5}).setFontSize(9);
    // The barcode keeps the left half; the price, large enough to read along a shelf, the rest.
    const double barcodeWidth = 45;
    label.barcodeField(Codigo, {0, 10.5, barcodeWidth, 18}).setBarcodeFallback();
    // Starts 1 mm after the barcode and ends at width - 2, in line with the unit above.
    label.field(Valor, {barcodeWidth + 1, 13, width - barcodeWidth - 3, 10})
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setFontSize(18)
        .setBold();
    label.text(QStringLiteral("EAN >"), {2, 30, 12, 4}).setFontSize(7);
    // Starts at 14, exactly where the "EAN >" caption ends (2 + 12).
    label.field(Codigo, {14, 30, 30, 4}).setFontSize(7);
}
