#include "platform/printercodepage.h"

#include <QStringEncoder>

QStringList PrinterCodePage::offered() {
    return {QStringLiteral("ISO-8859-1"), QStringLiteral("IBM850"), QStringLiteral("windows-1252")};
}

bool PrinterCodePage::isKnown(const QString& codePage) {
    return QStringEncoder(codePage.toLatin1().constData()).isValid();
}

QByteArray PrinterCodePage::encode(const QString& text, const QString& codePage) {
    QStringEncoder encoder(codePage.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
    QByteArray out;
    out.reserve(text.size());
    // Character by character, so that one the page lacks becomes a single "?" and never a
    // substitute sequence of the encoder's own.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray one = encoder.encode(QStringView(text).mid(i, length));
        if (encoder.hasError() || one.size() != 1) {
            out += '?';
            encoder.resetState();
        } else {
            out += one;
        }
        i += length - 1;
    }
    return out;
}
