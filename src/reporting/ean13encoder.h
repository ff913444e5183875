#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

#include "reporting/barcodesymbol.h"

// Draws EAN-13 symbols through libzint's vector output. The digit font indexes are left at 0
// for the caller to fill.
class Ean13Encoder {
public:
    static constexpr double NominalModule = 0.33; // mm
    static constexpr double MinimumModule = NominalModule * 0.8;
    static constexpr double MaximumModule = NominalModule * 2.0;

    // 1 to 12 digits are a base, zero-padded to 12, to which the check digit is added; 13 digits
    // must carry a valid check digit. nullopt for anything else. The symbol's width follows the
    // module width (nominal when area's width is 0, otherwise what fills it, within the limits);
    // its height is area's height, digits included.
    static std::optional<BarcodeSymbol> encode(const QString& digits, const QSizeF& area);
};
