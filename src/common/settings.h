#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// Installation settings kept in "balcora.ini" in the program home folder. Every key has its
// default here, so a missing file behaves as a fresh installation.
class Settings {
public:
    // Keys
    static constexpr const char* DatabaseAlias = "Aliases/Balcora";
    static constexpr const char* UsersTablePassword = "Banco/SenhaUsuarios";
    static constexpr const char* PostalCodeServiceUrl = "Servicos/Cep";
    static constexpr const char* PostalCodeTimeoutMs = "Servicos/CepTempoLimiteMs";
    static constexpr const char* TrackingServiceUrl = "Servicos/Rastreamento";
    static constexpr const char* MapServiceUrl = "Servicos/Mapas";
    static constexpr const char* UpdateUrl = "Atualizacao/Endereco";
    static constexpr const char* UpdateSigningKey = "Atualizacao/ChavePublica";
    static constexpr const char* MakerSite = "Contato/Site";
    static constexpr const char* MakerContactLine = "Contato/Linha";
    static constexpr const char* MakerCredit = "Contato/Credito";
    static constexpr const char* PrinterCodePage = "Impressora/PaginaCodigo";

    // Settings in the given ini file.
    explicit Settings(const QString& iniPath);
    // Settings in memory only (tests).
    Settings();
    ~Settings();

    QVariant value(const char* key) const;
    QString text(const char* key) const { return value(key).toString(); }
    int number(const char* key) const { return value(key).toInt(); }
    void setValue(const char* key, const QVariant& value);
    bool contains(const char* key) const;
    void sync();

    static QVariant defaultValue(const char* key);

private:
    std::unique_ptr<QSettings> m_file;
    QVariantHash m_memory;
};
