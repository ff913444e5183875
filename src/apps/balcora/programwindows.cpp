/*
 * Fills one CommandWindows registry by passing it to the register function of the shell and then
 * of each subsystem. Nothing is returned or kept here: the result is the set of entries left in
 * windows, which callers then use to create a window by command.
 */
#include "apps/balcora/programwindows.h"

#include "products/ui/barcodewindows.h"
#include "products/ui/productlistwindows.h"
#include "products/ui/productwindows.h"
#include "receipts/ui/receiptwindows.h"
#include "registries/ui/customerwindows.h"
#include "registries/ui/employeewindows.h"
#include "registries/ui/supplierwindows.h"
#include "sales/ui/exchangewindows.h"
#include "sales/ui/saleswindows.h"
#include "service_orders/ui/serviceorderprintwindows.h"
#include "service_orders/ui/serviceorderwindows.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/printerwindows.h"
#include "shell/ui/shellwindows.h"

void registerProgramWindows(CommandWindows& windows, UserAccounts& accounts) {
    // The only registration that takes accounts, so the lifetime rule for accounts comes from this
    // call.
    ShellWindows::registerIn(windows, accounts);
    registerCustomerWindows(windows);
    registerEmployeeWindows(windows);
    registerSupplierWindows(windows);
    registerProductListWindows(windows);
    registerProductWindows(windows);
    registerBarcodeWindows(windows);
    registerPrinterWindows(windows);
    registerExchangeWindows(windows);
    registerSalesWindows(windows);
    registerServiceOrderWindows(windows);
    registerServiceOrderPrintWindows(windows);
    registerReceiptWindows(windows);
}
