/*
 * Searches service orders and shows the hits in a grid with their amount and count. Status,
 * technician, customer name, period and "show all" each call one StatusSearch method through
 * run(), which reports database errors and then refreshes the totals; the grid reads the cursor of
 * the same StatusSearch. The text filters act as their text changes, the period only on OK or on
 * Enter in the second date box.
 */
#include "service_orders/ui/tform_pesquisa.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/editmask.h"
#include "common/messages.h"
#include "data/tablemodel.h"
#include "reporting/reporterror.h"
#include "reporting/ui/reportpreview.h"
#include "service_orders/core/statussearch.h"
#include "service_orders/core/statussearchreport.h"
#include "shell/core/appcontext.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"

namespace {

const QString PeriodMask = QStringLiteral("!99/99/0000;1;_");
const QString ErrorTitle = QStringLiteral("Erro");

// Qt reports the main key as Return and the keypad's as Enter.
bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A date box as typed: empty while no digit is in it.
QString typedDate(const QLineEdit* box) {
    // A masked box does not read as empty: displayText() still holds the separators, so
    // isDateTyped() has to judge it.
    return StatusSearch::isDateTyped(box->displayText()) ? box->displayText() : QString();
}

QLineEdit* dateBox(const QString& objectName) {
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setInputMask(EditMask(PeriodMask).inputMask());
    box->setMaximumWidth(100);
    return box;
}

QPushButton* button(const QString& text, const QString& objectName) {
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    // Without this, Enter in the dialog could press the button; here Enter moves the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TForm_Pesquisa::TForm_Pesquisa(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Form_Pesquisa"));
    setWindowTitle(StatusSearch::Caption);
    // Made before the grid, whose model is bound to this search's cursor.
    m_search = std::make_unique<StatusSearch>(context.db);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterRow());
    layout->addWidget(searchRow());
    buildGrid();
    layout->addWidget(m_grid, 1);
    layout->addWidget(totalsPanel());

    const QString today = Dates::toText(context.clock.today());
    m_from->setText(today);
    m_to->setText(today);
    // The dates just set are no filter yet: the totals show the search as it starts, before
    // applyPeriod() has run.
    showTotals();
    resize(1000, 600);
    m_status->setFocus();
}

TForm_Pesquisa::~TForm_Pesquisa() {
    // The grid's model reads the search's cursor, which goes before the child widgets.
    m_grid->setModel(nullptr);
}

QWidget* TForm_Pesquisa::filterRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* statusGroup = new QGroupBox(QStringLiteral("Filtrar Por Andamento:"));
    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("CBAndamento"));
    m_status->setEditable(true);
    m_status->setInsertPolicy(QComboBox::NoInsert);
    m_status->addItems(StatusSearch::statuses());
    m_status->setEditText(StatusSearch::InitialStatus);
    // Connected after the list and the initial text are set, so that neither starts a filter.
    // run() ends in showTotals(), which writes labels that totalsPanel() has yet to make at this
    // point.
    connect(m_status, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { run([&] { m_search->filterByStatus(text); }); });
    (new QVBoxLayout(statusGroup))->addWidget(m_status);

    auto* technicianGroup = new QGroupBox(QStringLiteral("Filtrar Por Técnico:"));
    m_technician = new QComboBox;
    m_technician->setObjectName(QStringLiteral("CBTecnico"));
    m_technician->setEditable(true);
    m_technician->setInsertPolicy(QComboBox::NoInsert);
    m_technician->setMinimumWidth(180);
    // The box and its line edit are separate objects; both are watched, as eventFilter() takes the
    // drop-down keys from either.
    m_technician->installEventFilter(this);
    m_technician->lineEdit()->installEventFilter(this);
    connect(m_technician, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { run([&] { m_search->filterByTechnician(name); }); });
    (new QVBoxLayout(technicianGroup))->addWidget(m_technician);

    auto* periodGroup = new QGroupBox(QStringLiteral("Filtro Por Período:"));
    m_fromLabel = new QLabel(QStringLiteral("De:"));
    m_fromLabel->setObjectName(QStringLiteral("LabDe"));
    // A plain label sends no click signal; eventFilter() catches the press and puts today's date
    // into the box that belongs to it.
    m_fromLabel->installEventFilter(this);
    m_toLabel = new QLabel(QStringLiteral("a"));
    m_toLabel->setObjectName(QStringLiteral("LabA"));
    m_toLabel->installEventFilter(this);
    m_from = dateBox(QStringLiteral("MaskEdit1"));
    m_to = dateBox(QStringLiteral("MaskEdit2"));
    m_ok = button(QStringLiteral("OK"), QStringLiteral("BtOK"));
    connect(m_ok, &QPushButton::clicked, this, &TForm_Pesquisa::applyPeriod);
    auto* period = new QHBoxLayout(periodGroup);
    period->addWidget(m_fromLabel);
    period->addWidget(m_from);
    period->addWidget(m_toLabel);
    period->addWidget(m_to);
    period->addWidget(m_ok);

    layout->addWidget(statusGroup, 2);
    layout->addWidget(technicianGroup, 2);
    layout->addWidget(periodGroup, 3);
    return row;
}

QWidget* TForm_Pesquisa::searchRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_customer = new QLineEdit;
    m_customer->setObjectName(QStringLiteral("EdCliente"));
    m_customer->setToolTip(QStringLiteral("Digite o nome do cliente!"));
    // textEdited is sent for typing only, so text set by code would not filter.
    connect(m_customer, &QLineEdit::textEdited, this,
            [this](const QString& text) { run([&] { m_search->filterByCustomer(text); }); });
    m_showAll = button(QStringLiteral("Mostrar Todas O.S"), QStringLiteral("BtMostrarTodas"));
    connect(m_showAll, &QPushButton::clicked, this,
            [this] { run([this] { m_search->showAll(); }); });
    m_print = button(QStringLiteral("Imprimir"), QStringLiteral("BtImprimir"));
    connect(m_print, &QPushButton::clicked, this, &TForm_Pesquisa::print);
    m_exit = button(QStringLiteral("&Sair"), QStringLiteral("BtSair"));
    connect(m_exit, &QPushButton::clicked, this, &TForm_Pesquisa::leave);
    layout->addWidget(new QLabel(QStringLiteral("Localizar Cliente:")));
    layout->addWidget(m_customer, 1);
    layout->addWidget(m_showAll);
    layout->addWidget(m_print);
    layout->addWidget(m_exit);
    return row;
}

void TForm_Pesquisa::buildGrid() {
    m_model = new TableModel(m_search->orders(), StatusSearch::gridColumns(), this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    // Tab leaves the grid instead of walking through its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    bindGridToCursor(m_grid, m_model, m_context.messages);
}

QWidget* TForm_Pesquisa::totalsPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    m_amount = new QLabel;
    m_amount->setObjectName(QStringLiteral("LabTotal"));
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("LabRegistros"));
    QFont bold = m_amount->font();
    bold.setBold(true);
    // Scaled from the default font: 10 points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_amount->setFont(bold);
    m_count->setFont(bold);
    auto* layout = new QHBoxLayout(panel);
    layout->addWidget(m_count);
    layout->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("Total:")));
    layout->addWidget(m_amount);
    return panel;
}

// The totals are refreshed after an error too, so the labels show whatever the search then holds.
template <typename Command> void TForm_Pesquisa::run(Command&& command) {
    runShowingDatabaseErrors(m_context.messages, command);
    showTotals();
}

void TForm_Pesquisa::fillTechnicians() {
    // Kept aside because clear() empties the edit line along with the list.
    const QString current = m_technician->currentText();
    QStringList names;
    // The names are read before the list is touched, so a database error leaves the old list
    // standing.
    if (!runShowingDatabaseErrors(m_context.messages, [&] { names = m_search->technicians(); }))
        return;
    // Refilling is no choice: the filter must not follow the list's passing texts.
    const QSignalBlocker blocker(m_technician);
    m_technician->clear();
    m_technician->addItems(names);
    m_technician->setEditText(current);
}

void TForm_Pesquisa::applyPeriod() {
    QString refusal;
    // The refusal stays empty both when the period is taken and when a database error was already
    // shown, so no second message follows.
    run([&] { refusal = m_search->setPeriod(m_from->displayText(), m_to->displayText()); });
    if (!refusal.isEmpty())
        m_context.messages.error(refusal, ErrorTitle);
}

void TForm_Pesquisa::print() {
    runShowingDatabaseErrors(m_context.messages, [this] {
        // The report gets the dates as they stand in the boxes, or an empty string for a box
        // without a digit.
        const auto report = m_search->report(typedDate(m_from), typedDate(m_to));
        try {
            ReportPreview::run(report->definition(), m_context.clock, m_context.messages, this);
        } catch (const ReportError& error) {
            // Caught inside the guarded block: a report failure gets its own message, and the
            // outer guard is left with database errors.
            m_context.messages.error(error.message(), ErrorTitle);
        }
    });
}

void TForm_Pesquisa::leave() {
    if (m_context.messages.confirm(StatusSearch::LeaveQuestion, StatusSearch::LeaveTitle))
        accept();
}

void TForm_Pesquisa::showTotals() {
    m_amount->setText(m_search->amountText());
    m_count->setText(m_search->countText());
}

void TForm_Pesquisa::keyPressEvent(QKeyEvent* event) {
    // Tested ahead of the general Enter rule, which would move the focus on without applying the
    // period.
    if (isEnter(event) && focusWidget() == m_to) {
        applyPeriod();
        m_ok->setFocus(Qt::TabFocusReason);
        return;
    }
    if (enterMovesFocus(this, event))
        return;
    // Esc is used up here to go back one control; passed on to QDialog it would close the window.
    if (event->key() == Qt::Key_Escape) {
        focusPreviousChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm_Pesquisa::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on "De:" fills the first box and one on "a" the second. Only the text is set;
        // the period is applied later, with OK or Enter.
        if (watched == m_fromLabel || watched == m_toLabel) {
            (watched == m_fromLabel ? m_from : m_to)
                ->setText(Dates::toText(m_context.clock.today()));
            return true;
        }
        // The names are read when the list is about to open. The press is not used up, so the box
        // still drops down afterwards.
        if (watched == m_technician)
            fillTechnicians();
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == m_technician || watched == m_technician->lineEdit())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F4 and Alt+Down open a combo box from the keyboard, so they refill the list just as the
        // mouse does.
        if (key->key() == Qt::Key_F4 ||
            (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)))
            fillTechnicians();
    }
    return QDialog::eventFilter(watched, event);
}
