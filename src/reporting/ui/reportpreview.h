#pragma once

#include <QDialog>

#include "reporting/renderedreport.h"
#include "reporting/ui/systemprinterchooser.h"

class Clock;
class Messages;
class PreviewPageView;
class QAction;
class QIcon;
class QLabel;
class QScrollArea;
class ReportDefinition;

// The modal preview of a run: opens maximised, titled with the run's title, one page at a time
// zoomed to the page width, the whole page or a percentage; prints through the print dialog and
// saves as PDF (the default) or as a spreadsheet of the detail lines.
// Keys: PgUp/PgDn change page, Home/End go to the first/last page, +/- zoom, Ctrl+P prints,
// Ctrl+S saves, Esc closes.
class ReportPreview final : public QDialog {
    Q_OBJECT

public:
    enum class Zoom { PageWidth, WholePage, Percent };

    // A null chooser uses the system print dialog.
    ReportPreview(RenderedReport report, Messages& messages, QWidget* parent = nullptr,
                  PrinterChooser* chooser = nullptr);
    ~ReportPreview() override;

    // Runs the layout and shows its preview until it is closed. A picture that cannot be loaded
    // throws ReportError before any window appears.
    static void run(const ReportDefinition& definition, const Clock& clock, Messages& messages,
                    QWidget* parent = nullptr, Zoom zoom = Zoom::PageWidth, int percent = 100);

    const RenderedReport& report() const { return m_report; }
    int currentPage() const;
    void showPage(int page);
    Zoom zoomMode() const { return m_zoomMode; }
    // Zoom to the page width or the whole page; Percent keeps the factor of setZoomPercent.
    void setZoomMode(Zoom zoom);
    void setZoomPercent(int percent);
    int zoomPercent() const;

public Q_SLOTS:
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void print();
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const QString& name, const QString& text, const QIcon& icon,
                        const QList<QKeySequence>& keys);
    void applyZoom();
    void updateControls();

    RenderedReport m_report;
    Messages& m_messages;
    SystemPrinterChooser m_systemChooser;
    PrinterChooser* m_chooser;
    Zoom m_zoomMode = Zoom::PageWidth;
    double m_zoom = 1;
    QScrollArea* m_scroll = nullptr;
    PreviewPageView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QAction* m_first = nullptr;
    QAction* m_prior = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
};
