#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "pix/core/pixcharge.h"
#include "registries/core/companydata.h"
#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"
#include "sales/core/salecoupon.h"

class Database;

// The A4 order of a till sale, a document without fiscal value: the company with its logo, the
// sale's number and dates, the customer's record, the items with their totals, the remarks and
// a receipt strip to be signed; a sale paid by PIX also carries its code under the totals. The
// texts are those of the sale when the report is made.
class SaleOrderReport {
public:
    static const QString Title;
    static const QString Heading;
    static const QString NoCustomerMessage;

    // Only a sale whose customer code was set can be printed.
    static bool printable(const SaleCoupon::Sale& sale);
    // The customer record with the sale's code (`Codigo`, `Nome`, `CIC`, `Endereco`, `CARRO`,
    // `CEP`, `Cidade`, `UF`, `Fone`, `RG`); empty when there is none, as for the code 0 of a sale
    // without customer.
    static QVariantMap customer(const Database& db, const QVariant& code);

    // Reads the company, its logo path (a relative path is taken from the program folder) and the
    // customer. operatorName is the user the till shows.
    static std::unique_ptr<SaleOrderReport> make(const Database& db, const SaleCoupon::Sale& sale,
                                                 const QString& operatorName,
                                                 const QString& programFolder);

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& items() const { return m_items; }

private:
    explicit SaleOrderReport(const SaleCoupon::Sale& sale);
    void layOut(const CompanyData& company, const QString& logoPath, const QVariantMap& customer,
                const QString& operatorName, const std::optional<PixCharge>& pix);
    void companyBlock(ReportBand& band, const CompanyData& company, const QString& logoPath);
    void documentBlock(ReportBand& band);
    void customerBlock(ReportBand& band, const QVariantMap& customer, const QString& operatorName);
    void itemColumns();
    void summary(const CompanyData& company, const std::optional<PixCharge>& pix);

    SaleCoupon::Sale m_sale;
    RecordList m_items;
    ReportDefinition m_definition;
};
