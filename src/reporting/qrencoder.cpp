/*
 * Turns a text into QR module rectangles through zint, and those rectangles into a picture when
 * one is wanted. encode() fits the symbol and its quiet zone into the given side and yields
 * geometry in the side's unit; image() calls it with a side of 1 and scales the result to pixels.
 * Failure travels as an empty optional, which image() turns into a null image.
 */
#include "reporting/qrencoder.h"

#include <QByteArray>
#include <QPainter>

#include <cmath>
#include <memory>

#include <zint.h>

namespace {

// Recovers about 15 % of a damaged symbol, the usual level for codes shown on screens and
// printed on receipts.
constexpr int LevelM = 2;

} // namespace

std::optional<BarcodeSymbol> QrEncoder::encode(const QString& text, double side) {
    const QByteArray input = text.toUtf8();
    if (input.isEmpty() || side <= 0)
        return std::nullopt;

    // The deleter also frees the vector, so the rectangles are copied into drawn before the
    // function returns.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                      ZBarcode_Delete);
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = LevelM;
    symbol->input_mode = DATA_MODE;
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(input.constData()),
        static_cast<int>(input.size()), 0);
    // Results below ZINT_ERROR are warnings and still come with a usable symbol.
    if (result >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        return std::nullopt;
    const zint_vector& vector = *symbol->vector;

    const int modules = symbol->width;
    // A symbol of 21 modules with four quiet ones on each side spans 29, so a side of 29 mm gives
    // modules of 1 mm.
    const double module = side / (modules + 2 * QuietModules);
    // The vector's own unit per module, whatever scale zint applies.
    const double unit = module / (vector.width / modules);
    // Zint's coordinates start at the symbol itself, so each rectangle is shifted inwards by the
    // quiet zone.
    const double quiet = QuietModules * module;

    BarcodeSymbol drawn;
    drawn.symbology = BarcodeSymbol::Symbology::QrCode;
    drawn.code = text;
    drawn.moduleWidth = module;
    drawn.size = QSizeF(side, side);
    for (const zint_vector_rect* bar = vector.rectangles; bar; bar = bar->next)
        drawn.bars.emplace_back(quiet + bar->x * unit, quiet + bar->y * unit, bar->width * unit,
                                bar->height * unit);
    return drawn;
}

QImage QrEncoder::image(const QString& text, int pixelsPerModule) {
    // One millimetre per module, then scaled to whole pixels so every module is sharp.
    const std::optional<BarcodeSymbol> symbol = encode(text, 1.0);
    if (!symbol || pixelsPerModule <= 0)
        return {};
    // Recovers the module count, quiet zone included: a width of 1/29 gives 29, and 4 pixels per
    // module make a picture 116 pixels wide. Rounding absorbs the floating-point error.
    const int modules = static_cast<int>(std::lround(1.0 / symbol->moduleWidth));
    const int size = modules * pixelsPerModule;
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const double scale = pixelsPerModule / symbol->moduleWidth;
    // The scaled edges are whole pixels but for floating-point error, and rounding keeps a module
    // from losing a pixel to truncation.
    for (const QRectF& bar : symbol->bars)
        painter.fillRect(QRect(static_cast<int>(std::lround(bar.x() * scale)),
                               static_cast<int>(std::lround(bar.y() * scale)),
                               static_cast<int>(std::lround(bar.width() * scale)),
                               static_cast<int>(std::lround(bar.height() * scale))),
                         Qt::black);
    return picture;
}
