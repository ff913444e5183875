/*
 * Registers the factory that opens the service order screen and joins it to its printouts. The
 * screen is built first with an empty Printing, since the printouts need it as their parent;
 * setPrinting() then gives it a callback that passes a request on to the matching
 * ServiceOrderPrintouts method.
 */
#include "service_orders/ui/serviceorderwindows.h"

#include "service_orders/ui/serviceorderprintouts.h"
#include "service_orders/ui/tformordem.h"
#include "shell/core/appcontext.h"
#include "shell/ui/commandwindows.h"

#include <memory>

void registerServiceOrderWindows(CommandWindows& windows) {
    windows.add(MainCommand::OrdemServico, [](AppContext& context, const LoggedUser& user) {
        auto window = std::make_unique<TFormOrdem>(context, user, TFormOrdem::Printing());
        TFormOrdem* screen = window.get();
        // A shared pointer lets the callback that captures it be copied, with one set of labels
        // behind the copies.
        auto printouts = std::make_shared<ServiceOrderPrintouts>(context, screen);
        using Printout = TFormOrdem::Printout;
        // The printouts live as long as the screen that calls them.
        screen->setPrinting([printouts](Printout printout, const ServiceOrderReportData& order,
                                        const QMap<QString, QString>& labels) {
            // The labels go first: the two coupons read them, and the user may have changed them
            // since the last print.
            printouts->setFieldLabels(labels);
            switch (printout) {
            case Printout::OrderA4:
                printouts->orderA4(order);
                break;
            case Printout::QuoteWithValues:
                printouts->quoteWithValues(order);
                break;
            case Printout::QuoteWithoutValues:
                printouts->quoteWithoutValues(order);
                break;
            case Printout::DeliveryReceipt:
                printouts->deliveryReceipt(order);
                break;
            case Printout::Narrow:
                printouts->narrow(order);
                break;
            case Printout::OrderCoupon:
                printouts->orderCoupon(order);
                break;
            case Printout::DeliveryCoupon:
                printouts->deliveryCoupon(order);
                break;
            }
        });
        return window;
    });
}
