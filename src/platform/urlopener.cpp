/*
 * Turns typed text into a web or mail link and hands it to the virtual open() only when the link
 * is valid. Blank text gives an empty QUrl, which is invalid, so the caller gets false without
 * open() being called.
 */
#include "platform/urlopener.h"

namespace {

const QString mailScheme = QStringLiteral("mailto");

bool openIfValid(UrlOpener& opener, const QUrl& url) {
    return url.isValid() && opener.open(url);
}

} // namespace

QUrl UrlOpener::webPageUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    return QUrl::fromUserInput(trimmed);
}

QUrl UrlOpener::mailUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(mailScheme + QLatin1Char(':'), Qt::CaseInsensitive))
        return QUrl(trimmed);
    return QUrl(mailScheme + QLatin1Char(':') + trimmed);
}

bool UrlOpener::openWebPage(const QString& address) {
    return openIfValid(*this, webPageUrl(address));
}

bool UrlOpener::openMail(const QString& address) {
    return openIfValid(*this, mailUrl(address));
}
