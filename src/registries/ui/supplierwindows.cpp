/*
 * Ties the supplier and company commands to factories that build a new window per call from the
 * whole application context, without using the logged user.
 */
#include "registries/ui/supplierwindows.h"

#include "registries/ui/tf_empresa.h"
#include "registries/ui/tf_fornecedor.h"
#include "shell/ui/commandwindows.h"

#include <memory>

void registerSupplierWindows(CommandWindows& windows) {
    windows.add(MainCommand::Fornecedores, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TF_Fornecedor>(context);
    });
    windows.add(MainCommand::CadastroEmpresa, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TF_Empresa>(context);
    });
}
