#pragma once

#include <QString>

#include "receipts/core/customerchoices.h"
#include "receipts/core/issueddocuments.h"

struct CompanyData;

// The receipt page over `cadastro`: the payer found by customer code or chosen by name, the
// issuer typed or chosen among the companies, the amount and the search by payer name.
class Receipts : public IssuedDocuments {
    Q_OBJECT

public:
    static const QString Table;
    static const QString DeleteQuestion;

    enum class CodeLookup {
        Empty,    // no code typed: nothing to look up
        Found,    // the payer's name, address and tax number were copied
        NotFound, // the customer screen opens, without a message
    };

    Receipts(Database& db, const Clock& clock, Messages& messages, QObject* parent = nullptr);

    // Enter in "Codigo Cliente".
    CodeLookup lookUpCustomerCode(const QString& typed);
    // A name chosen in "Recebi(emos)".
    void choosePayer(const CustomerChoices::Customer& customer);
    // A company chosen in "Buscar Emitente".
    void chooseIssuer(const CompanyData& company);
    // "Localizar Cliente": the nearest payer name.
    void search(const QString& text) override;
};
