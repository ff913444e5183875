/*
 * Completes a typed base into a 13-digit EAN-13 code and checks finished codes. complete() tests
 * length, then characters, then range, and returns at the first failure with only the message set,
 * which is what makes ok() false.
 */
#include "products/core/ean13.h"

#include <algorithm>

namespace {

// QChar::isDigit() would also accept digits of other scripts. Empty text passes, so callers check
// the length themselves.
bool allDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

QString Ean13::lengthMessage() {
    return QStringLiteral("Entre com digitos Menor ou Igual a 10 caracteres ou Igual 12");
}

QString Ean13::conversionMessage(const QString& typed) {
    return QStringLiteral("'%1' não é um número inteiro válido (o maior aceito é %2)")
        .arg(typed)
        .arg(LargestShortBase);
}

int Ean13::checkDigit(const QString& base12) {
    Q_ASSERT(base12.size() == 12 && allDigits(base12));
    int sum = 0;
    // The index starts at 0, so odd indexes are the even positions: "000000000012" gives 1 + 2 * 3
    // = 7 and check digit 3.
    for (int i = 0; i < 12; ++i)
        sum += base12.at(i).digitValue() * (i % 2 ? 3 : 1);
    // The outer modulo turns 10 into 0 when the sum is already a multiple of 10.
    return (10 - sum % 10) % 10;
}

bool Ean13::isValid(const QString& code) {
    return code.size() == 13 && allDigits(code) &&
           checkDigit(code.left(12)) == code.at(12).digitValue();
}

Ean13::Completion Ean13::complete(const QString& typed) {
    Completion done;
    if (typed.isEmpty() || typed.size() == 11 || typed.size() > 12) {
        done.message = lengthMessage();
        return done;
    }
    if (!allDigits(typed)) {
        done.message = conversionMessage(typed);
        return done;
    }
    if (typed.size() == 12) {
        done.base = typed;
    } else {
        bool read = false;
        const qint64 value = typed.toLongLong(&read);
        // Ten digits always fit a qint64, so the limit does the refusing: "2147483648" is
        // rejected.
        if (!read || value > LargestShortBase) {
            done.message = conversionMessage(typed);
            return done;
        }
        done.base = QString::number(value).rightJustified(12, QLatin1Char('0'));
    }
    done.checkDigit = QString::number(checkDigit(done.base));
    done.code = done.base + done.checkDigit;
    return done;
}
