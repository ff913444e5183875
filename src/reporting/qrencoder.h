#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "reporting/barcodesymbol.h"

// Draws QR symbols (model 2, error correction level M) through libzint's vector output. The
// symbol is a square that includes its quiet zone of four modules on every side, so a symbol
// placed on a page or a screen needs no margin of its own to scan.
class QrEncoder {
public:
    static constexpr int QuietModules = 4;

    // The symbol filling a square of side mm, quiet zone included; nullopt for an empty text or
    // one too long for any QR version. Texts are encoded as their UTF-8 bytes.
    static std::optional<BarcodeSymbol> encode(const QString& text, double side);
    // The symbol as a black-on-white picture with this many pixels per module; a null image when
    // the text cannot be encoded.
    static QImage image(const QString& text, int pixelsPerModule);
};
