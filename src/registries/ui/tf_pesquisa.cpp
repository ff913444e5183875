/*
 * Fixes the picker's mode to Till; the rest is left to CustomerPicker.
 */
#include "registries/ui/tf_pesquisa.h"

TF_Pesquisa::TF_Pesquisa(Database& db, Messages& messages, CustomerPickReceiver& receiver,
                         QWidget* parent)
    : CustomerPicker(db, messages, CustomerPick::Mode::Till, receiver, parent) {}
