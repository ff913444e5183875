#include "registries/ui/customerwindows.h"

#include "registries/ui/tformcadastro.h"
#include "shell/ui/commandwindows.h"

#include <memory>

void registerCustomerWindows(CommandWindows& windows) {
    // The window opens its table on the customer with the highest code.
    windows.add(MainCommand::Clientes, [](AppContext& context, const LoggedUser& user) {
        return std::make_unique<TFormCadastro>(context, user);
    });
}
