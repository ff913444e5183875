/*
 * Reads and writes settings by key in one of two stores: an ini file when a path was given,
 * otherwise a hash in memory. Reads fall back to one shared table of defaults, which is not copied
 * into the store.
 */
#include "common/settings.h"

#include <QHash>

namespace {

// Built on first use and shared by all Settings objects. A key with no entry gives an invalid
// QVariant, which text() turns into an empty string and number() into 0.
const QHash<QString, QVariant>& defaults() {
    static const QHash<QString, QVariant> table = {
        {QString::fromLatin1(Settings::DatabaseAlias), QString()},
        {QString::fromLatin1(Settings::UsersTablePassword), QStringLiteral("9517")},
        {QString::fromLatin1(Settings::PostalCodeServiceUrl),
         QStringLiteral("http://cep.balcora.com.br")},
        {QString::fromLatin1(Settings::PostalCodeTimeoutMs), 5000},
        {QString::fromLatin1(Settings::UpdateUrl),
         QStringLiteral(
             "http://atualizacao.balcora.com.br/softatualizar/novo_id_email/Balcora/Balcora.exe")},
        {QString::fromLatin1(Settings::UpdateSigningKey), QString()},
        {QString::fromLatin1(Settings::MakerSite), QStringLiteral("http://www.balcora.com.br")},
        {QString::fromLatin1(Settings::MakerContactLine),
         QStringLiteral("Balcora Sistemas - contato@balcora.com.br")},
        {QString::fromLatin1(Settings::MakerCredit),
         QStringLiteral("Sistema de gestão de balcão: vendas, ordens de serviço, estoque e "
                        "contas.")},
        {QString::fromLatin1(Settings::PrinterCodePage), QStringLiteral("windows-1252")},
    };
    return table;
}

} // namespace

Settings::Settings(const QString& iniPath)
    : m_file(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

// m_file stays null here, and that null is what sends the other methods to m_memory.
Settings::Settings() = default;
Settings::~Settings() = default;

QVariant Settings::defaultValue(const char* key) {
    return defaults().value(QString::fromLatin1(key));
}

QVariant Settings::value(const char* key) const {
    const QString k = QString::fromLatin1(key);
    if (m_file)
        return m_file->value(k, defaultValue(key));
    // Testing contains() first lets a stored empty value win over the default.
    return m_memory.contains(k) ? m_memory.value(k) : defaultValue(key);
}

void Settings::setValue(const char* key, const QVariant& value) {
    const QString k = QString::fromLatin1(key);
    if (m_file)
        m_file->setValue(k, value);
    else
        m_memory.insert(k, value);
}

// Defaults do not count: an unset key gives false even when value() returns something for it.
bool Settings::contains(const char* key) const {
    const QString k = QString::fromLatin1(key);
    return m_file ? m_file->contains(k) : m_memory.contains(k);
}

void Settings::sync() {
    if (m_file)
        m_file->sync();
}
