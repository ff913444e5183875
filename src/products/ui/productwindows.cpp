/*
 * Registers two commands that build the same window class and differ only in its starting page.
 */
#include "products/ui/productwindows.h"

#include "products/ui/tformprodutos.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"

#include <memory>

namespace {

CommandWindows::Factory productWindow(TFormProdutos::Page page) {
    // Captured by value, since the factory runs after this function has returned.
    return [page](AppContext& context, const LoggedUser&) {
        return std::make_unique<TFormProdutos>(context, page);
    };
}

} // namespace

void registerProductWindows(CommandWindows& windows) {
    windows.add(MainCommand::Produtos, productWindow(TFormProdutos::ProductPage));
    windows.add(MainCommand::EntradaReposicao, productWindow(TFormProdutos::EntryPage));
}
