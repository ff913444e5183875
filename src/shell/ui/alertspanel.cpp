/*
 * Puts payables and receivables, each with a due-today and an overdue list, on two tabs over one
 * DueAlerts object. User actions, timer ticks and the public calls change m_alerts first and then
 * run showState(), which copies its tab, totals, bars and visibility into the widgets. Steps that
 * go through guarded() also turn a DatabaseError into an error box. Both tabs share one countdown
 * and one timer, so a button pressed on either side acts on the whole panel.
 */
#include "shell/ui/alertspanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/messages.h"
#include "data/databaseerror.h"
#include "data/tablemodel.h"

using List = DueAlerts::List;
using Tab = DueAlerts::Tab;

// An aggregate filled by position with fifteen strings of one type. A field added or moved here
// has to be added or moved in both lists of the constructor as well, since the compiler accepts
// swapped strings without a word.
struct AlertsPanel::SideNames {
    QString page;
    QString caption;
    QString headerName;
    QString header;
    QString innerTabs;
    QString innerPage;
    QString innerCaption;
    QString dueTodayGrid;
    QString overdueGrid;
    QString dueTodayTotal;
    QString overdueTotal;
    QString closingLabel;
    QString bar;
    QString cancel;
    QString close;
};

// Both sides are built before currentChanged is connected, because adding the first page to an
// empty QTabWidget emits that signal, and its handler ends in showState(), which needs the widget
// pointers of both sides.
AlertsPanel::AlertsPanel(Database& db, const Clock& clock, Messages& messages, QWidget* parent)
    : QFrame(parent)
    , m_alerts(db, clock)
    , m_messages(messages)
    , m_timer(this) {
    setObjectName(QStringLiteral("PanelAvisos"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageAvisos"));
    // Payables are built first and so get tab index 0. The currentChanged handler below and
    // showState() both depend on this order.
    m_payables =
        buildSide({QStringLiteral("TabPagar"), QStringLiteral("Contas á Pagar"),
                   QStringLiteral("LabPagarHoje"), QStringLiteral(" Contas a Pagar Vencendo Hoje"),
                   QStringLiteral("PagePagarVencidas"), QStringLiteral("TabPagarVencidas"),
                   QStringLiteral("Contas a Pagar Vencidas"), QStringLiteral("GridPagarHoje"),
                   QStringLiteral("GridPagarVencidas"), QStringLiteral("TotalPagarHoje"),
                   QStringLiteral("TotalPagarVencidas"), QStringLiteral("LabFechandoPagar"),
                   QStringLiteral("BarPagar"), QStringLiteral("BtCancelarPagar"),
                   QStringLiteral("BtFecharPagar")},
                  List::PayablesDueToday, List::OverduePayables);
    m_receivables = buildSide(
        {QStringLiteral("TabReceber"), QStringLiteral("Contas a Receber"),
         QStringLiteral("LabReceberHoje"), QStringLiteral("  Contas a Receber Vencendo Hoje"),
         QStringLiteral("PageReceberVencidas"), QStringLiteral("TabReceberVencidas"),
         QStringLiteral("Contas a Receber Vencidas"), QStringLiteral("GridReceberHoje"),
         QStringLiteral("GridReceberVencidas"), QStringLiteral("TotalReceberHoje"),
         QStringLiteral("TotalReceberVencidas"), QStringLiteral("LabFechandoReceber"),
         QStringLiteral("BarReceber"), QStringLiteral("BtCancelarReceber"),
         QStringLiteral("BtFecharReceber")},
        List::ReceivablesDueToday, List::OverdueReceivables);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        guarded(
            [this, index] { m_alerts.selectTab(index == 0 ? Tab::Payables : Tab::Receivables); });
    });

    m_timer.setObjectName(QStringLiteral("TimerAvisos"));
    // Only the interval is set here; showState() starts and stops the timer as isCounting()
    // changes.
    m_timer.setInterval(DueAlerts::TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_alerts.tick();
        showState();
    });

    // An explicit hide makes the panel stay hidden when its parent window is shown later; without
    // it Qt would show this child together with the parent.
    hide();
    showState();
}

// Builds one page, appends it to m_tabs and returns just the widgets that showState() updates
// later. Widgets start without a parent and get one when a layout or tab widget takes them in, so
// one left out of the layouts would neither appear in the page nor be freed with it.
AlertsPanel::Side AlertsPanel::buildSide(const SideNames& names, List dueToday, List overdue) {
    Side side;
    auto* page = new QWidget;
    page->setObjectName(names.page);

    auto* header = new QLabel(names.header);
    header->setObjectName(names.headerName);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setFrameShape(QFrame::StyledPanel);
    header->setMargin(4);

    QTableView* dueTodayGrid = grid(names.dueTodayGrid, dueToday);
    side.dueTodayTotal = totalBox(names.dueTodayTotal);
    auto* dueTodayFooter = new QHBoxLayout;
    dueTodayFooter->addStretch();
    dueTodayFooter->addWidget(side.dueTodayTotal);

    auto* innerTabs = new QTabWidget;
    innerTabs->setObjectName(names.innerTabs);
    auto* innerPage = new QWidget;
    innerPage->setObjectName(names.innerPage);
    QTableView* overdueGrid = grid(names.overdueGrid, overdue);

    side.closingLabel = new QLabel(QStringLiteral("Fechando Aviso ..."));
    side.closingLabel->setObjectName(names.closingLabel);
    side.bar = new QProgressBar;
    side.bar->setObjectName(names.bar);
    side.bar->setRange(0, DueAlerts::BarMaximum);
    side.bar->setTextVisible(false);
    side.bar->setMaximumWidth(160);
    side.cancel = new QPushButton(QStringLiteral("Cancelar"));
    side.cancel->setObjectName(names.cancel);
    connect(side.cancel, &QPushButton::clicked, this, [this] {
        m_alerts.cancelCountdown();
        showState();
    });
    side.overdueTotal = totalBox(names.overdueTotal);
    auto* close = new QPushButton(QStringLiteral("Fechar"));
    close->setObjectName(names.close);
    connect(close, &QPushButton::clicked, this, [this] {
        m_alerts.close();
        showState();
    });

    auto* overdueFooter = new QHBoxLayout;
    overdueFooter->addWidget(side.closingLabel);
    overdueFooter->addWidget(side.bar);
    overdueFooter->addWidget(side.cancel);
    overdueFooter->addStretch();
    overdueFooter->addWidget(side.overdueTotal);
    overdueFooter->addWidget(close);
    auto* innerLayout = new QVBoxLayout(innerPage);
    innerLayout->addWidget(overdueGrid);
    innerLayout->addLayout(overdueFooter);
    innerTabs->addTab(innerPage, names.innerCaption);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(header);
    layout->addWidget(dueTodayGrid);
    layout->addLayout(dueTodayFooter);
    layout->addWidget(innerTabs, 1);
    m_tabs->addTab(page, names.caption);
    // Tab order can be set only between widgets of the same window, so these calls wait until the
    // layouts and tab widgets have joined everything under m_tabs. Each call continues from the
    // widget placed by the one before, which makes their order matter too.
    QWidget::setTabOrder(dueTodayGrid, innerTabs);
    QWidget::setTabOrder(innerTabs, overdueGrid);
    QWidget::setTabOrder(overdueGrid, side.cancel);
    QWidget::setTabOrder(side.cancel, close);
    return side;
}

QTableView* AlertsPanel::grid(const QString& name, List list) {
    auto* view = new QTableView;
    view->setObjectName(name);
    // The model goes in before the header is set up, because the sections come from the model's
    // columns and the stretch below needs column 1 to exist.
    view->setModel(&m_alerts.model(list));
    setUpRecordGrid(view);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1 takes the width the others leave over. The others follow their contents but don't
    // shrink below the minimum of 110 pixels.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setMinimumSectionSize(110);
    return view;
}

QLineEdit* AlertsPanel::totalBox(const QString& name) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    // Keeps the box out of the Tab key's path, so focus moves from the grids straight to the
    // buttons.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(180);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

void AlertsPanel::showAfterLogin() {
    guarded([this] { m_alerts.checkAfterLogin(); });
}

void AlertsPanel::showOnRequest() {
    guarded([this] { m_alerts.checkOnRequest(); });
}

// The state is shown also after a fault, so that a total box holds the sum reached.
void AlertsPanel::guarded(const std::function<void()>& step) {
    try {
        // Only a DatabaseError is handled here; an exception of another type passes on to the
        // caller without a refresh.
        step();
    } catch (const DatabaseError& e) {
        showState();
        m_messages.error(e.message(), QStringLiteral("Erro"));
        return;
    }
    showState();
}

// Safe to repeat at any time, as it derives everything from m_alerts and leaves the timer and
// visibility alone when they already match.
void AlertsPanel::showState() {
    {
        // Setting the index would otherwise emit currentChanged and call selectTab() for a change
        // that came from m_alerts itself. The inner braces end the block at once, so later clicks
        // by the user are reported again.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_alerts.tab() == Tab::Payables ? 0 : 1);
    }
    m_payables.dueTodayTotal->setText(m_alerts.totalText(List::PayablesDueToday));
    m_payables.overdueTotal->setText(m_alerts.totalText(List::OverduePayables));
    m_receivables.dueTodayTotal->setText(m_alerts.totalText(List::ReceivablesDueToday));
    m_receivables.overdueTotal->setText(m_alerts.totalText(List::OverdueReceivables));
    m_payables.bar->setValue(m_alerts.firstBar());
    m_receivables.bar->setValue(m_alerts.secondBar());
    const bool controls = m_alerts.countdownControlsVisible();
    for (const Side* side : {&m_payables, &m_receivables}) {
        side->closingLabel->setVisible(controls);
        side->bar->setVisible(controls);
        side->cancel->setVisible(controls);
    }

    // A running timer isn't started again, because QTimer::start() begins the interval anew and
    // each refresh in between would put off the next tick.
    if (m_alerts.isCounting() && !m_timer.isActive())
        m_timer.start();
    else if (!m_alerts.isCounting())
        m_timer.stop();

    const bool shown = m_alerts.isShown();
    // isHidden() tells whether the panel itself was hidden, while isVisible() would also be false
    // when just the parent window isn't on screen. If nothing changed, the return prevents a
    // needless visibilityChanged: with shown false and the panel hidden, both sides are false.
    if (shown == !isHidden())
        return;
    setVisible(shown);
    // The panel lies over sibling widgets, so it has to come to the front when it appears.
    if (shown)
        raise();
    Q_EMIT visibilityChanged(shown);
}
