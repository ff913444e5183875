#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "pix/core/emvfield.h"
#include "pix/core/pixcharge.h"

// The static BR Code of PIX: an EMV merchant-presented QR payload with the payload format "01",
// the PIX account template (GUI "br.gov.bcb.pix" and the key), the category "0000", the currency
// "986" (real), the amount, the country "BR", the receiver's name and city, the additional data
// template with the transaction id, and the CRC16 closing it.
class PixPayload {
public:
    static constexpr const char* Gui = "br.gov.bcb.pix";

    // What a payload holds, read back field by field.
    struct Reading {
        QString error;          // empty when the payload is a valid static PIX code
        QList<EmvField> fields; // the top-level data objects in order
        PixCharge charge;       // key, name, city, identifier and amount as read
        bool valid() const { return error.isEmpty(); }
        QString field(const QString& id) const { return EmvField::find(fields, id); }
    };

    static QString build(const PixCharge& charge);
    static Reading parse(const QString& payload);

    // CRC16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF, no reflection, no final xor).
    static quint16 crc16(const QByteArray& bytes);
    // The checksum of a payload written up to and including "6304": four upper-case hex digits.
    static QString crcText(const QString& payloadWithoutCrc);
};
