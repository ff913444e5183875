/*
 * Turns a postal code into customer address fields with one blocking HTTP request. The lookup
 * builds the address, waits in a local event loop for the reply or the time limit, then passes the
 * body through unescaping, code page conversion, splitting into pairs and mapping to field names.
 * A failure comes back as a result with ok false and a text to show, so callers test ok before
 * using the fields. The object holds just the base address and the limit, so one lookup leaves
 * nothing behind for the next.
 */
#include "registries/core/postalcodelookup.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>

#include "common/settings.h"

#include <array>

namespace {

constexpr int DefaultTimeoutMs = 5000;

// Windows-1252 from 0x80 to 0x9F; the five codes the code page leaves undefined keep their value,
// as Windows itself converts them.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F a Windows-1252 byte has the same number in Unicode and is copied as it is;
// the table covers that range, and zero bytes are dropped.
QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Plain char may be signed, which would make 0xE7 negative and spoil the comparisons; the
        // cast gives 231.
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x80 && code < 0xA0)
            text += QChar(Windows1252High.at(code - 0x80));
        else if (code != 0)
            text += QChar(char16_t(code));
    }
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Works on bytes, before the code page conversion, because an escape names a byte and not a
// Unicode character. The result is never longer than the reply, so the reserved size is enough.
QByteArray unescape(const QByteArray& reply) {
    QByteArray bytes;
    bytes.reserve(reply.size());
    for (qsizetype i = 0; i < reply.size(); ++i) {
        const char c = reply.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // The escape is the "%" and the hexadecimal digits after it; an incomplete one is
            // dropped without taking the character that ended it.
            int code = 0;
            int digits = 0;
            // Looks one character ahead and advances only over a digit. "%E7" gives 14 * 16 + 7 =
            // 231; "%4Z" uses up the "4", adds nothing and leaves "Z" for the next round.
            while (digits < 2 && i + 1 < reply.size() && hexValue(reply.at(i + 1)) >= 0) {
                code = code * 16 + hexValue(reply.at(i + 1));
                ++digits;
                ++i;
            }
            if (digits == 2 && code != 0)
                bytes += char(code);
        } else {
            bytes += c;
        }
    }
    return bytes;
}

QString errorPrefix() {
    return QStringLiteral("Erro na consulta do CEP: ");
}

PostalCodeLookup::Result failure(const QString& text) {
    PostalCodeLookup::Result result;
    result.error = text;
    return result;
}

} // namespace

PostalCodeLookup::PostalCodeLookup(const Settings& settings)
    : PostalCodeLookup(QUrl(settings.text(Settings::PostalCodeServiceUrl)),
                       settings.number(Settings::PostalCodeTimeoutMs)) {}

// A limit of zero or less takes the default; a zero timer would fire at once and report a timeout.
PostalCodeLookup::PostalCodeLookup(const QUrl& baseAddress, int timeoutMs)
    : m_baseAddress(baseAddress)
    , m_timeoutMs(timeoutMs > 0 ? timeoutMs : DefaultTimeoutMs) {}

QUrl PostalCodeLookup::requestUrl(const QString& cep) const {
    QUrl base = m_baseAddress;
    // Resolving a relative name replaces whatever follows the last slash: without this, a base
    // path "/api" would give "/web_cep.php" and not "/api/web_cep.php".
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    QUrl url = base.resolved(QUrl(QStringLiteral("web_cep.php")));
    // The typed text is encoded, so a "&" or "#" in it stays part of the value. Strict mode fits
    // because the query is already encoded.
    url.setQuery(QStringLiteral("cep=") + QString::fromLatin1(QUrl::toPercentEncoding(cep)) +
                     QStringLiteral("&formato=query_string"),
                 QUrl::StrictMode);
    return url;
}

QVariantMap PostalCodeLookup::decodeReply(const QByteArray& reply) {
    QVariantMap pairs;
    const QStringList parts =
        fromWindows1252(unescape(reply.trimmed())).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Splits at the first "=" only, so a value may contain more of them. A part without "="
        // becomes a name with empty text, and a repeated name keeps its last value.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? part : part.left(equals)).trimmed().toUpper();
        if (!name.isEmpty())
            pairs.insert(name, equals < 0 ? QString() : part.mid(equals + 1));
    }
    return pairs;
}

QVariantMap PostalCodeLookup::addressFields(const QVariantMap& pairs) {
    const auto text = [&pairs](const char* name) {
        return pairs.value(QString::fromLatin1(name)).toString();
    };
    // A missing street type or name leaves no stray space in the address.
    const QString address =
        QString(text("TIPO_LOGRADOURO") + QLatin1Char(' ') + text("LOGRADOURO")).trimmed();
    return {
        {QStringLiteral("Endereco"), address},
        {QStringLiteral("CARRO"), text("BAIRRO")},
        {QStringLiteral("Cidade"), text("CIDADE")},
        {QStringLiteral("UF"), text("UF")},
    };
}

PostalCodeLookup::Result PostalCodeLookup::lookup(const QString& cep) const {
    QNetworkAccessManager manager;
    // The manager owns the reply, so both go when this function returns and the reply needs no
    // deletion of its own.
    QNetworkReply* reply = manager.get(QNetworkRequest(requestUrl(cep)));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // A reply that has already finished will not signal again, and waiting for it would last until
    // the time limit.
    if (!reply->isFinished()) {
        timer.start(m_timeoutMs);
        // The screen waits for the answer: it repaints but takes no input meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Tested before the reply's own error, because aborting sets one too and would hide the
    // timeout text.
    if (timedOut) {
        reply->abort();
        return failure(errorPrefix() + QStringLiteral("o serviço não respondeu a tempo."));
    }

    // Qt also reports statuses of 400 and above through error(), so the status is read first to
    // show its number, as in "HTTP 404 Not Found". It is invalid when no HTTP response arrived.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) {
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return failure(errorPrefix() + QStringLiteral("HTTP ") + QString::number(status.toInt()) +
                       (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
    }
    if (reply->error() != QNetworkReply::NoError)
        return failure(errorPrefix() + reply->errorString());

    // An answer without known names still counts as success, with four empty texts.
    Result result;
    result.ok = true;
    result.fields = addressFields(decodeReply(reply->readAll()));
    return result;
}
