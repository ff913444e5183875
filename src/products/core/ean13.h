#pragma once

#include <QString>

// EAN-13 numbers as the barcode generator makes them: a base of up to 12 digits completed with
// the GS1 modulo-10 check digit.
class Ean13 {
public:
    // The largest base of 1 to 10 digits that can be read; the reader is a 32-bit integer.
    static constexpr qint64 LargestShortBase = 2147483647;

    // What "Gerar" makes of the typed base: the 12-digit base, its check digit and the full
    // code, or the message to show (and nothing generated).
    struct Completion {
        QString base;
        QString checkDigit;
        QString code;
        QString message;
        bool ok() const { return message.isEmpty(); }
    };

    static QString lengthMessage();
    // The conversion error of a 1-to-10-digit base that is no 32-bit integer.
    static QString conversionMessage(const QString& typed);

    // The check digit of 12 digits: 3 times the digits in even positions from the left plus the
    // others, up to the next multiple of 10.
    static int checkDigit(const QString& base12);
    // 13 digits whose last one is the check digit of the others.
    static bool isValid(const QString& code);
    // 1 to 10 digits are read as an integer and zero-padded to 12; 12 digits are used as typed;
    // no digits or 11 are refused.
    static Completion complete(const QString& typed);
};
