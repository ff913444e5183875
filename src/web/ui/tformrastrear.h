#pragma once

#include <QDialog>

#include "web/core/parceltracking.h"

class BrowserView;
class QLineEdit;
class Settings;
class UrlOpener;

// "Rastreamento de Sedex, Encomenda PAC, AR etc.": the postal service's tracking page of a code.
class TFormRastrear : public QDialog {
    Q_OBJECT

public:
    TFormRastrear(const Settings& settings, UrlOpener& urls, QWidget* parent = nullptr);

public Q_SLOTS:
    // "Rastrear Agora!"
    void rastrear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ParcelTracking m_tracking;
    QLineEdit* m_code;
    BrowserView* m_view;
};
