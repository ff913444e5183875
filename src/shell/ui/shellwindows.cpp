/*
 * Ties four menu commands to the functions that build their dialogs; the main window calls one
 * when its command is run. A factory takes the database, messages and user from the arguments of
 * that call, so each opening makes a fresh dialog for whoever is logged in then. Only accounts is
 * captured here, by reference.
 */
#include "shell/ui/shellwindows.h"

#include "shell/core/appcontext.h"
#include "shell/core/userregistry.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/taboutbox.h"
#include "shell/ui/tconfigs.h"
#include "shell/ui/tfalterasenha.h"
#include "shell/ui/tfusuarios.h"

#include <memory>

void ShellWindows::registerIn(CommandWindows& windows, UserAccounts& accounts) {
    windows.add(MainCommand::Sobre, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TAboutBox>(context.settings);
    });
    windows.add(MainCommand::DescontoPermitido, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TConfigs>(context.db);
    });
    windows.add(MainCommand::AlterarSenha,
                [&accounts](AppContext& context, const LoggedUser& user) {
                    return std::make_unique<TFAlteraSenha>(accounts, context.messages, user.login);
                });
    windows.add(
        MainCommand::CadastroUsuarios, [&accounts](AppContext& context, const LoggedUser& user) {
            // The registry lives exactly as long as its window.
            auto registry =
                std::make_shared<UserRegistry>(context.db, accounts, context.clock, user.level);
            auto window = std::make_unique<TFUsuarios>(*registry, context.messages);
            // The empty slot exists for its capture: the connection keeps the registry after this
            // lambda returns and drops it once the window, which uses it by reference, has been
            // destroyed.
            QObject::connect(window.get(), &QObject::destroyed, [registry] {});
            return window;
        });
}
