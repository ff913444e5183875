#include "pix/core/pixreportblock.h"

#include <QStringList>

#include "pix/core/pixcharge.h"
#include "reporting/reportband.h"

namespace {

// The key's line may take three rows: an e-mail key is up to 77 characters, wrapped inside the
// word where it is longer than the column.
constexpr int CaptionLines = 5;

} // namespace

double PixReportBlock::height(double side) {
    return side + CaptionLines * CaptionRow;
}

double PixReportBlock::add(ReportBand& band, const QPointF& at, double width, double side,
                           const PixCharge& charge) {
    const double left = at.x() + (width - side) / 2;
    band.qrCode(charge.payload(), {left, at.y(), side, side});
    const QStringList caption = charge.caption();
    double y = at.y() + side;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const bool key = i + 1 == caption.size();
        const double rows = key ? CaptionLines - i : 1;
        ReportItem& line =
            key ? band.memo(caption.at(i), {at.x(), y, width, rows * CaptionRow}).setFixedHeight()
                : band.text(caption.at(i), {at.x(), y, width, CaptionRow});
        line.setAlignment(Qt::AlignHCenter | Qt::AlignTop).setFontSize(CaptionSize);
        if (i == 0)
            line.setBold();
        y += CaptionRow;
    }
    return height(side);
}
