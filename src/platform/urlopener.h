#pragma once

#include <QString>
#include <QUrl>

// Opens addresses outside the program: web pages in the default browser, new messages in the
// default mail handler. Tests of the windows record the address instead of opening it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // An address without a scheme ("www.exemplo.com.br") is taken as a web address.
    static QUrl webPageUrl(const QString& address);
    // "contato@exemplo.com.br" becomes a "mailto:" link; a "mailto:" link stays as it is.
    static QUrl mailUrl(const QString& address);

    // False when the address is empty or nothing could open it.
    bool openWebPage(const QString& address);
    bool openMail(const QString& address);

    virtual bool open(const QUrl& url) = 0;
};
