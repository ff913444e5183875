/*
 * Decides which kind of PIX key a typed text is and brings it to the form that is stored. check()
 * narrows the kind down by marks such as "@" and "+", then by shape and length, and hands the text
 * to the rule of that kind. CPF and CNPJ share one check digit routine that differs in its
 * weights. Each outcome is built by accept() or refuse(), so a Check holds either a key or a
 * message, or neither for an empty text.
 */
#include "pix/core/pixkey.h"

#include <QRegularExpression>

const QString PixKey::CpfMessage = QStringLiteral(
    "Chave PIX: CPF inválido, confira os dígitos. Um telefone começa com +55 e o DDD.");
const QString PixKey::CnpjMessage = QStringLiteral("Chave PIX: CNPJ inválido, confira os dígitos.");
const QString PixKey::EmailMessage = QStringLiteral(
    "Chave PIX: e-mail inválido, confira o endereço (até 77 caracteres, sem espaços nem "
    "acentos).");
const QString PixKey::PhoneMessage = QStringLiteral(
    "Chave PIX: telefone inválido, informe +55, o DDD e o número (ex.: +5511987654321).");
const QString PixKey::RandomMessage =
    QStringLiteral("Chave PIX: chave aleatória inválida, são 32 letras e números no formato "
                   "123e4567-e89b-12d3-a456-426614174000.");
const QString PixKey::UnknownMessage = QStringLiteral(
    "Chave PIX não reconhecida: informe um CPF, um CNPJ, um e-mail, um telefone com +55 ou uma "
    "chave aleatória.");

namespace {

PixKey::Check accept(PixKey::Kind kind, const QString& key) {
    return {kind, key, QString()};
}

// The message must not be empty, because Check::accepted() looks at nothing else.
PixKey::Check refuse(PixKey::Kind kind, const QString& message) {
    return {kind, QString(), message};
}

// Needs a text that is not empty, so the callers match the form first. Repeated digits need this
// test of their own because their arithmetic holds: 11111111111 has correct check digits.
bool allSame(const QString& text) {
    return text.count(text.at(0)) == text.size();
}

// The value a CPF or CNPJ character counts with.
int valueOf(QChar ch) {
    // '0' to '9' give 0 to 9 and 'A' to 'Z' give 17 to 42, so checkDigit() treats both alike.
    return ch.unicode() - u'0';
}

// Weights fall by one for each character and restart at wrapAfter once 2 has been used. For the
// CPF digits 123456789 with weights 10 to 2 the sum is 210, the rest 1 and the digit 0; with that
// 0 added and weights 11 to 2 the sum is 255, the rest 2 and the digit 9.
int checkDigit(const QString& characters, int count, int firstWeight, int wrapAfter) {
    int sum = 0;
    int weight = firstWeight;
    for (int i = 0; i < count; ++i) {
        sum += valueOf(characters.at(i)) * weight;
        weight = weight == 2 ? wrapAfter : weight - 1;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

// Separators a tax number or a phone number is usually typed with.
QString withoutSeparators(const QString& text) {
    QString bare;
    for (const QChar ch : text)
        if (!ch.isSpace() && ch != u'.' && ch != u'-' && ch != u'/' && ch != u'(' && ch != u')')
            bare += ch;
    return bare;
}

PixKey::Check email(const QString& typed) {
    // Lowered before matching, because the pattern lists no capitals and the key is kept in lower
    // case.
    const QString key = typed.toLower();
    static const QRegularExpression form(
        QStringLiteral("^[a-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                       "@[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+$"));
    if (key.size() > PixKey::Width || !form.match(key).hasMatch())
        return refuse(PixKey::Kind::Email, PixKey::EmailMessage);
    return accept(PixKey::Kind::Email, key);
}

PixKey::Check phone(const QString& typed) {
    // "+55 (11) 98765-4321" becomes "+5511987654321"; the plus sign is not a separator and stays.
    const QString key = withoutSeparators(typed);
    // +55, an area code of two digits 1 to 9, and eight digits or a mobile's nine starting by 9.
    static const QRegularExpression form(QStringLiteral("^\\+55[1-9]{2}(9[0-9]{8}|[0-9]{8})$"));
    if (!form.match(key).hasMatch())
        return refuse(PixKey::Kind::Phone, PixKey::PhoneMessage);
    return accept(PixKey::Kind::Phone, key);
}

} // namespace

bool PixKey::validCpf(const QString& digits) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{11}$"));
    // The form is tested first, since the calls after it read fixed positions up to the eleventh
    // digit.
    if (!form.match(digits).hasMatch() || allSame(digits))
        return false;
    // Weights 10 down to 2, then 11 down to 2; the same rest rule as the CNPJ's.
    return checkDigit(digits, 9, 10, 10) == valueOf(digits.at(9)) &&
           checkDigit(digits, 10, 11, 11) == valueOf(digits.at(10));
}

bool PixKey::validCnpj(const QString& characters) {
    static const QRegularExpression form(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    if (!form.match(characters).hasMatch() || allSame(characters))
        return false;
    // Weights 5 down to 2 then 9 down to 2; for the second digit 6 down to 2 then 9 down to 2.
    return checkDigit(characters, 12, 5, 9) == valueOf(characters.at(12)) &&
           checkDigit(characters, 13, 6, 9) == valueOf(characters.at(13));
}

// The order of the tests matters. "@" comes before "+" because an e-mail address may begin with a
// plus sign, and the random key comes before the separators are removed because its dashes are
// part of its form.
PixKey::Check PixKey::check(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return accept(Kind::None, QString());
    if (text.contains(u'@'))
        return email(text);
    if (text.startsWith(u'+'))
        return phone(text);

    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    const QString lower = text.toLower();
    if (uuid.match(lower).hasMatch())
        return accept(Kind::Random, lower);

    const QString bare = withoutSeparators(text).toUpper();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Eleven digits are taken as a CPF even when they could be a mobile number with its area code,
    // which is why CpfMessage also mentions +55.
    if (digits.match(bare).hasMatch() && bare.size() == 11)
        return validCpf(bare) ? accept(Kind::Cpf, bare) : refuse(Kind::Cpf, CpfMessage);
    static const QRegularExpression taxNumber(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    if (bare.size() == 14 && taxNumber.match(bare).hasMatch())
        return validCnpj(bare) ? accept(Kind::Cnpj, bare) : refuse(Kind::Cnpj, CnpjMessage);

    // Hexadecimal groups with dashes are a random key typed wrong.
    static const QRegularExpression hexadecimal(QStringLiteral("^[0-9a-f-]{20,40}$"));
    if (lower.contains(u'-') && hexadecimal.match(lower).hasMatch())
        return refuse(Kind::Random, RandomMessage);
    // Lengths of a phone number typed without its plus sign: 10 is an area code and eight digits,
    // 12 and 13 are the same with 55 in front and eight or nine digits.
    if (digits.match(bare).hasMatch() &&
        (bare.size() == 10 || bare.size() == 12 || bare.size() == 13))
        return refuse(Kind::Phone, PhoneMessage);
    // Kind::None is also the kind of an accepted empty text, so callers must ask accepted() to
    // tell the two apart.
    return refuse(Kind::None, UnknownMessage);
}
