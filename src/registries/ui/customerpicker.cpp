/*
 * Lets the user search customers by name, browse the matches in a grid and pick one. The search,
 * the cursor and the decision whether a pick counts belong to m_pick; the dialog supplies widgets
 * and keys. The current row is kept by the table model: a move in the grid is passed to it, and
 * its change signal comes back through showCurrent() to the labels and the selection. Enter, F3,
 * the button and a click on a row all end in choose(), which closes the dialog on success.
 */
#include "registries/ui/customerpicker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/elidedlabel.h"
#include "common/ui/recordgrid.h"
#include "data/cursor.h"
#include "data/tablemodel.h"
#include "shell/ui/databaseerrorbox.h"

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Left, Right, Home and End are left out so that they still move the cursor within the typed text.
bool movesInGrid(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

// The order matters: the two groups and the grid create the widgets that setTabOrder() and
// showCurrent() use later.
CustomerPicker::CustomerPicker(Database& db, Messages& messages, CustomerPick::Mode mode,
                               CustomerPickReceiver& receiver, QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_pick(db, mode, receiver) {
    setObjectName(mode == CustomerPick::Mode::Till ? QStringLiteral("TF_Pesquisa")
                                                   : QStringLiteral("TFPesquisaOS"));
    setWindowTitle(m_pick.caption());

    auto* top = new QHBoxLayout;
    top->addWidget(searchGroup(), 3);
    top->addWidget(selectedGroup(), 2);
    buildGrid();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    setTabOrder(m_nameBox, m_insert);
    setTabOrder(m_insert, m_grid);

    auto* insertKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // F3 works wherever the focus is inside this dialog, including the name box and the grid.
    insertKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insertKey, &QShortcut::activated, this,
            [this] { choose(CustomerPick::Trigger::Insert); });
    connect(m_insert, &QPushButton::clicked, this,
            [this] { choose(CustomerPick::Trigger::Insert); });

    resize(780, 480);
    // The signal connected in buildGrid() reports later changes only, so the opening row is shown
    // by hand.
    showCurrent(m_model->currentRow());
    m_nameBox->setFocus();
}

CustomerPicker::~CustomerPicker() {
    // The grid's model reads the pick's cursor, which goes before the child widgets.
    m_grid->setModel(nullptr);
}

QWidget* CustomerPicker::searchGroup() {
    auto* group = new QGroupBox(QStringLiteral("Buscar Cliente: "));
    m_nameBox = new QLineEdit;
    m_nameBox->setObjectName(QStringLiteral("EditNome"));
    m_nameBox->setToolTip(QStringLiteral("digite o nome do cliente!"));
    m_nameBox->installEventFilter(this);
    // textEdited fires for changes by the user, so setting the text from code would not start a
    // search.
    connect(m_nameBox, &QLineEdit::textEdited, this, &CustomerPicker::searchTyped);
    m_insert = new QPushButton(QStringLiteral("Inserir (F3)"));
    m_insert->setObjectName(QStringLiteral("BtInserir"));
    // Enter chooses a row itself; it must not also press this button.
    m_insert->setAutoDefault(false);
    auto* row = new QHBoxLayout(group);
    row->addWidget(m_nameBox, 1);
    row->addWidget(m_insert);
    return group;
}

QWidget* CustomerPicker::selectedGroup() {
    auto* group = new QGroupBox(QStringLiteral("Cliente Selecionado: "));
    m_selectedCode = new QLabel;
    m_selectedCode->setObjectName(QStringLiteral("LabelCodigo"));
    m_selectedName = new ElidedLabel;
    m_selectedName->setObjectName(QStringLiteral("LabelNome"));
    QFont bold = m_selectedName->font();
    bold.setBold(true);
    m_selectedCode->setFont(bold);
    m_selectedName->setFont(bold);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Código:"), m_selectedCode);
    form->addRow(QStringLiteral("Nome:"), m_selectedName);
    return group;
}

void CustomerPicker::buildGrid() {
    m_model = new TableModel(m_pick.customers(), CustomerPick::gridColumns(), this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("GridClientes"));
    m_grid->setToolTip(QStringLiteral("Clique no nome do cliente para importar !"));
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->installEventFilter(this);

    connect(m_model, &TableModel::currentRowChanged, this, &CustomerPicker::showCurrent);
    // setModel() creates the selection model, so this connection must come after it. The row
    // comparison ends the round trip: the model's change reaches showCurrent(), which selects the
    // row and returns here with both rows equal.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != m_model->currentRow())
                    runShowingDatabaseErrors(m_messages,
                                             [&] { m_model->setCurrentRow(current.row()); });
            });
    // The mouse press has already moved the current row when clicked arrives. If row 5 is clicked
    // but the model could not leave row 2, the rows differ and nothing is chosen.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() == m_model->currentRow())
            choose(CustomerPick::Trigger::Row);
    });
}

void CustomerPicker::searchTyped(const QString& text) {
    runShowingDatabaseErrors(m_messages, [&] { m_pick.search(text); });
}

// A negative row means there is no current customer: the labels are still refreshed, but there is
// nothing to select.
void CustomerPicker::showCurrent(int row) {
    m_selectedCode->setText(m_pick.currentCodeText());
    m_selectedName->setText(m_pick.currentName());
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 1);
    // Selecting again within the same row would throw the current cell back to column 1.
    if (m_grid->currentIndex().row() != row)
        m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

// A database error leaves chosen false, so the dialog stays open for another try.
void CustomerPicker::choose(CustomerPick::Trigger trigger) {
    bool chosen = false;
    runShowingDatabaseErrors(m_messages, [&] { chosen = m_pick.choose(trigger); });
    if (chosen)
        accept();
}

// Installed on both the name box and the grid. Enter is consumed in either, so it never reaches
// QDialog's own handling.
bool CustomerPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key)) {
        choose(CustomerPick::Trigger::Row);
        return true;
    }
    // Up and down in the name box browse the grid, so the keyboard never has to leave the box.
    if (watched == m_nameBox && movesInGrid(key)) {
        // sendEvent() delivers before it returns, so an event on the stack will do. The copy
        // passes through this filter again, but with the grid as watched, and so goes on to the
        // grid without looping.
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(m_grid, &copy);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
