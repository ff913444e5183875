#pragma once

#include <QPointF>

class ReportBand;
struct PixCharge;

// A charge's QR symbol on a page, with its caption under it ("Pague com PIX", the amount, the
// key), centred in a column of the band.
class PixReportBlock {
public:
    static constexpr double CaptionRow = 3.6; // mm
    static constexpr double CaptionSize = 7;  // points

    // The block in a column of this width whose top-left corner is at; the symbol is side mm,
    // quiet zone included. Returns the block's height.
    static double add(ReportBand& band, const QPointF& at, double width, double side,
                      const PixCharge& charge);
    static double height(double side);
};
