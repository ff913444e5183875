#pragma once

#include <QPointF>
#include <QString>

class ReportBand;
struct PixCharge;

// A charge's QR symbol on a page, with its caption under it ("Pague com PIX", the amount, the
// key), centred in a column of the band.
class PixReportBlock {
public:
    static constexpr double CaptionRow = 3.6; // mm
    static constexpr double CaptionSize = 7;  // points

    // The fields a detail band reads the block from on each row: the payload and the caption's
    // three lines. A row whose fields are empty prints nothing there.
    struct Fields {
        QString payload;
        QString heading;
        QString amount;
        QString key;
    };

    // The block in a column of this width whose top-left corner is at; the symbol is side mm,
    // quiet zone included. Returns the block's height.
    static double add(ReportBand& band, const QPointF& at, double width, double side,
                      const PixCharge& charge);
    // The same block drawn from fields of the band's rows, each row its own charge.
    static double addFields(ReportBand& band, const QPointF& at, double width, double side,
                            const Fields& fields);
    static double height(double side);
};
