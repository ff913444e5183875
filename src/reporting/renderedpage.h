#pragma once

#include <QLineF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

// One page of a run: positioned primitives in mm from the paper's top-left corner, in drawing
// order. Kept small (float geometry, fonts and pictures by index) since long runs hold many.
struct RenderedPage {
    struct Text {
        float x, y, width, height;
        QString text;
        quint16 font;      // index into RenderedReport::fonts
        quint16 alignment; // Qt::Alignment
        bool clip;         // a fixed-width text is cut at its width
        QRectF rect() const { return QRectF(x, y, width, height); }
    };
    struct Line {
        float x1, y1, x2, y2, width;
        QLineF line() const { return QLineF(x1, y1, x2, y2); }
    };
    struct Box {
        float x, y, width, height, penWidth;
        QRectF rect() const { return QRectF(x, y, width, height); }
    };
    struct Image {
        float x, y, width, height;
        int image; // index into RenderedReport::images
        QRectF rect() const { return QRectF(x, y, width, height); }
    };
    struct Barcode {
        float x, y;
        int symbol; // index into RenderedReport::barcodes
        QPointF origin() const { return QPointF(x, y); }
    };
    using Primitive = std::variant<Text, Line, Box, Image, Barcode>;

    std::vector<Primitive> primitives;

    std::vector<const Text*> texts() const;
    // The first text that reads exactly so; nullptr when none does.
    const Text* findText(const QString& text) const;
};
