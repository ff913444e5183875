#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class Settings;

// The address-map look-up of "Maps Google": a map of a street in a city and state, or of a
// postal code. Remembers the last map it built, which a refused search shows again.
class AddressMap {
public:
    static constexpr const char* Query = "/maps?f=q&source=s_q&hl=pt-BR&geocode=&q=";
    static constexpr const char* StatePrompt = "UF";
    static constexpr const char* MissingFieldsMessage =
        "Preencha os campos acima para pesquisar! Cidade, UF e Rua";

    // What a search leads to: the map to show (none when empty) and the message to show
    // first (empty when the search was made).
    struct Search {
        QUrl address;
        QString refusal;
    };

    // The 27 state abbreviations offered by "Estado", in alphabetical order.
    static const QStringList& states();

    // The service address of the settings (MapServiceUrl).
    explicit AddressMap(const Settings& settings);
    explicit AddressMap(const QString& service);

    // "Buscar (Ver Mapa)": city, state and street are all needed (a state still reading "UF",
    // or a box holding only blanks, counts as missing); a refusal shows the last map again.
    Search search(const QString& city, const QString& state, const QString& street);
    // "Buscar por CEP": the postal-code box as shown, unfilled places as blanks, no check.
    Search searchPostalCode(const QString& shown, QChar unfilled = QLatin1Char('_'));

    // "GOIANIA - GO RUA 10".
    static QString searchText(const QString& city, const QString& state, const QString& street);
    QUrl address(const QString& searchText) const;
    // The last map built, empty before the first.
    const QUrl& lastAddress() const { return m_last; }

private:
    QString m_service;
    QUrl m_last;
};
