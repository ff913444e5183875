#include "platform/printercodepage.h"

#include <QStringEncoder>

QStringList PrinterCodePage::offered() {
    return {QStringLiteral("ISO-8859-1"), QStringLiteral("IBM850"), QStringLiteral("windows-1252")};
}

bool PrinterCodePage::isKnown(const QString& codePage) {
    return QStringEncoder(codePage.toLatin1().constData()).isValid();
}

QString PrinterCodePage::resolved(const QString& codePage) {
    return isKnown(codePage) ? codePage : QString::fromLatin1(Default);
}

QByteArray PrinterCodePage::encode(const QString& text, const QString& codePage) {
    const QByteArray name = resolved(codePage).toLatin1();
    QStringEncoder encoder;
    QStringDecoder decoder;
    // An encoder keeps an error once it has one, which would mark every later character.
    const auto fresh = [&] {
        encoder = QStringEncoder(name.constData(), QStringConverter::Flag::Stateless);
        decoder = QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
    };
    fresh();
    QByteArray out;
    out.reserve(text.size());
    // Character by character: a page without the character gives a substitute byte or a
    // look-alike, not always an error, so only a single byte that reads back as the same
    // character is sent; anything else becomes one "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, length);
        const QByteArray bytes = encoder.encode(one);
        const bool exact = !encoder.hasError() && bytes.size() == 1 &&
                           QString(decoder.decode(bytes)) == one && !decoder.hasError();
        if (exact) {
            out += bytes;
        } else {
            out += '?';
            fresh();
        }
        i += length - 1;
    }
    return out;
}
