/*
 * Registers the command ImpressoraNaoFiscal with a factory that builds a fresh TFPortaImpressora
 * per call, whoever is logged in.
 */
#include "shell/ui/printerwindows.h"

#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/tfportaimpressora.h"

#include <memory>

void registerPrinterWindows(CommandWindows& windows) {
    windows.add(MainCommand::ImpressoraNaoFiscal, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TFPortaImpressora>(context);
    });
}
