#pragma once

#include <QList>

#include "registries/core/companydata.h"

class Database;

// The shop's own identification as every document and coupon reads it: the first row of
// `empresa` in key order, the row the company screen edits.
class Company {
public:
    explicit Company(const Database& db);

    // The issuing shop; all empty when the table has no row.
    CompanyData issuer() const;
    // Every row in key order, for the screens that offer each company as issuer or payee.
    QList<CompanyData> all() const;

    // The same issuer without keeping an object.
    static CompanyData read(const Database& db) { return Company(db).issuer(); }

private:
    QList<CompanyData> rows(bool firstOnly) const;
    QString logoPath() const;

    const Database& m_db;
};
