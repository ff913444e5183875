/*
 * Turns a text into Code 128 bars and caption positions measured in millimetres. The text is
 * checked, encoded by zint into an abstract vector drawing, then scaled: widths follow the module
 * width, while bar height is whatever the area leaves above the caption. No state is kept between
 * calls.
 */
#include "reporting/code128encoder.h"

#include <QByteArray>

#include <algorithm>
#include <memory>

#include <zint.h>

namespace {

// zint draws one module as two vector units; bars end at 100 units, the text below them.
constexpr double UnitsPerModule = 2.0;
constexpr double BarUnits = 100.0;

bool isPrintableAscii(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
}

} // namespace

std::optional<BarcodeSymbol> Code128Encoder::encode(const QString& text, const QSizeF& area) {
    if (!isPrintableAscii(text))
        return std::nullopt;
    // Lossless, since only ASCII got past the check above.
    const QByteArray input = text.toLatin1();

    // The symbol owns the vector read below, so its geometry is copied into the result before this
    // pointer frees both.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                      ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 1;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(input.constData()),
        static_cast<int>(input.size()), 0);
    // Codes below ZINT_ERROR are only warnings, and the symbol is still drawn.
    if (result >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;
    const zint_vector& vector = *symbol->vector;

    const double modules = vector.width / UnitsPerModule;
    // A 200-module symbol gets 0.4 mm modules in an 80 mm area; in 40 mm, 0.2 is raised to 0.264
    // and the symbol overruns the area at 52.8 mm.
    double module = NominalModule;
    if (area.width() > 0)
        module = std::clamp(area.width() / modules, MinimumModule, MaximumModule);
    const double unit = module / UnitsPerModule;
    const double textZone = (vector.height - BarUnits) * unit;
    const double height = area.height() > 0 ? area.height() : BarUnits * unit + textZone;
    // Keeps five modules of bar in a very low area, so the symbol may end up taller than asked.
    const double barHeight = std::max(height - textZone, module * 5);

    BarcodeSymbol drawn;
    drawn.symbology = BarcodeSymbol::Symbology::Code128;
    drawn.code = text;
    drawn.moduleWidth = module;
    drawn.size = QSizeF(vector.width * unit, barHeight + textZone);
    for (const zint_vector_rect* bar = vector.rectangles; bar; bar = bar->next)
        drawn.bars.emplace_back(bar->x * unit, bar->y * unit, bar->width * unit, barHeight);
    for (const zint_vector_string* string = vector.strings; string; string = string->next) {
        drawn.digits.push_back(
            {QString::fromLatin1(reinterpret_cast<const char*>(string->text), string->length),
             QPointF(string->x * unit, barHeight + (string->y - BarUnits) * unit),
             string->fsize * unit, Qt::AlignHCenter});
    }
    return drawn;
}
