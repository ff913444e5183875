#include "web/core/serviceaddress.h"

QUrl ServiceAddress::build(const QString& service, const QString& fixedPart, const QString& value) {
    QString address = service.trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (!address.contains(QStringLiteral("://")))
        address.prepend(QStringLiteral("http://"));
    return QUrl(address + fixedPart + QString::fromLatin1(QUrl::toPercentEncoding(value)));
}
