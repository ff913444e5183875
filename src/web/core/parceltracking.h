#pragma once

#include <QString>
#include <QUrl>

class Settings;

// The parcel-tracking look-up of "Correios Localizador": the postal service's tracking page for
// a code, which is sent as typed (the service answers an empty or wrong code itself).
class ParcelTracking {
public:
    static constexpr const char* Query =
        "/sro_bin/txect01$.QueryList?P_LINGUA=001&P_TIPO=001&P_COD_UNI=";

    // The service address of the settings (TrackingServiceUrl).
    explicit ParcelTracking(const Settings& settings);
    explicit ParcelTracking(const QString& service);

    QUrl address(const QString& code) const;

private:
    QString m_service;
};
