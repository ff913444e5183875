#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Reads printed symbols back as a customer's phone or a shop's scanner would: PDFs are
// rasterised by pdftoppm (poppler-utils) and pictures decoded by zbarimg (zbar-tools). Tests
// skip when the tools are missing; missing() names them.
class SymbolScanner {
public:
    // The tools that are not installed, empty when both are.
    static QString missing();

    // What each symbol found in the picture carries, in the order the decoder reports them
    // (identical symbols of one picture are reported once).
    static QStringList read(const QImage& picture);
    // The pages of a PDF at this resolution; empty when pdftoppm fails.
    static QList<QImage> rasterise(const QString& pdfPath, int dpi);
};
