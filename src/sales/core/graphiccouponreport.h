#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "pix/core/pixcharge.h"
#include "registries/core/companydata.h"
#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"
#include "sales/core/salecoupon.h"

class Database;

// The coupon of a till sale drawn through the report engine on narrow roll paper (77.5 mm by
// 118.8 mm, no margins), for printers that take pages rather than raw text: the company, the
// customer, the sale, one line per item and the totals, and for a sale paid by PIX its code.
class GraphicCouponReport {
public:
    static const QString Title;
    static const QString Heading;

    // "Rua das Flores, 100, Centro, Campinas-SP".
    static QString addressCaption(const CompanyData& company);

    // Reads the issuing company.
    static std::unique_ptr<GraphicCouponReport> make(const Database& db,
                                                     const SaleCoupon::Sale& sale);

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& items() const { return m_items; }

private:
    explicit GraphicCouponReport(const SaleCoupon::Sale& sale);
    void layOut(const CompanyData& company, const std::optional<PixCharge>& pix);

    SaleCoupon::Sale m_sale;
    RecordList m_items;
    ReportDefinition m_definition;
};
