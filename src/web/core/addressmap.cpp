/*
 * Turns a place or a postal code into a map address, with ServiceAddress doing the encoding. Both
 * searches store their result in m_last, and a refused search hands that same value back with a
 * message, so callers get a Search of the same shape either way.
 */
#include "web/core/addressmap.h"

#include "common/settings.h"
#include "web/core/serviceaddress.h"

const QStringList& AddressMap::states() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList list = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
        QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
        QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO"),
    };
    return list;
}

AddressMap::AddressMap(const Settings& settings)
    : AddressMap(settings.text(Settings::MapServiceUrl)) {}

AddressMap::AddressMap(const QString& service)
    : m_service(service) {}

QString AddressMap::searchText(const QString& city, const QString& state, const QString& street) {
    return city + QStringLiteral(" - ") + state + QLatin1Char(' ') + street;
}

QUrl AddressMap::address(const QString& searchText) const {
    return ServiceAddress::build(m_service, QString::fromLatin1(Query), searchText);
}

AddressMap::Search AddressMap::search(const QString& city, const QString& state,
                                      const QString& street) {
    // Trimming serves the check only: " UF " is refused like "UF", while an accepted search sends
    // the fields as typed.
    const QString stateText = state.trimmed();
    if (city.trimmed().isEmpty() || stateText.isEmpty() ||
        stateText == QLatin1String(StatePrompt) || street.trimmed().isEmpty())
        return {m_last, QString::fromUtf8(MissingFieldsMessage)};
    // Reached only by a complete search, so a refusal leaves the earlier map in place.
    m_last = address(searchText(city, state, street));
    return {m_last, {}};
}

AddressMap::Search AddressMap::searchPostalCode(const QString& shown, QChar unfilled) {
    QString text = shown;
    // Blanks keep the places of missing digits: "74000-___" becomes "74000-" and three spaces,
    // sent as "74000-%20%20%20".
    text.replace(unfilled, QLatin1Char(' '));
    m_last = address(text);
    return {m_last, {}};
}
