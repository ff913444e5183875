/*
 * Ties two commands to factories that build the barcode generator and the label window from the
 * context's database, clock and messages.
 */
#include "products/ui/barcodewindows.h"

#include "products/core/barcodegenerator.h"
#include "products/ui/tfgeracodigobarra.h"
#include "products/ui/tforetiquetas.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"

#include <memory>

void registerBarcodeWindows(CommandWindows& windows) {
    windows.add(MainCommand::GeraCodigoBarra, [](AppContext& context, const LoggedUser&) {
        auto window =
            std::make_unique<TFGeraCodigoBarra>(context.db, context.clock, context.messages);
        // Set before the window is returned, because the constructor is not given a mode.
        window->setVerifica(BarcodeGenerator::marker(BarcodeGenerator::Mode::Free));
        return window;
    });
    windows.add(MainCommand::EmitirEtiquetas, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TForEtiquetas>(context.db, context.clock, context.messages);
    });
}
