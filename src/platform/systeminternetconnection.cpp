/*
 * Counts every reachability but Disconnected as available, so local or limited access also passes.
 */
#include "platform/systeminternetconnection.h"

#include <QNetworkInformation>

bool SystemInternetConnection::available() const {
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true;
    return QNetworkInformation::instance()->reachability() !=
           QNetworkInformation::Reachability::Disconnected;
}
