/*
 * Puts a parcel code behind the fixed tracking query; the settings constructor only fetches the
 * service address and delegates to the other one.
 */
#include "web/core/parceltracking.h"

#include "common/settings.h"
#include "web/core/serviceaddress.h"

ParcelTracking::ParcelTracking(const Settings& settings)
    : ParcelTracking(settings.text(Settings::TrackingServiceUrl)) {}

ParcelTracking::ParcelTracking(const QString& service)
    : m_service(service) {}

QUrl ParcelTracking::address(const QString& code) const {
    return ServiceAddress::build(m_service, QString::fromLatin1(Query), code);
}
