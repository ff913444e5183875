/*
 * Registers a factory that builds a new TFTrocaDev for the TrocaDevolucoes command; the logged
 * user is not used.
 */
#include "sales/ui/exchangewindows.h"

#include "sales/ui/tftrocadev.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"

#include <memory>

void registerExchangeWindows(CommandWindows& windows) {
    windows.add(MainCommand::TrocaDevolucoes, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TFTrocaDev>(context);
    });
}
