/*
 * Shows a rendered report in a modal dialog, from which it can be paged, zoomed, printed and
 * saved. The dialog owns the report, while the page view holds the current page and paints from a
 * reference to that report. Page commands go through showPage, which then refreshes the label and
 * buttons. Zoom commands set a mode or a percentage and end in applyZoom, which the viewport's
 * resize events also call, so a fitted page follows the window. Printing and saving work on the
 * same rendered report and show a ReportError as a message.
 */
#include "reporting/ui/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "common/messages.h"
#include "reporting/pdfexporter.h"
#include "reporting/reportdefinition.h"
#include "reporting/reporterror.h"
#include "reporting/reportrenderer.h"
#include "reporting/spreadsheetexporter.h"
#include "reporting/ui/previewpageview.h"
#include "reporting/ui/reportprinter.h"

namespace {

constexpr double MinimumZoom = 0.1;
constexpr double MaximumZoom = 8.0;
// Steps multiply, so they feel even at each size: 100% goes to 125%, then 156%, then 195%.
constexpr double ZoomStep = 1.25;

// A file name from the title: without the characters file systems refuse.
QString fileNameOf(const QString& title) {
    QString name = title.trimmed();
    // Each refused character becomes a space and simplified() then joins the runs: "Vendas: 01/02"
    // gives "Vendas 01 02". A title with nothing left gets the default name.
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.replace(c, QLatin1Char(' '));
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("Relatorio") : name;
}

QIcon themeIcon(const QString& name, QStyle::StandardPixmap fallback, const QStyle* style) {
    return QIcon::fromTheme(name, style->standardIcon(fallback));
}

} // namespace

ReportPreview::ReportPreview(RenderedReport report, Messages& messages, QWidget* parent,
                             PrinterChooser* chooser)
    : QDialog(parent)
    , m_report(std::move(report))
    , m_messages(messages)
    , m_chooser(chooser ? chooser : &m_systemChooser) {
    setObjectName(QStringLiteral("ReportPreview"));
    // The title must come from m_report, since the parameter has already been moved from.
    setWindowTitle(m_report.title.isEmpty() ? QStringLiteral("Visualizar Impressão")
                                            : m_report.title);
    setModal(true);
    setSizeGripEnabled(true);
    resize(1000, 700);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(20, 20));

    const QStyle* look = style();
    m_first = addCommand(QStringLiteral("actionFirstPage"), QStringLiteral("Primeira"),
                         themeIcon(QStringLiteral("go-first"), QStyle::SP_MediaSkipBackward, look),
                         {QKeySequence(Qt::Key_Home)});
    m_prior = addCommand(QStringLiteral("actionPriorPage"), QStringLiteral("Anterior"),
                         themeIcon(QStringLiteral("go-previous"), QStyle::SP_ArrowBack, look),
                         {QKeySequence(Qt::Key_PageUp)});
    m_next = addCommand(QStringLiteral("actionNextPage"), QStringLiteral("Próxima"),
                        themeIcon(QStringLiteral("go-next"), QStyle::SP_ArrowForward, look),
                        {QKeySequence(Qt::Key_PageDown)});
    m_last = addCommand(QStringLiteral("actionLastPage"), QStringLiteral("Última"),
                        themeIcon(QStringLiteral("go-last"), QStyle::SP_MediaSkipForward, look),
                        {QKeySequence(Qt::Key_End)});
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("labelPage"));
    // Room for four-digit page numbers keeps the buttons beside the label from shifting as the
    // pages turn.
    m_pageLabel->setMinimumWidth(
        m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("  Página 0000 de 0000  ")));
    m_pageLabel->setAlignment(Qt::AlignCenter);

    QAction* pageWidth = addCommand(
        QStringLiteral("actionPageWidth"), QStringLiteral("Largura da página"),
        QIcon::fromTheme(QStringLiteral("zoom-fit-width")), {QKeySequence(Qt::CTRL | Qt::Key_1)});
    QAction* wholePage = addCommand(
        QStringLiteral("actionWholePage"), QStringLiteral("Página inteira"),
        QIcon::fromTheme(QStringLiteral("zoom-fit-best")), {QKeySequence(Qt::CTRL | Qt::Key_2)});
    QAction* zoomInAction =
        addCommand(QStringLiteral("actionZoomIn"), QStringLiteral("Ampliar"),
                   QIcon::fromTheme(QStringLiteral("zoom-in")),
                   {QKeySequence(Qt::Key_Plus), QKeySequence(QKeySequence::ZoomIn)});
    QAction* zoomOutAction =
        addCommand(QStringLiteral("actionZoomOut"), QStringLiteral("Reduzir"),
                   QIcon::fromTheme(QStringLiteral("zoom-out")),
                   {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)});
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("labelZoom"));
    m_zoomLabel->setMinimumWidth(
        m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("  0000%  ")));
    m_zoomLabel->setAlignment(Qt::AlignCenter);

    QAction* printAction = addCommand(QStringLiteral("actionPrint"), QStringLiteral("Imprimir"),
                                      QIcon::fromTheme(QStringLiteral("document-print")),
                                      {QKeySequence(QKeySequence::Print)});
    QAction* saveAction =
        addCommand(QStringLiteral("actionSave"), QStringLiteral("Salvar"),
                   themeIcon(QStringLiteral("document-save"), QStyle::SP_DialogSaveButton, look),
                   {QKeySequence(QKeySequence::Save)});
    saveAction->setToolTip(QStringLiteral("Salvar em PDF ou planilha (Ctrl+S)"));
    // No key is given because QDialog itself turns Esc into reject(), the slot this action is
    // connected to.
    QAction* closeAction = addCommand(
        QStringLiteral("actionClose"), QStringLiteral("Fechar"),
        themeIcon(QStringLiteral("window-close"), QStyle::SP_DialogCloseButton, look), {});
    closeAction->setToolTip(QStringLiteral("Fechar (Esc)"));

    // Page and zoom steps show their icons only, so that the bar fits a small screen.
    for (QAction* step : {m_first, m_prior, m_next, m_last, zoomInAction, zoomOutAction})
        step->setPriority(QAction::LowPriority);

    toolBar->addAction(printAction);
    toolBar->addAction(saveAction);
    toolBar->addSeparator();
    toolBar->addAction(m_first);
    toolBar->addAction(m_prior);
    toolBar->addWidget(m_pageLabel);
    toolBar->addAction(m_next);
    toolBar->addAction(m_last);
    toolBar->addSeparator();
    toolBar->addAction(pageWidth);
    toolBar->addAction(wholePage);
    toolBar->addAction(zoomOutAction);
    toolBar->addWidget(m_zoomLabel);
    toolBar->addAction(zoomInAction);
    toolBar->addSeparator();
    toolBar->addAction(closeAction);

    // The view keeps a reference, so it must get the member and not the constructor's parameter,
    // which ends with the call.
    m_view = new PreviewPageView(m_report, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);
    // Resize and wheel events arrive at the viewport and not at the dialog, hence the filter. It
    // is installed after m_view and m_zoomLabel exist, because a resize can lead to applyZoom,
    // which uses both.
    m_scroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QAction::triggered, this, &ReportPreview::firstPage);
    connect(m_prior, &QAction::triggered, this, &ReportPreview::priorPage);
    connect(m_next, &QAction::triggered, this, &ReportPreview::nextPage);
    connect(m_last, &QAction::triggered, this, &ReportPreview::lastPage);
    connect(pageWidth, &QAction::triggered, this, [this] { setZoomMode(Zoom::PageWidth); });
    connect(wholePage, &QAction::triggered, this, [this] { setZoomMode(Zoom::WholePage); });
    connect(zoomInAction, &QAction::triggered, this, &ReportPreview::zoomIn);
    connect(zoomOutAction, &QAction::triggered, this, &ReportPreview::zoomOut);
    connect(printAction, &QAction::triggered, this, &ReportPreview::print);
    connect(saveAction, &QAction::triggered, this, &ReportPreview::save);
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);

    setWindowState(windowState() | Qt::WindowMaximized);
    // With the focus here, the arrow keys scroll the page at once.
    m_scroll->setFocus();
    // This fit uses the size before the dialog is shown; in a fitting mode, the resize to the
    // maximized window brings a new one through eventFilter.
    applyZoom();
    updateControls();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::run(const ReportDefinition& definition, const Clock& clock, Messages& messages,
                        QWidget* parent, Zoom zoom, int percent) {
    // Rendering comes before the dialog exists, so an exception from it reaches the caller and no
    // window opens. The percentage counts only with Zoom::Percent. exec() blocks until the dialog
    // closes, which lets the preview live on the stack.
    ReportPreview preview(ReportRenderer::render(definition, clock), messages, parent);
    if (zoom == Zoom::Percent)
        preview.setZoomPercent(percent);
    else
        preview.setZoomMode(zoom);
    preview.exec();
}

// Creates an action owned by the dialog. Adding it to the dialog as well as to the tool bar ties
// its shortcuts to the window itself. The tooltip names the first key only, so the usual key goes
// first in the list; a caller may replace the tooltip afterwards.
QAction* ReportPreview::addCommand(const QString& name, const QString& text, const QIcon& icon,
                                   const QList<QKeySequence>& keys) {
    auto* action = new QAction(icon, text, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    if (!keys.isEmpty())
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(text, keys.first().toString(QKeySequence::NativeText)));
    addAction(action);
    return action;
}

int ReportPreview::currentPage() const {
    return m_view->page();
}

void ReportPreview::showPage(int page) {
    // Without pages the upper bound below would be -1, and std::clamp needs a range whose low end
    // is not above its high end.
    if (m_report.pageCount() == 0)
        return;
    // Callers may ask for one page too many: with 5 pages, a request for page 5 stays on 4 and -1
    // stays on 0. The view must have the new page before updateControls reads it back.
    m_view->setPage(std::clamp(page, 0, m_report.pageCount() - 1));
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void ReportPreview::firstPage() {
    showPage(0);
}

void ReportPreview::priorPage() {
    showPage(currentPage() - 1);
}

void ReportPreview::nextPage() {
    showPage(currentPage() + 1);
}

void ReportPreview::lastPage() {
    showPage(m_report.pageCount() - 1);
}

void ReportPreview::setZoomMode(Zoom zoom) {
    m_zoomMode = zoom;
    applyZoom();
}

// Fixes the zoom, so that later resizes leave it alone. Values outside the limits are pulled in:
// 1000 gives 8.0, shown as 800%.
void ReportPreview::setZoomPercent(int percent) {
    m_zoomMode = Zoom::Percent;
    m_zoom = std::clamp(percent / 100.0, MinimumZoom, MaximumZoom);
    applyZoom();
}

int ReportPreview::zoomPercent() const {
    return qRound(m_zoom * 100);
}

// Starts from the zoom in effect, even one found by fitting, and leaves the fitting mode;
// otherwise the next resize would undo the step.
void ReportPreview::zoomIn() {
    setZoomPercent(qRound(m_zoom * ZoomStep * 100));
}

void ReportPreview::zoomOut() {
    setZoomPercent(qRound(m_zoom / ZoomStep * 100));
}

// Works out the zoom for a fitting mode, then hands it to the view and the label. Take a viewport
// of 1032 x 732, paper of 800 x 1120 pixels at zoom 1 and a scroll bar 16 wide. The width alone
// gives 1000 / 800 = 1.25, but the page would then be 1432 high, so the bar's room is taken off:
// 984 / 800 = 1.23. The height gives 700 / 1120 = 0.625. Page width uses 1.23, whole page the
// smaller 0.625.
void ReportPreview::applyZoom() {
    const QSizeF paper = m_report.page.size() * m_view->pixelsPerMm();
    // An empty paper size would mean dividing by zero, so the zoom then stays as it was.
    if (m_zoomMode != Zoom::Percent && !paper.isEmpty()) {
        // This is the viewport's size as if no scroll bars were shown. Using the current size
        // instead would let a bar that appears or goes change the zoom, which could make the bar
        // go or appear again.
        const QSize viewport = m_scroll->maximumViewportSize();
        const double margins = 2.0 * PreviewPageView::Margin;
        double width = (viewport.width() - margins) / paper.width();
        // Fitting the width makes a tall page scroll: leave room for the scroll bar.
        if (paper.height() * width + margins > viewport.height())
            width =
                (viewport.width() - margins - m_scroll->verticalScrollBar()->sizeHint().width()) /
                paper.width();
        const double height = (viewport.height() - margins) / paper.height();
        m_zoom = m_zoomMode == Zoom::PageWidth ? width : std::min(width, height);
        m_zoom = std::clamp(m_zoom, MinimumZoom, MaximumZoom);
    }
    m_view->setZoom(m_zoom);
    m_zoomLabel->setText(QStringLiteral("%1%").arg(zoomPercent()));
}

// Pages count from 0 inside and from 1 on the label. With 3 pages, page 0 reads "Página 1 de 3"
// and enables only the forward buttons; on page 2 the test 3 < 3 fails and only the backward ones
// remain.
void ReportPreview::updateControls() {
    const int page = currentPage();
    const int count = m_report.pageCount();
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(page + 1).arg(count));
    m_first->setEnabled(page > 0);
    m_prior->setEnabled(page > 0);
    m_next->setEnabled(page + 1 < count);
    m_last->setEnabled(page + 1 < count);
}

// A resize refits the page but is still passed on. A wheel turn with Ctrl zooms one step per event
// and is consumed, even when it has no vertical part, so the page doesn't scroll as well; without
// Ctrl it scrolls as usual.
bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize && m_zoomMode != Zoom::Percent) {
            applyZoom();
        } else if (event->type() == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                if (wheel->angleDelta().y() > 0)
                    zoomIn();
                else if (wheel->angleDelta().y() < 0)
                    zoomOut();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    // The printer is set up from the report before the user is asked, so the chooser receives it
    // already prepared and the user's choices come last.
    ReportPrinter::setUp(printer, m_report);
    if (!m_chooser->choose(printer, m_report.pageCount(), this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so the one set above needs exactly one restore. The guard gives it
    // on each way out, also when an exception other than ReportError passes through.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        ReportPrinter::print(m_report, printer);
    } catch (const ReportError& error) {
        m_messages.error(error.message(), QStringLiteral("Erro"));
    }
}

void ReportPreview::save() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = m_messages.saveFileName(
        QStringLiteral("Salvar relatório"),
        QDir(folder).filePath(fileNameOf(m_report.title) + QStringLiteral(".pdf")),
        QStringLiteral("Documento PDF (*.pdf);;Planilha Excel (*.xlsx)"));
    if (path.isEmpty())
        return;
    // The suffix of the chosen path alone decides the format, in either case of letters: "a.XLSX"
    // becomes a spreadsheet. A path without a suffix gets ".pdf", while another suffix, as in
    // "a.v2", keeps its name and is written as PDF.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        path += QStringLiteral(".pdf");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        if (suffix == QStringLiteral("xlsx"))
            SpreadsheetExporter::write(m_report, path);
        else
            PdfExporter::write(m_report, path);
    } catch (const ReportError& error) {
        m_messages.error(error.message(), QStringLiteral("Erro"));
    }
}
