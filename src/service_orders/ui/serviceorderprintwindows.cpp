/*
 * Registers factories for the two footer message windows and the status search; a window is made
 * when its factory is called, not at registration.
 */
#include "service_orders/ui/serviceorderprintwindows.h"

#include "service_orders/ui/tform_msg.h"
#include "service_orders/ui/tform_pesquisa.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"

#include <memory>

namespace {

// The page is captured by value because the factory runs after this function has returned.
CommandWindows::Factory footerWindow(FooterMessages::Page page) {
    return [page](AppContext& context, const LoggedUser&) {
        return std::make_unique<TForm_Msg>(context, page);
    };
}

} // namespace

void registerServiceOrderPrintWindows(CommandWindows& windows) {
    windows.add(MainCommand::MensagemOrdemServico, footerWindow(FooterMessages::Page::Order));
    windows.add(MainCommand::MensagemReciboEntrega, footerWindow(FooterMessages::Page::Delivery));
    windows.add(MainCommand::PesquisaAndamentoOS, [](AppContext& context, const LoggedUser&) {
        return std::make_unique<TForm_Pesquisa>(context);
    });
}
