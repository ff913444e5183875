#pragma once

#include <QString>
#include <QUrl>

// The address of a look-up on a web service: the service's address (a setting), the fixed path
// and query of the look-up, and the looked-up text percent-encoded so that it stays one value
// whatever it holds ("&", "#", spaces, accents).
class ServiceAddress {
public:
    static QUrl build(const QString& service, const QString& fixedPart, const QString& value);
};
