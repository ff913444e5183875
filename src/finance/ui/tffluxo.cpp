/*
 * Shows the cash that came in and went out over a period, with totals, a drill-down into sales or
 * service orders, and printing. One cash flow object holds the cursors, the figures and the
 * current drill-down mode; the grids' models read its cursors and the labels copy its texts. A
 * period reaches it through recompute(), which checks the two date boxes, computes and then
 * refreshes the labels. Opening a drill-down and double-clicking a row go through the same object,
 * and so do the reports and the coupon. It is opened before the widgets are built and closed in
 * done().
 */
#include "finance/ui/tffluxo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/dates.h"
#include "common/messages.h"
#include "common/ui/recordgrid.h"
#include "finance/core/accountrules.h"
#include "finance/core/cashflowcoupon.h"
#include "finance/core/cashflowreport.h"
#include "finance/core/dateentry.h"
#include "finance/core/maskedtablemodel.h"
#include "finance/core/reversetablemodel.h"
#include "finance/ui/clickablelabel.h"
#include "registries/core/company.h"
#include "reporting/reporterror.h"
#include "shell/core/appcontext.h"
#include "shell/core/receiptprintersettings.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/receiptlisting.h"

using namespace AccountRules;

namespace {

// Used by the drill-down and item columns; the entries and exits lists have the same pattern
// without the currency sign.
const QString Money = QStringLiteral("R$ ###,##0.00");

QPushButton* button(const char* name, const QString& caption, QWidget* parent,
                    const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog push buttons are auto-default, so Enter could press one of them while the user
    // is moving between the date boxes.
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QLabel* strongLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Each column is a field name, a heading and a mask, left empty where none applies. The order
// matters: openDrillDown() stretches the customer by position, which is 4 here, counting from 0.
// Moving NomeCliente means changing that number too.
QList<ReverseTableModel::Column> salesColumns() {
    return {
        {QStringLiteral("DtVenda"), QStringLiteral("Data Venda"), {}},
        {QStringLiteral("HrVenda"), QStringLiteral("Hr Venda"), {}},
        {QStringLiteral("CodVenda"), QStringLiteral("Nº Venda"), QStringLiteral("000")},
        {QStringLiteral("CodVendedor"), QStringLiteral("Vendedor"), QStringLiteral("000")},
        {QStringLiteral("NomeCliente"), QStringLiteral("Cliente"), {}},
        {QStringLiteral("ForPagamento"), QStringLiteral("F. de Pagamento"), {}},
        {QStringLiteral("VLDesconto"), QStringLiteral("Desconto"), Money},
        {QStringLiteral("VrVenda"), QStringLiteral("Valor Total"), Money},
    };
}

// The orders have no seller column, so NomeCliente stands at position 3 instead of 4;
// openDrillDown() depends on this.
QList<ReverseTableModel::Column> orderColumns() {
    return {
        {QStringLiteral("DtOs"), QStringLiteral("Data"), {}},
        {QStringLiteral("HrOs"), QStringLiteral("Hr O.S"), {}},
        {QStringLiteral("Codigo"), QStringLiteral("Nº O.S"), QStringLiteral("000")},
        {QStringLiteral("NomeCliente"), QStringLiteral("Cliente"), {}},
        {QStringLiteral("ForPagamento"), QStringLiteral("F. de Pagamento"), {}},
        {QStringLiteral("Desconto"), QStringLiteral("Desconto"), Money},
        {QStringLiteral("VrTotal"), QStringLiteral("Valor Total"), Money},
    };
}

// Sales items and order items share these columns, so both cursors have to supply the same four
// field names. The model is parented to the window, yet the destructor deletes it earlier by hand.
MaskedTableModel* itemsModel(Cursor& cursor, QObject* parent) {
    auto* model = new MaskedTableModel(cursor,
                                       {{QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                                        {QStringLiteral("Qtd"), QStringLiteral("Qtd")},
                                        {QStringLiteral("ValorUni"), QStringLiteral("Valor Unit.")},
                                        {QStringLiteral("SubTotal"), QStringLiteral("Sub Total")}},
                                       parent);
    model->setMask(QStringLiteral("ValorUni"), Money);
    model->setMask(QStringLiteral("SubTotal"), Money);
    return model;
}

} // namespace

TFFluxo::TFFluxo(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_flow(context.db) {
    setObjectName(QStringLiteral("TFFluxo"));
    setWindowTitle(QStringLiteral("FLUXO DE CAIXA"));
    // Comes before the build methods, whose models are made over this object's cursors. A database
    // error is shown to the user and construction goes on.
    run([this] { m_flow.open(); });
    // The default way to show a report: the preview fitted to the page width. print() goes through
    // this callable, so replacing it changes every report but not the coupon.
    m_preview = [this](const ReportDefinition& definition) {
        ReportPreview::run(definition, m_context.clock, m_context.messages, this,
                           ReportPreview::Zoom::PageWidth);
    };

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("TabAnalitico"));
    tabs->addTab(page, QStringLiteral("Analítico"));

    // The first page added to a stacked widget becomes the current one, so the window opens on the
    // two lists and not on the drill-down.
    m_pages = new QStackedWidget(page);
    m_listsPage = buildLists();
    m_drillDownPage = buildDrillDown();
    m_pages->addWidget(m_listsPage);
    m_pages->addWidget(m_drillDownPage);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildTotals(), 2);
    bottom->addWidget(buildDetails(), 3);
    bottom->addWidget(buildButtons());

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(buildPeriod());
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(tabs);
    resize(1100, 680);

    // Stays false when the settings cannot be read, so the thermal button appears only after a
    // successful read that says a printer is configured.
    bool configured = false;
    run([&] { configured = ReceiptPrinterSettings(context.db).read().configured(); });
    m_thermal->setVisible(configured);
    // Runs after all the build methods because it reaches only the children that exist now. A
    // widget created later needs the filter installed separately.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    EnterKey::install(this);
    // The window opens with today's figures. This has to follow the build methods: setDates()
    // writes to the period boxes and recompute() to the total labels.
    setDates(m_context.clock.today(), m_context.clock.today());
    recompute();
}

TFFluxo::~TFFluxo() {
    // The grids read the flow's cursors, which go before the children do.
    for (QTableView* view : findChildren<QTableView*>())
        view->setModel(nullptr);
    // Deleting a child takes it out of its parent's list, so the dialog's own destructor does not
    // delete these models a second time. Any further model over one of the flow's cursors belongs
    // in this list too.
    delete m_entriesModel;
    delete m_exitsModel;
    delete m_salesModel;
    delete m_ordersModel;
    delete m_saleItemsModel;
    delete m_orderItemsModel;
}

// Every database command of the window passes through here, so that an error ends as a message and
// not as an exception leaving a Qt handler. The result tells the caller whether the command went
// through; recompute() relies on it.
bool TFFluxo::run(const std::function<void()>& command) {
    return runShowingDatabaseErrors(m_context.messages, command);
}

// The grid starts as a child of the window and is reparented when a layout takes it in. The last
// column fills the spare width, until openDrillDown() gives that role to the customer's name in
// its own grid.
QTableView* TFFluxo::grid(const char* name) {
    auto* view = new QTableView(this);
    view->setObjectName(QString::fromLatin1(name));
    setUpRecordGrid(view);
    view->setWordWrap(false);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

// Builds the row with the two date boxes and the two shortcuts. The members set here are used by
// setDates(), recompute() and eventFilter(), so it has to run before any of them.
QWidget* TFFluxo::buildPeriod() {
    auto* row = new QWidget(this);
    auto* period = new QGroupBox(QStringLiteral("Entre com um período"), row);
    period->setObjectName(QStringLiteral("GroupPeriodo"));
    const auto dateBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        // Only digits can be typed and the slashes stay in place. A box without digits still
        // returns its two slashes as text, which is why recompute() asks DateEntry whether it is
        // empty instead of testing the string.
        box->setInputMask(QStringLiteral("99/99/9999;_"));
        // Measured on 11 characters, one more than the 10 of a full date, plus 16 pixels for the
        // frame and margins.
        box->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        return box;
    };
    m_from = dateBox("EdDe");
    m_to = dateBox("EdAte");
    const QString hint = QStringLiteral("Clique para inserir a data Atual!");
    // Clicking the label only fills in its box. The figures change when the user presses Ok or
    // hits Enter in the second box.
    auto* fromLabel = new ClickableLabel(
        QStringLiteral("De"), [this] { m_from->setText(Dates::toText(m_context.clock.today())); });
    fromLabel->setObjectName(QStringLiteral("LabDe"));
    fromLabel->setToolTip(hint);
    auto* toLabel = new ClickableLabel(
        QStringLiteral("a"), [this] { m_to->setText(Dates::toText(m_context.clock.today())); });
    toLabel->setObjectName(QStringLiteral("LabAte"));
    toLabel->setToolTip(hint);
    QPushButton* ok = button("BtOk", QStringLiteral("Ok"), this);
    connect(ok, &QPushButton::clicked, this, &TFFluxo::recompute);
    auto* periodLayout = new QHBoxLayout(period);
    periodLayout->addWidget(fromLabel);
    periodLayout->addWidget(m_from);
    periodLayout->addWidget(toLabel);
    periodLayout->addWidget(m_to);
    periodLayout->addWidget(ok);
    periodLayout->addStretch();

    m_periodChoices = new QGroupBox(QStringLiteral("Por Periodo: "), row);
    m_periodChoices->setObjectName(QStringLiteral("GroupPorPeriodo"));
    m_currentMonth = new QRadioButton(QStringLiteral("Mês Atual"), m_periodChoices);
    m_currentMonth->setObjectName(QStringLiteral("RbMesAtual"));
    m_today = new QRadioButton(QStringLiteral("Hoje"), m_periodChoices);
    m_today->setObjectName(QStringLiteral("RbHoje"));
    // Radio buttons under one parent already exclude each other; the group is there so that
    // uncheckPeriodChoices() can lift the exclusion for a moment.
    m_periodGroup = new QButtonGroup(this);
    m_periodGroup->addButton(m_currentMonth);
    m_periodGroup->addButton(m_today);
    // Connected to clicked and not toggled: clicking a choice that is already checked computes
    // again, while unchecking it from code computes nothing.
    connect(m_currentMonth, &QRadioButton::clicked, this, [this] {
        const QDate today = m_context.clock.today();
        setDates(Dates::firstDayOfMonth(today), Dates::lastDayOfMonth(today));
        recompute();
    });
    connect(m_today, &QRadioButton::clicked, this, [this] {
        setDates(m_context.clock.today(), m_context.clock.today());
        recompute();
    });
    auto* choicesLayout = new QHBoxLayout(m_periodChoices);
    choicesLayout->addWidget(m_currentMonth);
    choicesLayout->addWidget(m_today);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(period);
    layout->addWidget(m_periodChoices);
    layout->addStretch();
    return row;
}

// Both lists show the same three fields under different headings, each over its own cursor of the
// flow. The date heading is what tells an entry from an exit.
QWidget* TFFluxo::buildLists() {
    auto* page = new QWidget(this);
    const QList<TableModel::Column> entries{{Reference, QStringLiteral("Cliente")},
                                            {PaymentDate, QStringLiteral("Entrada")},
                                            {Amount, QStringLiteral("Valor")}};
    const QList<TableModel::Column> exits{{Reference, QStringLiteral("Cliente")},
                                          {PaymentDate, QStringLiteral("Saída")},
                                          {Amount, QStringLiteral("Valor")}};
    m_entries = grid("GridEntradas");
    m_entriesModel = new MaskedTableModel(m_flow.entries(), entries, this);
    m_entriesModel->setMask(Amount, QStringLiteral("###,##0.00"));
    m_entries->setModel(m_entriesModel);
    m_exits = grid("GridSaidas");
    m_exitsModel = new MaskedTableModel(m_flow.exits(), exits, this);
    m_exitsModel->setMask(Amount, QStringLiteral("###,##0.00"));
    m_exits->setModel(m_exitsModel);
    // Widths are set after the models because a header has no sections to size without one. Two
    // columns start at 260 and 100 pixels and the amount takes the rest.
    for (QTableView* view : {m_entries, m_exits}) {
        view->setColumnWidth(0, 260);
        view->setColumnWidth(1, 100);
    }
    const auto heading = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        label->setFont(font);
        return label;
    };
    auto* left = new QVBoxLayout;
    left->addWidget(heading(QStringLiteral("ENTRADAS")));
    left->addWidget(m_entries, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(heading(QStringLiteral("SAÍDAS")));
    right->addWidget(m_exits, 1);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addLayout(right);
    return page;
}

// One grid serves both sales and orders, and another serves the items of either. All four models
// are made once here; openDrillDown() and openItems() then choose which one each grid shows.
QWidget* TFFluxo::buildDrillDown() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PanelDetalhes"));
    m_drillDownCaption = strongLabel("LabDetalhes", page);
    m_drillDown = grid("GridDetalhes");
    m_drillDown->setToolTip(
        QStringLiteral("Dê duplo clique na venda desejada para detalhes da venda!"));
    m_salesModel = new ReverseTableModel(m_flow.salesDrillDown(), salesColumns(), this);
    m_ordersModel = new ReverseTableModel(m_flow.ordersDrillDown(), orderColumns(), this);
    connect(m_drillDown, &QTableView::doubleClicked, this, &TFFluxo::openItems);
    QPushButton* close = button("BtFecharDetalhes", QStringLiteral("Fechar"), page);
    // Hides the items as well, so that going back to the lists leaves no panel open behind them.
    connect(close, &QPushButton::clicked, this, [this] {
        m_itemsPanel->hide();
        m_pages->setCurrentWidget(m_listsPage);
    });
    QPushButton* preview = button("BtVisualizar", QStringLiteral("Vizualizar / Imprimir"), page);
    // The report is chosen at the moment of the click, from the flow's current mode, since this
    // one button serves both drill-downs.
    connect(preview, &QPushButton::clicked, this, [this] {
        print(int(m_flow.mode() == CashFlow::Mode::Sales ? CashFlowReport::Kind::Sales
                                                         : CashFlowReport::Kind::Orders));
    });

    m_itemsPanel = new QGroupBox(QStringLiteral("Detalhes Items Vendidos : "), page);
    m_itemsPanel->setObjectName(QStringLiteral("GroupItens"));
    m_items = grid("GridItens");
    m_saleItemsModel = itemsModel(m_flow.saleItems(), this);
    m_orderItemsModel = itemsModel(m_flow.orderItems(), this);
    m_items->setColumnWidth(0, 320);
    QPushButton* closeItems = button("BtFecharItens", QStringLiteral("Fechar (x)"), m_itemsPanel);
    // Closes only the items; the sales or orders above them stay on screen.
    connect(closeItems, &QPushButton::clicked, m_itemsPanel, &QWidget::hide);
    auto* itemsLayout = new QVBoxLayout(m_itemsPanel);
    itemsLayout->addWidget(m_items, 1);
    itemsLayout->addWidget(closeItems, 0, Qt::AlignRight);
    m_itemsPanel->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_drillDownCaption, 1);
    buttons->addWidget(preview);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_drillDown, 2);
    layout->addWidget(m_itemsPanel, 1);
    return page;
}

// The labels start empty and get their text from showFigures().
QWidget* TFFluxo::buildTotals() {
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("PanelTotais"));
    m_entriesTotal = strongLabel("LabTotalEntradas", panel);
    m_exitsTotal = strongLabel("LabTotalSaidas", panel);
    m_balance = strongLabel("LabSaldo", panel);
    auto* layout = new QVBoxLayout(panel);
    for (QLabel* label : {m_entriesTotal, m_exitsTotal, m_balance})
        layout->addWidget(label);
    return panel;
}

// Each of the two totals can be opened from its figure or from the picture beside it, both given
// the same handler and hint. The general total is a plain label and opens nothing.
QWidget* TFFluxo::buildDetails() {
    auto* group = new QGroupBox(QStringLiteral("Detalhes Entradas O.S e Vendas"), this);
    group->setObjectName(QStringLiteral("GroupDetalhes"));
    const QIcon icon = QIcon::fromTheme(QStringLiteral("zoom-in"),
                                        style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The two helpers capture by reference because they are used only while this method runs. The
    // handler they receive is taken by value and moved into the label, which keeps it for later
    // clicks.
    const auto picture = [&](const char* name, const QString& hint, std::function<void()> open) {
        auto* label = new ClickableLabel(QString(), std::move(open), group);
        label->setObjectName(QString::fromLatin1(name));
        label->setPixmap(icon.pixmap(20, 20));
        label->setToolTip(hint);
        return label;
    };
    const auto figure = [&](const char* name, const QString& hint, std::function<void()> open) {
        auto* label = new ClickableLabel(QString(), std::move(open), group);
        label->setObjectName(QString::fromLatin1(name));
        label->setToolTip(hint);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setMinimumWidth(110);
        return label;
    };
    const QString ordersHint =
        QStringLiteral("Clique aqui para ver detalhes das Entrada da Ordem de Serviços !");
    const QString salesHint =
        QStringLiteral("Clique aqui para ver detalhes das Entrada da Vendas !");
    // These outlive the method inside the labels, so they capture the window and no local
    // variable.
    const auto orders = [this] { openDrillDown(CashFlow::Mode::Orders); };
    const auto sales = [this] { openDrillDown(CashFlow::Mode::Sales); };
    m_ordersTotal = figure("LabTotalOS", ordersHint, orders);
    m_salesTotal = figure("LabTotalVendas", salesHint, sales);
    m_generalTotal = strongLabel("LabTotalGeral", group);
    auto* layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("Total Entradas O.S:.............. "), group), 0,
                      0);
    layout->addWidget(m_ordersTotal, 0, 1);
    layout->addWidget(picture("ImgDetalhesOS", ordersHint, orders), 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Total Entradas Vendas:........."), group), 1, 0);
    layout->addWidget(m_salesTotal, 1, 1);
    layout->addWidget(picture("ImgDetalhesVendas", salesHint, sales), 1, 2);
    layout->addWidget(
        new QLabel(QStringLiteral("Total Geral:................................"), group), 2, 0);
    auto* general = new QHBoxLayout;
    general->addWidget(new QLabel(QStringLiteral("R$"), group));
    general->addWidget(m_generalTotal, 1);
    layout->addLayout(general, 2, 1);
    layout->setColumnStretch(3, 1);
    return group;
}

// The report buttons differ only in the kind they pass to print(), carried as an int. The thermal
// button takes its own path through printCoupon(), and the constructor decides whether it is
// visible.
QWidget* TFFluxo::buildButtons() {
    auto* column = new QWidget(this);
    QPushButton* summary = button("BtImprimir", QStringLiteral("Imprimir"), column);
    QPushButton* entries = button("BtEntradas", QStringLiteral("Entradas"), column);
    QPushButton* exits = button("BtSaidas", QStringLiteral("Saídas"), column);
    m_thermal = button("BtImpressaoTermica", QStringLiteral("Impressão Termica"), column,
                       QStringLiteral("Imprimir relatorio em sua impressora Termica (Impressora "
                                      "Não Fiscal) do fluxo de caixa!"));
    connect(summary, &QPushButton::clicked, this,
            [this] { print(int(CashFlowReport::Kind::Summary)); });
    connect(entries, &QPushButton::clicked, this,
            [this] { print(int(CashFlowReport::Kind::Entries)); });
    connect(exits, &QPushButton::clicked, this,
            [this] { print(int(CashFlowReport::Kind::Exits)); });
    connect(m_thermal, &QPushButton::clicked, this, &TFFluxo::printCoupon);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {summary, entries, exits, m_thermal})
        layout->addWidget(b);
    layout->addStretch();
    return column;
}

// Fills the boxes without computing, so callers follow it with recompute() to bring the figures
// into line with the new dates.
void TFFluxo::setDates(const QDate& from, const QDate& to) {
    m_from->setText(Dates::toText(from));
    m_to->setText(Dates::toText(to));
}

// The single way from the date boxes to the figures, used by the Ok button, Enter in the second
// box, the period choices, the opening of the window and its reactivation.
void TFFluxo::recompute() {
    const DateEntry from(m_from->text());
    const DateEntry to(m_to->text());
    // Tested before the refusal, so a period still being filled in causes no warning; the figures
    // on screen simply stay.
    if (from.isEmpty() || to.isEmpty())
        return;
    // Both dates are checked together, and an empty answer means they are accepted. Otherwise the
    // user sees the reason and nothing is computed.
    const QString refusal = DateEntry::refusalOf({from, to});
    if (!refusal.isEmpty()) {
        m_context.messages.warn(refusal);
        return;
    }
    // The labels are refreshed only after a successful computation. When the database fails they
    // keep the previous figures.
    if (run([&] { m_flow.compute(from.date(), to.date()); }))
        showFigures();
}

// Copies texts the flow has already prepared, with no arithmetic here, so it is called right after
// compute().
void TFFluxo::showFigures() {
    m_entriesTotal->setText(m_flow.entriesText());
    m_exitsTotal->setText(m_flow.exitsText());
    m_balance->setText(m_flow.balanceText());
    m_ordersTotal->setText(m_flow.ordersText());
    m_salesTotal->setText(m_flow.salesText());
    m_generalTotal->setText(m_flow.generalText());
}

// An exclusive group refuses to leave all its buttons unchecked, so the exclusion is switched off,
// both choices are cleared and it is switched on again. The choices listen to clicked, which
// setChecked() does not emit, so the dates and figures stay as they are.
void TFFluxo::uncheckPeriodChoices() {
    m_periodGroup->setExclusive(false);
    m_currentMonth->setChecked(false);
    m_today->setChecked(false);
    m_periodGroup->setExclusive(true);
}

// Has the flow open the sales or the orders, then points the shared grid at the matching model and
// brings its page forward.
void TFFluxo::openDrillDown(CashFlow::Mode mode) {
    run([&] { m_flow.openDrillDown(mode); });
    const bool sales = mode == CashFlow::Mode::Sales;
    m_drillDownCaption->setText(sales ? QStringLiteral("Detalhe Vendas Caixa: ")
                                      : QStringLiteral("Detalhes Registros O.S: "));
    // A view does not own its model, so swapping leaves the other one alive for the next opening.
    m_drillDown->setModel(sales ? m_salesModel : m_ordersModel);
    m_drillDown->resizeColumnsToContents();
    // The customer's name takes the room left.
    m_drillDown->horizontalHeader()->setStretchLastSection(false);
    // Needs the model in place, since the section must exist. For sales, position 4 follows date,
    // time, number and seller; orders have no seller, so there the name is at 3.
    m_drillDown->horizontalHeader()->setSectionResizeMode(sales ? 4 : 3, QHeaderView::Stretch);
    // Items left from an earlier row would not belong to the list just opened.
    m_itemsPanel->hide();
    m_pages->setCurrentWidget(m_drillDownPage);
}

// Runs on a double click in the drill-down grid: takes the key of the clicked row, has the flow
// load its items and shows them in the panel below.
void TFFluxo::openItems(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // The mode picks the model the grid is showing. Reading the key through that same model
    // matters because the row number is the one on screen and has meaning only there.
    auto* model = m_flow.mode() == CashFlow::Mode::Sales ? m_salesModel : m_ordersModel;
    // Chave is not among the visible columns, so it is read by field name and not through the
    // clicked cell. Any cell of the row will therefore do.
    const qint64 key = model->value(index.row(), QStringLiteral("Chave")).toLongLong();
    run([&] { m_flow.openItems(key); });
    m_items->setModel(m_flow.mode() == CashFlow::Mode::Sales ? m_saleItemsModel
                                                             : m_orderItemsModel);
    m_itemsPanel->show();
}

// The number is a CashFlowReport::Kind and is cast straight back without a range check, so callers
// must pass one of its values.
void TFFluxo::print(int kind) {
    uncheckPeriodChoices();
    // Building the report and previewing it are both inside the try, so a ReportError from either
    // becomes a message. Database errors are of no concern to this handler, as it does not go
    // through run().
    try {
        const CashFlowReport report(CashFlowReport::Kind(kind), m_flow, m_from->text(),
                                    m_to->text());
        if (m_preview)
            m_preview(report.definition());
    } catch (const ReportError& error) {
        m_context.messages.error(error.message(), QStringLiteral("Erro"));
    }
}

// Everything happens inside run(), so a database error while reading the printer or the company
// stops the printing and is shown.
void TFFluxo::printCoupon() {
    uncheckPeriodChoices();
    run([this] {
        // Read again for each print, so the coupon follows the settings of the moment, while the
        // button's visibility was settled when the window opened.
        const ReceiptPrinterSettings::Row printer = ReceiptPrinterSettings(m_context.db).read();
        const ReceiptDocument coupon = CashFlowCoupon::document(
            Company::read(m_context.db), m_from->text(), m_to->text(), m_context.clock.now(),
            CashFlowCoupon::figures(m_flow), printer.daruma,
            ReceiptPrinterSettings::codePage(m_context.settings));
        // The confirmation appears only when the listing reports that it printed.
        if (ReceiptListing(m_context, this).print(coupon, CashFlowCoupon::Title))
            m_context.messages.inform(CashFlowCoupon::SentMessage);
    });
}

void TFFluxo::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Back in the window (after a preview or a message), the figures are today's.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_closing) {
        setDates(m_context.clock.today(), m_context.clock.today());
        recompute();
    }
}

// Receives the events of every child present at construction and picks out the date boxes and the
// two choices by pointer. Whatever it does not use goes on to QDialog.
bool TFFluxo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter walks through the period: from the first box to the second, and from there to the
        // computation. Returning true ends the key here, so nothing else acts on it.
        if (enter && watched == m_from) {
            m_to->setFocus();
            return true;
        }
        if (enter && watched == m_to) {
            recompute();
            return true;
        }
        // Goes back one box. Were the key passed on, QDialog would take Esc as a request to close
        // the window.
        if (key == Qt::Key_Escape && watched == m_to) {
            m_from->setFocus();
            return true;
        }
    }
    // Leaving the group unchecks both choices.
    if (event->type() == QEvent::FocusOut && (watched == m_currentMonth || watched == m_today)) {
        // Qt has already moved the focus when it sends this event, so this is the widget gaining
        // it, or null when the focus leaves the application. Passing from one choice to the other
        // keeps the selection.
        QWidget* next = QApplication::focusWidget();
        if (!next || (next != m_currentMonth && next != m_today))
            uncheckPeriodChoices();
    }
    return QDialog::eventFilter(watched, event);
}

// Closing with a result, accepting and rejecting all end here. The flag goes up before the flow is
// closed, so that an activation arriving in between does not start a computation.
void TFFluxo::done(int result) {
    m_closing = true;
    run([this] { m_flow.close(); });
    QDialog::done(result);
}
