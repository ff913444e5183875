/*
 * Registers one window factory for each of two commands; both build the same screen and differ
 * only in the page captured by the factory.
 */
#include "receipts/ui/receiptwindows.h"

#include "receipts/ui/receiptprintouts.h"
#include "receipts/ui/tform1.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"

#include <memory>

namespace {

CommandWindows::Factory factory(TForm1::Page page) {
    return [page](AppContext& context, const LoggedUser& user) {
        // The screen starts with an empty Printing because the printouts take the window as their
        // parent, so it has to exist before they do.
        auto window = std::make_unique<TForm1>(context, user, page, TForm1::Printing());
        // The printouts live as long as the screen that calls them.
        auto printouts = std::make_shared<ReceiptPrintouts>(context, window.get());
        window->setPrinting([printouts](TForm1::Printout printout, const DocumentFields& fields) {
            printouts->print(printout, fields);
        });
        return window;
    };
}

} // namespace

void registerReceiptWindows(CommandWindows& windows) {
    windows.add(MainCommand::Recibo, factory(TForm1::Page::Receipt));
    windows.add(MainCommand::NotaPromissoria, factory(TForm1::Page::Note));
}
