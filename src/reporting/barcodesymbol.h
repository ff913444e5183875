#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// A drawn EAN-13 symbol in mm from its top-left corner: the bars and the digits under them.
struct BarcodeSymbol {
    struct Digits {
        QString text;
        QPointF baseline;
        double size;             // font size in mm
        Qt::Alignment alignment; // about the baseline point: left, right or centre
        int font = 0;            // index into RenderedReport::fonts
    };

    QString code; // the 13 digits
    QSizeF size;
    double moduleWidth = 0;
    std::vector<QRectF> bars;
    std::vector<Digits> digits;
};
