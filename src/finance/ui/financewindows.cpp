/*
 * Ties three main-menu commands to functions that build a finance window when called, so
 * registering creates none. Each function passes on the context, ignores the logged user and hands
 * ownership to its caller.
 */
#include "finance/ui/financewindows.h"

#include "finance/ui/tffluxo.h"
#include "finance/ui/tfpagar.h"
#include "finance/ui/tfreceber.h"
#include "shell/ui/commandwindows.h"

#include <memory>

void registerFinanceWindows(CommandWindows& windows) {
    windows.add(MainCommand::ContasReceber, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<Tfreceber>(context);
    });
    windows.add(MainCommand::ContasPagar, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<Tfpagar>(context);
    });
    windows.add(MainCommand::Fluxo, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TFFluxo>(context);
    });
}
