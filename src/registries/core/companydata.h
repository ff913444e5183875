#pragma once

#include <QByteArray>
#include <QString>

// The issuing shop as documents and coupons print it: one row of `empresa`, plus the path of
// the logo picture the printouts show (kept with the main window's logo settings, not in the
// row). Empty texts stand for empty fields; a shop with no row reads as all empty.
struct CompanyData {
    QString name;              // `Empresa`
    QString address;           // `End`
    QString district;          // `Bairro`
    QString city;              // `Cidade`
    QString state;             // `Uf`
    QString postalCode;        // `Cep`
    QString taxNumber;         // `Cnpj`
    QString stateRegistration; // `IE`
    QString phone;             // `Telefone`
    QString phone2;            // `Telefone2`
    QString phone3;            // `Telefone3`
    QString site;              // `Site`
    QString email;             // `Email`
    QByteArray logo;           // `Logo`, the picture stored in the row
    QString logoPath;          // `logo`.`LogoCaminho`, the picture printouts load

    // No row: every field of the row empty (the logo path is a setting, not part of it).
    bool isEmpty() const {
        return name.isEmpty() && address.isEmpty() && district.isEmpty() && city.isEmpty() &&
               state.isEmpty() && postalCode.isEmpty() && taxNumber.isEmpty() &&
               stateRegistration.isEmpty() && phone.isEmpty() && phone2.isEmpty() &&
               phone3.isEmpty() && site.isEmpty() && email.isEmpty() && logo.isEmpty();
    }
};
