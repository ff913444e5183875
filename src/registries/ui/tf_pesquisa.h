#pragma once

#include "registries/ui/customerpicker.h"

// "Pesquisar Cliente - Caixa": the customer picker of the till.
class TF_Pesquisa : public CustomerPicker {
    Q_OBJECT

public:
    TF_Pesquisa(Database& db, Messages& messages, CustomerPickReceiver& receiver,
                QWidget* parent = nullptr);
};
