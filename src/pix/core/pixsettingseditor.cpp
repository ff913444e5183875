/*
 * Holds the PIX settings while they are edited and lets them reach the database only after a trial
 * run. load() fills the working values, the setters keep the raw text as typed, and check() judges
 * it without changing anything. save() runs check() first, then cleans the values and writes them.
 * The company's name and city are passed in by the caller and stand in for empty fields.
 */
#include "pix/core/pixsettingseditor.h"

#include "pix/core/pixcharge.h"
#include "pix/core/pixpayload.h"

const QString PixSettingsEditor::NoNameMessage =
    QStringLiteral("Informe o nome do recebedor PIX (ou o nome da empresa).");
const QString PixSettingsEditor::NoCityMessage =
    QStringLiteral("Informe a cidade do recebedor PIX (ou a cidade da empresa).");
// The placeholder takes the error reported by PixPayload::parse() or the text about differing
// data.
const QString PixSettingsEditor::UncheckedCodeMessage =
    QStringLiteral("O código PIX gerado com estes dados não confere: %1");

PixSettingsEditor::PixSettingsEditor(Database& db)
    : m_db(db) {}

// Replaces the working values, so edits that were not saved are lost.
void PixSettingsEditor::load() {
    m_values = PixSettings(m_db).read();
    m_modified = false;
}

// Kept as typed, even when invalid, until save() brings it to its stored form.
void PixSettingsEditor::setKey(const QString& typed) {
    m_values.key = typed;
    m_modified = true;
}

void PixSettingsEditor::setReceiverName(const QString& typed) {
    m_values.receiverName = typed;
    m_modified = true;
}

void PixSettingsEditor::setReceiverCity(const QString& typed) {
    m_values.receiverCity = typed;
    m_modified = true;
}

void PixSettingsEditor::setOnPrintouts(bool printed) {
    m_values.onPrintouts = printed;
    m_modified = true;
}

// Worked out from the typed text on each call; an empty or refused key has no kind to show.
QString PixSettingsEditor::keyKind() const {
    const PixKey::Check key = PixKey::check(m_values.key);
    if (!key.accepted())
        return {};
    switch (key.kind) {
    case PixKey::Kind::Cpf:
        return QStringLiteral("CPF");
    case PixKey::Kind::Cnpj:
        return QStringLiteral("CNPJ");
    case PixKey::Kind::Email:
        return QStringLiteral("E-mail");
    case PixKey::Kind::Phone:
        return QStringLiteral("Telefone");
    case PixKey::Kind::Random:
        return QStringLiteral("Chave aleatória");
    case PixKey::Kind::None:
        break;
    }
    return {};
}

QString PixSettingsEditor::defaultName(const QString& companyName) {
    return PixCharge::plain(companyName, PixCharge::NameWidth);
}

QString PixSettingsEditor::defaultCity(const QString& companyCity) {
    return PixCharge::plain(companyCity, PixCharge::CityWidth);
}

// Reports the first problem found, in the order key, name, city, together with the field it
// belongs to.
PixSettingsEditor::Refusal PixSettingsEditor::check(const QString& companyName,
                                                    const QString& companyCity) const {
    const PixKey::Check key = PixKey::check(m_values.key);
    if (!key.accepted())
        return {key.message, Field::Key};
    // Without a key no code is made, so a missing name or city is not a reason to refuse.
    if (key.key.isEmpty())
        return {};
    QString name = PixCharge::plain(m_values.receiverName, PixCharge::NameWidth);
    if (name.isEmpty())
        name = defaultName(companyName);
    if (name.isEmpty())
        return {NoNameMessage, Field::Name};
    QString city = PixCharge::plain(m_values.receiverCity, PixCharge::CityWidth);
    if (city.isEmpty())
        city = defaultCity(companyCity);
    if (city.isEmpty())
        return {NoCityMessage, Field::City};

    // The code these settings make must read back as made.
    const std::optional<PixCharge> sample = PixCharge::make(key.key, name, city, QString(), 1.0);
    // A charge that make() refuses is parsed as an empty text, which parse() refuses too, so both
    // failures end in the same message.
    const PixPayload::Reading reading = PixPayload::parse(sample ? sample->payload() : QString());
    if (!reading.valid())
        return {UncheckedCodeMessage.arg(reading.error), Field::Key};
    // A valid checksum shows that the text is intact, not that it holds these settings, so the
    // texts read back are compared as well.
    if (reading.charge.key != key.key || reading.charge.receiverName != name ||
        reading.charge.receiverCity != city)
        return {UncheckedCodeMessage.arg(QStringLiteral("os dados lidos de volta diferem.")),
                Field::Key};
    return {};
}

PixSettingsEditor::Refusal PixSettingsEditor::save(const QString& companyName,
                                                   const QString& companyCity) {
    // On refusal the typed values and the modified mark stay as they are, so the user can correct
    // them.
    const Refusal refusal = check(companyName, companyCity);
    if (refusal.refused())
        return refusal;
    // The stored key is the normalised one: "+55 (11) 98765-4321" is saved as "+5511987654321".
    m_values.key = PixKey::check(m_values.key).key;
    // The company's name is not copied in. An empty name is stored empty, so
    // PixSettings::receiverName() keeps following the company's record, and the city works the
    // same way.
    m_values.receiverName = PixCharge::plain(m_values.receiverName, PixCharge::NameWidth);
    m_values.receiverCity = PixCharge::plain(m_values.receiverCity, PixCharge::CityWidth);
    PixSettings::write(m_db, m_values);
    // Cleared after the write, once the working values match what was stored.
    m_modified = false;
    return {};
}
