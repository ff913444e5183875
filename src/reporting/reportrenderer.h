#pragma once

#include <QDateTime>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

#include "reporting/renderedreport.h"
#include "reporting/reportcontext.h"
#include "reporting/reportitem.h"
#include "reporting/textmetrics.h"

class Clock;
class RecordSource;
class ReportBand;
class ReportDefinition;
class SubDetailBand;

// Runs a layout over its sources into pages of positioned primitives. Needs a QGuiApplication
// (fonts are measured).
//
// Order on a page: page items, page header, title (first page only), column header (in each
// column), detail and sub-detail bands through the columns, summary after the last row, page
// footer at the bottom. A report whose source has no row or is closed prints its detail band
// once with empty fields (and no sub-detail); a report without a source prints its detail band
// and each sub-detail once.
class ReportRenderer final : private ReportContext {
public:
    // Pictures are loaded before any row is read: one that cannot be loaded throws ReportError
    // naming its file. The clock gives the run's date and time.
    static RenderedReport render(const ReportDefinition& definition, const Clock& clock);

private:
    struct Prepared {
        double height = 0;
        std::vector<RenderedPage::Primitive> primitives;
        // Texts whose value is known only where or after they are placed (page number, page
        // count, row count), by primitive index.
        std::vector<std::pair<size_t, const ReportItem*>> late;
        std::vector<QRectF> lateAnchors;
    };
    struct Deferred {
        size_t page;
        size_t index;
        const ReportItem* item;
        QRectF anchor;
    };
    struct Accumulator {
        double total = 0;
        double group = 0;
    };

    ReportRenderer(const ReportDefinition& definition, const Clock& clock);

    void loadPictures();
    void run();
    void printDetail(bool dataRow);
    void runSubDetail(const SubDetailBand& subDetail);
    void accumulate(const SubDetailBand* over);

    void startPage();
    void finishPage();
    void newPage();
    void printColumnar(const ReportBand& band);
    void printFullWidth(const ReportBand& band);
    void flushColumns();
    bool pageHasRows() const;
    // A band taller than a fresh page holds goes on over the next columns or pages in pieces,
    // cut between memo lines (and never through a text, picture or barcode).
    double freshRoom() const;
    void printInPieces(Prepared rest, bool columnar);
    std::pair<double, double> extent(const RenderedPage::Primitive& primitive) const;
    double cutPosition(const Prepared& prepared, double room) const;
    // Takes the part above the cut off a prepared band, which keeps the rest, moved up.
    Prepared splitOff(Prepared& prepared, double cut) const;

    Prepared prepare(const ReportBand& band);
    void place(const Prepared& prepared, const QPointF& origin);
    void resolveDeferred();

    QString textOf(const ReportItem& item) const;
    QVariant valueOf(const ReportItem& item) const;
    QVariant systemValue(SystemData what) const;
    const RecordSource* rowSource() const;
    void fitText(RenderedPage::Text& text, const ReportItem& item, const QRectF& anchor) const;
    void addBarcode(Prepared& prepared, const ReportItem& item, const QRectF& rect);
    void addQrCode(Prepared& prepared, const ReportItem& item, const QRectF& rect);
    void addPicture(Prepared& prepared, const ReportItem& item, const QRectF& rect);

    void prepareTable();
    void recordTableRow();

    // ReportContext
    QVariant value(const QString& field) const override;
    QVariant master(const QString& field) const override;
    double sum(const ReportSum& sum) const override;
    int pageNumber() const override { return m_pageNumber; }
    int rowNumber() const override;
    QDateTime now() const override { return m_now; }

    const ReportDefinition& m_definition;
    QDateTime m_now;
    RenderedReport m_out;
    TextMetrics m_metrics;
    QHash<const ReportItem*, int> m_pictures;
    QHash<QString, int> m_symbols;

    int m_pageNumber = 0;
    double m_y = 0;
    double m_columnTop = 0;
    double m_freshColumnTop = 0; // where the columns start on a page without the title
    double m_bottom = 0;
    double m_rowHeight = 0;
    double m_lowest = 0;
    int m_column = 0;

    RecordSource* m_master = nullptr;
    bool m_hasRow = false;
    int m_rowNumber = 0;
    int m_rowCount = 0;
    const ReportBand* m_band = nullptr;
    const SubDetailBand* m_activeSub = nullptr;
    int m_subRowNumber = 0;
    std::vector<Accumulator> m_sums;
    std::vector<Deferred> m_deferred;
    std::vector<const ReportItem*> m_tableItems;
    QHash<const ReportItem*, int> m_tableColumns;
    // The texts of the detail line being printed, by table column, shared with the table.
    std::vector<QString> m_rowTexts;
};
