#pragma once

#include <QString>

// A PIX key as the shop types it, recognised by its form and checked by the rule of its kind:
// a CPF or a CNPJ with valid check digits (punctuation allowed), an e-mail address, a phone
// number "+55" with the area code, or a random key (a UUID). The key is kept in the form the
// payer's bank looks it up: digits only, "+5511987654321", lower case.
class PixKey {
public:
    enum class Kind { None, Cpf, Cnpj, Email, Phone, Random };

    static const QString CpfMessage;
    static const QString CnpjMessage;
    static const QString EmailMessage;
    static const QString PhoneMessage;
    static const QString RandomMessage;
    static const QString UnknownMessage;

    // The longest key: an e-mail address of 77 characters.
    static constexpr int Width = 77;

    struct Check {
        Kind kind = Kind::None;
        QString key;     // the key as stored and carried by the code; empty when refused
        QString message; // why it is refused; empty when accepted
        bool accepted() const { return message.isEmpty(); }
    };

    // An empty text is accepted as no key (no code is made).
    static Check check(const QString& typed);

    // The two check digits of 11 digits; a CPF of one repeated digit is refused.
    static bool validCpf(const QString& digits);
    // The two check digits of 14 characters: twelve digits or capital letters (the letters of
    // the alphanumeric CNPJ count as their code minus 48) and two digits.
    static bool validCnpj(const QString& characters);
};
