/*
 * Reads the rows of `empresa` into CompanyData in key order. issuer() and all() both go through
 * rows(), which builds its SELECT from columns() and reads the values back by position, so the two
 * must change together. No row is kept between calls; the picture path comes from the separate
 * `logo` table.
 */
#include "registries/core/company.h"

#include <QStringList>

#include "data/query.h"
#include "data/schema.h"

namespace {

// The columns in the order rows() reads them.
const QStringList& columns() {
    static const QStringList list = {
        QStringLiteral("Empresa"),   QStringLiteral("End"),       QStringLiteral("Bairro"),
        QStringLiteral("Cidade"),    QStringLiteral("Uf"),        QStringLiteral("Cep"),
        QStringLiteral("Cnpj"),      QStringLiteral("IE"),        QStringLiteral("Telefone"),
        QStringLiteral("Telefone2"), QStringLiteral("Telefone3"), QStringLiteral("Site"),
        QStringLiteral("Email"),     QStringLiteral("Logo"),
    };
    return list;
}

} // namespace

// Only a reference is held, so the Database must outlive this object.
Company::Company(const Database& db)
    : m_db(db) {}

CompanyData Company::issuer() const {
    const QList<CompanyData> first = rows(true);
    if (!first.isEmpty())
        return first.constFirst();
    CompanyData empty;
    // Without a row the loop in rows() sets no path, so it is fetched here; isEmpty() still holds,
    // as it ignores the path.
    empty.logoPath = logoPath();
    return empty;
}

QList<CompanyData> Company::all() const {
    return rows(false);
}

QList<CompanyData> Company::rows(bool firstOnly) const {
    QStringList quoted;
    for (const QString& column : columns())
        quoted << quoteIdentifier(column);
    QString sql = QStringLiteral("SELECT %1 FROM \"empresa\" ORDER BY \"Chave\"")
                      .arg(quoted.join(QLatin1Char(',')));
    if (firstOnly)
        sql += QStringLiteral(" LIMIT 1");
    Query query(m_db, sql);
    query.exec();
    const QString path = logoPath();
    QList<CompanyData> list;
    while (query.next()) {
        int column = 0;
        // Each call moves on one column: name reads 0, address 1, up to email at 12, leaving 13
        // for the logo, so the order of the assignments matters.
        const auto text = [&] { return query.value(column++).toString(); };
        CompanyData row;
        row.name = text();
        row.address = text();
        row.district = text();
        row.city = text();
        row.state = text();
        row.postalCode = text();
        row.taxNumber = text();
        row.stateRegistration = text();
        row.phone = text();
        row.phone2 = text();
        row.phone3 = text();
        row.site = text();
        row.email = text();
        row.logo = query.value(column).toByteArray();
        row.logoPath = path;
        list << row;
    }
    return list;
}

QString Company::logoPath() const {
    return Query::scalar(
               m_db, QStringLiteral("SELECT \"LogoCaminho\" FROM \"logo\" ORDER BY rowid LIMIT 1"))
        .toString();
}
