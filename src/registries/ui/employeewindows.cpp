/*
 * Ties the employee and role commands to factories, so a window is built only when its factory is
 * called, with the database and messages alone; the logged user is ignored.
 */
#include "registries/ui/employeewindows.h"

#include "registries/ui/tformfuncao.h"
#include "registries/ui/tformfuncionario.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"

#include <memory>

void registerEmployeeWindows(CommandWindows& windows) {
    windows.add(MainCommand::Funcionarios, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TFormFuncionario>(context.db, context.messages);
    });
    windows.add(MainCommand::Funcao, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TFormFuncao>(context.db, context.messages);
    });
}
