#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class Settings;

// Fills a customer's address from the postal-code web service.
//
//     PostalCodeLookup lookup(context.settings);
//     const PostalCodeLookup::Result result = lookup.lookup(cepBox->text()); // "13010-000"
//     if (!result.ok)
//         messages.error(result.error);          // the fields stay as they were
//     else
//         for (auto it = result.fields.cbegin(); it != result.fields.cend(); ++it)
//             customers.setValue(it.key(), it.value());
//
// The request is `<base>/web_cep.php?cep=<CEP as typed>&formato=query_string`. The call blocks
// its caller in a local event loop that keeps repainting but takes no user input, until the
// service answers, fails or the time limit passes.
class PostalCodeLookup {
public:
    struct Result {
        bool ok = false;
        // The text to show when the service could not be asked or answered with an error.
        QString error;
        // On success always the four `tbCliente` fields Endereco, CARRO, Cidade and UF; a name
        // missing from the reply gives an empty text.
        QVariantMap fields;
    };

    // The base address and time limit of the settings (PostalCodeServiceUrl,
    // PostalCodeTimeoutMs).
    explicit PostalCodeLookup(const Settings& settings);
    PostalCodeLookup(const QUrl& baseAddress, int timeoutMs);

    Result lookup(const QString& cep) const;

    // The address of the request for this CEP.
    QUrl requestUrl(const QString& cep) const;
    // The reply's name=value pairs, names in upper case: "+" is a space, "%XX" the Windows-1252
    // character of that code (1 to 255); a "%" with fewer than two hexadecimal digits, and %00,
    // are dropped. The whole reply is decoded before it is split at "&" and "=".
    static QVariantMap decodeReply(const QByteArray& reply);
    // The customer fields taken from decoded pairs.
    static QVariantMap addressFields(const QVariantMap& pairs);

private:
    QUrl m_baseAddress;
    int m_timeoutMs;
};
