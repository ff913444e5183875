#include "pix/core/pixreportblock.h"

#include <QStringList>

#include "pix/core/pixcharge.h"
#include "reporting/reportband.h"

namespace {

// The key's line may take three rows: an e-mail key is up to 77 characters, wrapped inside the
// word where it is longer than the column.
constexpr int CaptionLines = 5;

// The caption under the symbol: its lines as literal texts or, for fields, as field names.
void addCaption(ReportBand& band, const QPointF& at, double width, double side,
                const QStringList& caption, bool fields) {
    double y = at.y() + side;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const bool key = i + 1 == caption.size();
        const double rows = key ? CaptionLines - i : 1;
        const QRectF rect{at.x(), y, width, rows * PixReportBlock::CaptionRow};
        const QString& text = caption.at(i);
        ReportItem& line =
            key ? (fields ? band.memoField(text, rect) : band.memo(text, rect)).setFixedHeight()
                : (fields ? band.field(text, rect) : band.text(text, rect));
        line.setAlignment(Qt::AlignHCenter | Qt::AlignTop).setFontSize(PixReportBlock::CaptionSize);
        if (i == 0)
            line.setBold();
        y += PixReportBlock::CaptionRow;
    }
}

} // namespace

double PixReportBlock::height(double side) {
    return side + CaptionLines * CaptionRow;
}

double PixReportBlock::add(ReportBand& band, const QPointF& at, double width, double side,
                           const PixCharge& charge) {
    const double left = at.x() + (width - side) / 2;
    band.qrCode(charge.payload(), {left, at.y(), side, side});
    addCaption(band, at, width, side, charge.caption(), false);
    return height(side);
}

double PixReportBlock::addFields(ReportBand& band, const QPointF& at, double width, double side,
                                 const Fields& fields) {
    const double left = at.x() + (width - side) / 2;
    band.qrCodeField(fields.payload, {left, at.y(), side, side});
    addCaption(band, at, width, side, {fields.heading, fields.amount, fields.key}, true);
    return height(side);
}
