/*
 * Opens the shared customer picker in its service order mode and adds nothing else.
 */
#include "registries/ui/tfpesquisaos.h"

TFPesquisaOS::TFPesquisaOS(Database& db, Messages& messages, CustomerPickReceiver& receiver,
                           QWidget* parent)
    : CustomerPicker(db, messages, CustomerPick::Mode::ServiceOrder, receiver, parent) {}
