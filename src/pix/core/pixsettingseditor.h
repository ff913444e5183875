#pragma once

#include <QString>

#include "pix/core/pixkey.h"
#include "pix/core/pixsettings.h"

class Database;

// The PIX part of the company screen: the key, the receiver's name and city and whether the
// printouts carry the code, as typed. Saving checks the key by the rule of its kind, makes a
// code from the settings and reads it back with the parser; nothing is written when either
// refuses. The name and city left empty are the company's, as the screen has them.
class PixSettingsEditor {
public:
    static const QString NoNameMessage;
    static const QString NoCityMessage;
    static const QString UncheckedCodeMessage; // %1: what the parser says

    enum class Field { Key, Name, City };
    struct Refusal {
        QString message;
        Field field = Field::Key;
        bool refused() const { return !message.isEmpty(); }
    };

    explicit PixSettingsEditor(Database& db);

    // Reads the stored row; nothing is modified afterwards.
    void load();
    const PixSettings::Values& values() const { return m_values; }
    bool isModified() const { return m_modified; }

    void setKey(const QString& typed);
    void setReceiverName(const QString& typed);
    void setReceiverCity(const QString& typed);
    void setOnPrintouts(bool printed);

    // How the key typed so far is recognised: "CPF", "CNPJ", "E-mail", "Telefone", "Chave
    // aleatória"; empty while it is empty or refused.
    QString keyKind() const;
    // What the codes carry when the name or the city is left empty.
    static QString defaultName(const QString& companyName);
    static QString defaultCity(const QString& companyCity);

    Refusal check(const QString& companyName, const QString& companyCity) const;
    // Checks, then writes the key in its stored form and the name and city as the code carries
    // them; the values then read so.
    Refusal save(const QString& companyName, const QString& companyCity);

private:
    Database& m_db;
    PixSettings::Values m_values;
    bool m_modified = false;
};
