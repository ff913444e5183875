/*
 * Paints one page of a report at a zoom. setZoom resizes the widget to sizeHint, the paper plus a
 * margin on each side, and paintEvent works out the paper size again, so both must use the same
 * scale. The report is held by reference and has to stay alive while pages are painted.
 */
#include "reporting/ui/previewpageview.h"

#include <QPainter>
#include <QtMath>

#include "reporting/renderedreport.h"
#include "reporting/reportpainter.h"

PreviewPageView::PreviewPageView(const RenderedReport& report, QWidget* parent)
    : QWidget(parent)
    , m_report(report) {
    setObjectName(QStringLiteral("pageView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPageView::setPage(int page) {
    m_page = page;
    update();
}

void PreviewPageView::setZoom(double zoom) {
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

double PreviewPageView::pixelsPerMm() const {
    return logicalDpiX() / 25.4;
}

QSize PreviewPageView::sizeHint() const {
    const QSizeF paper = m_report.page.size() * pixelsPerMm() * m_zoom;
    return QSize(qCeil(paper.width()) + 2 * Margin, qCeil(paper.height()) + 2 * Margin);
}

void PreviewPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent promises Qt that the whole widget is painted here, so this fill must
    // cover all of it.
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const double scale = pixelsPerMm() * m_zoom;
    const QSizeF paper = m_report.page.size() * scale;
    const QRectF sheet(Margin, Margin, paper.width(), paper.height());
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 70));
    painter.fillRect(sheet, Qt::white);
    // A page out of range, as in an empty report, leaves a blank sheet.
    if (m_page < 0 || m_page >= m_report.pageCount())
        return;
    painter.setClipRect(sheet);
    ReportPainter(painter, m_report, scale).paint(m_page, sheet.topLeft());
}
