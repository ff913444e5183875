#pragma once

#include "registries/ui/customerpicker.h"

// "Pesquisar Cliente": the customer picker of the service order screen.
class TFPesquisaOS : public CustomerPicker {
    Q_OBJECT

public:
    TFPesquisaOS(Database& db, Messages& messages, CustomerPickReceiver& receiver,
                 QWidget* parent = nullptr);
};
