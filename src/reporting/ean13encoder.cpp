/*
 * Turns a product number into EAN-13 bars and digit positions in millimetres. The number is padded
 * or passed on whole, zint encodes it into a vector drawing, and that drawing is scaled to the
 * requested area. Horizontal positions scale with the module width, whereas the bars are stretched
 * or shortened to fill the height left over by the digits.
 */
#include "reporting/ean13encoder.h"

#include <QByteArray>

#include <algorithm>
#include <memory>

#include <zint.h>

namespace {

// zint draws one module as two vector units.
constexpr double UnitsPerModule = 2.0;
// zint's vector layout: normal bars end at 100 units, the digits' baseline at 116.
constexpr double BarUnits = 100.0;

bool isDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

std::optional<BarcodeSymbol> Ean13Encoder::encode(const QString& digits, const QSizeF& area) {
    const QString code = digits.trimmed();
    if (!isDigits(code) || code.size() > 13)
        return std::nullopt;
    // For example "789" is sent as "000000000789" and zint appends the check digit; 13 digits go
    // unchanged, so a wrong check digit makes the encoding fail.
    const QByteArray input =
        (code.size() == 13 ? code : code.rightJustified(12, QLatin1Char('0'))).toLatin1();

    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                      ZBarcode_Delete);
    symbol->symbology = BARCODE_EANX;
    symbol->show_hrt = 1;
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(input.constData()),
        static_cast<int>(input.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;
    const zint_vector& vector = *symbol->vector;

    const double modules = vector.width / UnitsPerModule;
    double module = NominalModule;
    if (area.width() > 0)
        module = std::clamp(area.width() / modules, MinimumModule, MaximumModule);
    const double unit = module / UnitsPerModule;
    // At the nominal module a unit is 0.165 mm, so a vector 120 units high has a 3.3 mm digit
    // zone, and a 20 mm area keeps 16.7 mm for the bars.
    const double textZone = (vector.height - BarUnits) * unit;
    const double height = area.height() > 0 ? area.height() : BarUnits * unit + textZone;
    const double barHeight = std::max(height - textZone, module * 5);

    BarcodeSymbol drawn;
    // Taken from zint rather than from the input, so that it includes the padding and the check
    // digit.
    drawn.code = QString::fromLatin1(reinterpret_cast<const char*>(symbol->text));
    drawn.moduleWidth = module;
    drawn.size = QSizeF(vector.width * unit, barHeight + textZone);
    for (const zint_vector_rect* bar = vector.rectangles; bar; bar = bar->next) {
        // Guard bars reach down into the digit zone by the same amount as zint draws them.
        const double extra = std::max(0.0, (bar->height - BarUnits) * unit);
        // At 0.165 mm a unit, a bar of 110 units reaches 1.65 mm further down than the normal
        // ones.
        drawn.bars.emplace_back(bar->x * unit, bar->y * unit, bar->width * unit, barHeight + extra);
    }
    for (const zint_vector_string* string = vector.strings; string; string = string->next) {
        Qt::Alignment alignment = Qt::AlignHCenter;
        if (string->halign == 1)
            alignment = Qt::AlignLeft;
        else if (string->halign == 2)
            alignment = Qt::AlignRight;
        // Baselines are measured from the bars' lower end, so the digits keep their distance
        // whatever the bar height: 116 units puts them 16 units below it.
        drawn.digits.push_back(
            {QString::fromLatin1(reinterpret_cast<const char*>(string->text), string->length),
             QPointF(string->x * unit, barHeight + (string->y - BarUnits) * unit),
             string->fsize * unit, alignment});
    }
    return drawn;
}
