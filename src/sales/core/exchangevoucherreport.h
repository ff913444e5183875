#pragma once

#include <QString>

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"
#include "sales/core/exchangevoucher.h"

class Database;

// The printed voucher: A4 portrait, one voucher per company record (each signed over its own
// company name), the shop's logo picture, the value in figures and in words, the kind, the
// customer, the place and date, and the remarks. The texts are those of the panel when it was
// made; the company rows are copied then as well.
class ExchangeVoucherReport {
public:
    static const QString Title;
    static const QString Heading;

    ExchangeVoucherReport(const Database& db, const ExchangeVoucher::Printed& printed);
    ExchangeVoucherReport(const ExchangeVoucherReport&) = delete;
    ExchangeVoucherReport& operator=(const ExchangeVoucherReport&) = delete;

    const ReportDefinition& definition() const { return m_definition; }
    const RecordList& companies() const { return m_companies; }

private:
    void layOut(const ExchangeVoucher::Printed& printed, const QString& logoPath);

    RecordList m_companies;
    ReportDefinition m_definition;
};
