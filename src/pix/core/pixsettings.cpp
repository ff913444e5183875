/*
 * Keeps the shop's PIX data in a single database row and makes charges from it. read() supplies
 * the values, receiverName() and receiverCity() fill gaps from the company's record, and charge()
 * passes the result to PixCharge::make(). Nothing is cached, so a charge made after write() uses
 * the new data.
 */
#include "pix/core/pixsettings.h"

#include <QVariant>

#include "data/database.h"
#include "data/query.h"
#include "data/transaction.h"
#include "registries/core/company.h"

namespace {

const QString KeyField = QStringLiteral("ChavePix");
const QString NameField = QStringLiteral("NomeRecebedor");
const QString CityField = QStringLiteral("CidadeRecebedor");
const QString PrintField = QStringLiteral("ImprimirQr");

} // namespace

PixSettings::Values PixSettings::read() const {
    Query q(m_db, QStringLiteral(R"(SELECT "ChavePix", "NomeRecebedor", "CidadeRecebedor",
        "ImprimirQr" FROM "configPix" ORDER BY rowid LIMIT 1)"));
    q.exec();
    Values values;
    // Without a row the defaults of Values stand: printing is on but the key is empty, so charge()
    // gives nothing.
    if (q.next()) {
        values.key = q.value(0).toString();
        values.receiverName = q.value(1).toString();
        values.receiverCity = q.value(2).toString();
        // Anything but "N" counts as yes, a null or empty column included.
        values.onPrintouts = q.value(3).toString() != QLatin1String("N");
    }
    return values;
}

// Stores the values as given; PixSettingsEditor::save() checks and cleans them beforehand. The old
// row is deleted and the new one inserted in one transaction, which keeps the table at a single
// row.
void PixSettings::write(Database& db, const Values& values) {
    Transaction transaction(db);
    Query::run(db, QStringLiteral(R"(DELETE FROM "configPix")"));
    db.insertRow(QString::fromLatin1(Table),
                 {{KeyField, values.key},
                  {NameField, values.receiverName},
                  {CityField, values.receiverCity},
                  {PrintField, values.onPrintouts ? QStringLiteral("S") : QStringLiteral("N")}});
    transaction.commit();
}

QString PixSettings::receiverName(const Values& values) const {
    const QString name = PixCharge::plain(values.receiverName, PixCharge::NameWidth);
    // The fallback is decided on the cleaned text, so a name made up of characters that plain()
    // drops also gives way to the company's.
    return name.isEmpty() ? PixCharge::plain(Company::read(m_db).name, PixCharge::NameWidth) : name;
}

QString PixSettings::receiverCity(const Values& values) const {
    const QString city = PixCharge::plain(values.receiverCity, PixCharge::CityWidth);
    return city.isEmpty() ? PixCharge::plain(Company::read(m_db).city, PixCharge::CityWidth) : city;
}

std::optional<PixCharge> PixSettings::charge(double amount, const QString& transactionId) const {
    const Values values = read();
    if (values.key.isEmpty())
        return std::nullopt;
    // The key is not checked again here; make() trims it and refuses it when empty.
    return PixCharge::make(values.key, receiverName(values), receiverCity(values), transactionId,
                           amount);
}

std::optional<PixCharge> PixSettings::printedCharge(double amount,
                                                    const QString& transactionId) const {
    if (!read().onPrintouts)
        return std::nullopt;
    return charge(amount, transactionId);
}
