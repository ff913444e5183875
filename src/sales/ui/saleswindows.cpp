#include "sales/ui/saleswindows.h"

#include "sales/ui/tformfrentecaixa.h"
#include "shell/ui/commandwindows.h"

#include <memory>

void registerSalesWindows(CommandWindows& windows) {
    // The main window has already checked the permission flag and that a product exists.
    windows.add(MainCommand::Vendas, [](AppContext& context, const LoggedUser& user) {
        return std::make_unique<TFormFrenteCaixa>(context, user);
    });
}
