#pragma once

#include <QList>
#include <QString>

#include <optional>

// One data object of an EMV merchant-presented QR code: a two-digit id, a two-digit length and
// that many characters of value. Templates (the PIX account, the additional data) hold further
// data objects in their value.
struct EmvField {
    QString id;
    QString value;

    // "5802BR".
    QString text() const;

    // The data objects of a text in order; nullopt when an id or a length is not two digits or
    // a value runs past the end.
    static std::optional<QList<EmvField>> split(const QString& text);
    // The value of the first object with this id in a list; a null string when none has it.
    static QString find(const QList<EmvField>& fields, const QString& id);
};
