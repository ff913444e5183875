/*
 * Registers one factory for each name list; they build the same window class and differ only in
 * the kind they pass to it.
 */
#include "products/ui/productlistwindows.h"

#include "products/core/productlistkind.h"
#include "products/ui/productlistwindow.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"

#include <memory>

namespace {

CommandWindows::Factory listWindow(const ProductListKind& kind) {
    // The kind is captured by reference, so it must live as long as the factory stays registered.
    return [&kind](AppContext& context, const LoggedUser&) {
        return std::make_unique<ProductListWindow>(context.db, context.messages, kind);
    };
}

} // namespace

void registerProductListWindows(CommandWindows& windows) {
    windows.add(MainCommand::Categorias, listWindow(ProductListKind::categories()));
    windows.add(MainCommand::Marcas, listWindow(ProductListKind::brands()));
    windows.add(MainCommand::Medidas, listWindow(ProductListKind::units()));
}
