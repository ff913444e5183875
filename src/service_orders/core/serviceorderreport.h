#pragma once

#include <QString>

#include "reporting/recordlist.h"
#include "reporting/reportdefinition.h"
#include "service_orders/core/serviceorderreportdata.h"

#include <memory>

// The page printouts of a service order or quote: four A4 layouts (the order with values, the
// quote with and without values, the delivery receipt) and a narrow one for roll printers. Each
// keeps a copy of the rows it prints, read when it is made. The layouts that show the amount to
// pay (the order, the quote with values, the narrow one) carry the PIX code for that amount
// under it when the order asks to be paid.
class ServiceOrderReport {
public:
    enum class Layout {
        Order,              // "Ordem de serviço"
        Quote,              // quote with values
        QuoteWithoutValues, // quote without values
        DeliveryReceipt,    // "Recibo de Entrega"
        Narrow,             // roll paper, 69.6 x 231 mm
    };

    static const QString NoDataMessage; // "Nenhum dado para impresão! "
    static const QString NarrowTitle;

    // Why the layout cannot print this order (the A4 layouts need a customer code); empty when
    // it can.
    static QString refusal(const ServiceOrderReportData& data, Layout layout);
    // A relative logo path is read from the program folder.
    static std::unique_ptr<ServiceOrderReport> make(const ServiceOrderReportData& data,
                                                    Layout layout, const QString& programFolder);

    // The heading of the A4 layouts, "ORDEM DE SERVIÇO Nº 000012" and the like; empty for the
    // narrow layout.
    static QString heading(Layout layout, const QString& number);

    const ReportDefinition& definition() const { return m_definition; }

private:
    ServiceOrderReport(const ServiceOrderReportData& data, Layout layout);
    void layOutA4(const QString& logoPath);
    void companyBlock(ReportBand& band, double top, const QString& logoPath);
    double customerBlock(ReportBand& band, double top);
    void itemColumns(ReportBand& header, double top);
    void orderSummary();
    void quoteSummary();
    void deliverySummary();
    void layOutNarrow();

    ServiceOrderReportData m_data;
    Layout m_layout;
    RecordList m_items;
    ReportDefinition m_definition;
};
