#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

#include "reporting/barcodesymbol.h"

// Draws Code 128 symbols through libzint's vector output, for codes that are not EAN-13 numbers
// but must still scan. The text is printed under the bars; the quiet zones of 10 modules on each
// side are part of the symbol's width. The digit font indexes are left at 0 for the caller.
class Code128Encoder {
public:
    static constexpr double NominalModule = 0.33; // mm
    static constexpr double MinimumModule = NominalModule * 0.8;
    static constexpr double MaximumModule = NominalModule * 2.0;
    static constexpr int QuietModules = 10;

    // Printable ASCII only; nullopt for an empty or unencodable text. The module width is the
    // nominal one when area's width is 0, otherwise what fills it, within the limits; the
    // symbol's height is area's height, text included.
    static std::optional<BarcodeSymbol> encode(const QString& text, const QSizeF& area);
};
