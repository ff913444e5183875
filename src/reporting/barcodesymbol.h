#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// A drawn EAN-13 symbol (or the Code 128 fallback of a code that is not an EAN-13 number) in mm
// from its top-left corner: the bars and the digits under them. A QR symbol has its dark modules
// as bars (runs of a row merged) and no digits.
struct BarcodeSymbol {
    enum class Symbology { Ean13, Code128, QrCode };

    struct Digits {
        QString text;
        QPointF baseline;
        double size;             // font size in mm
        Qt::Alignment alignment; // about the baseline point: left, right or centre
        int font = 0;            // index into RenderedReport::fonts
    };

    Symbology symbology = Symbology::Ean13;
    QString code; // the 13 digits, the fallback's text or what the QR symbol carries
    QSizeF size;
    double moduleWidth = 0;
    std::vector<QRectF> bars;
    std::vector<Digits> digits;
};
