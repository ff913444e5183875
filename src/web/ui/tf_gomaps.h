#pragma once

#include <QDialog>

#include "web/core/addressmap.h"

class BrowserView;
class Messages;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class Settings;
class UrlOpener;

// "Localizar Endereço": the map of a street in a city and state, or of a postal code.
class TF_GoMaps : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* PostalCodeMask = "00000\\-999;1;_";

    TF_GoMaps(const Settings& settings, Messages& messages, UrlOpener& urls,
              QWidget* parent = nullptr);

public Q_SLOTS:
    // "Buscar (Ver Mapa)"
    void buscar();
    // "Buscar por CEP"
    void buscarCep();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSearch(const AddressMap::Search& search);

    Messages& m_messages;
    AddressMap m_map;
    QLineEdit* m_city;
    QComboBox* m_state;
    QLineEdit* m_street;
    QLineEdit* m_postalCode;
    BrowserView* m_view;
};
