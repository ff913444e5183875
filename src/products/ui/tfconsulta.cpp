/*
 * Builds the product search dialog around one look-up object, whose cursor feeds both the grid and
 * the details beside it. Typing filters the look-up, while moving in the grid sets the model's
 * current row; both paths end in showCurrent(), which copies the look-up's current product to the
 * labels, the picture and the grid selection. Look-up calls that filter, move or return a code run
 * inside runShowingDatabaseErrors(). A returning key that the look-up accepts closes the dialog
 * with accept().
 */
#include "products/ui/tfconsulta.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "data/cursor.h"
#include "data/tablemodel.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/lettercasevalidator.h"

namespace {

constexpr QSize PictureSize(220, 220);

// Only vertical moves are handed to the grid. Left, Right, Home and End stay with the description
// box, where they move the text cursor.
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

TFConsulta::TFConsulta(Database& db, Messages& messages, ProductLookup::Mode mode,
                       ProductLookupReceiver& receiver, const QString& programFolder,
                       QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_lookup(db, mode, receiver, programFolder) {
    setObjectName(QStringLiteral("TFConsulta"));
    setWindowTitle(ProductLookup::caption());

    // The grid comes first because the layout takes m_grid below, and showCurrent() at the end
    // needs the model, the grid and the labels of currentGroup().
    buildGrid();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addWidget(currentGroup());

    auto* statusBar = new QStatusBar;
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    auto* hint = new QLabel(m_lookup.statusText());
    hint->setObjectName(QStringLiteral("LabelStatus"));
    statusBar->addWidget(hint, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchRow());
    layout->addLayout(middle, 1);
    layout->addWidget(statusBar);
    setTabOrder(m_description, m_grid);

    // Both returning keys reach the look-up, which ignores the one of the other mode.
    for (const int key : {int(Qt::Key_F1), int(Qt::Key_F3)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { returnCode(key); });
    }
    auto* showAllKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    showAllKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(showAllKey, &QShortcut::activated, this, &TFConsulta::showAll);

    resize(900, 520);
    showCurrent();
    m_description->setFocus();
}

TFConsulta::~TFConsulta() {
    // The grid's model reads the look-up's cursor, which goes before the child widgets.
    m_grid->setModel(nullptr);
}

QWidget* TFConsulta::searchRow() {
    auto* row = new QWidget;
    m_description = new QLineEdit;
    m_description->setObjectName(QStringLiteral("EditDescricao"));
    // A stored description is no longer than its field, so longer text could not be the beginning
    // of any.
    m_description->setMaxLength(m_lookup.products().fieldDef(QStringLiteral("Descricao")).width);
    // Descriptions are stored in upper case and the filter compares exactly.
    m_description->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, this));
    m_description->installEventFilter(this);
    connect(m_description, &QLineEdit::textChanged, this, &TFConsulta::descriptionChanged);
    auto* label = new QLabel(QStringLiteral("Digite a Descrição do Produto: "));
    label->setBuddy(m_description);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_description, 1);
    return row;
}

QWidget* TFConsulta::currentGroup() {
    auto* group = new QGroupBox;
    m_code = new QLabel;
    m_code->setObjectName(QStringLiteral("LabelCodigo"));
    m_currentDescription = new QLabel;
    m_currentDescription->setObjectName(QStringLiteral("LabelDescricao"));
    m_currentDescription->setWordWrap(true);
    m_price = new QLabel;
    m_price->setObjectName(QStringLiteral("LabelPreco"));
    QFont bold = m_code->font();
    bold.setBold(true);
    for (QLabel* label : {m_code, m_currentDescription, m_price})
        label->setFont(bold);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("ImageProduto"));
    m_picture->setFixedSize(PictureSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Codigo: "), m_code);
    form->addRow(QStringLiteral("Descrição: "), m_currentDescription);
    form->addRow(QStringLiteral("Preço Unitário: "), m_price);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(form);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The picture is 220 pixels wide, so the group is fixed at 260. The fixed width keeps the grid
    // from shifting as descriptions of different lengths come up; they wrap instead.
    group->setFixedWidth(PictureSize.width() + 40);
    return group;
}

void TFConsulta::buildGrid() {
    m_model = new TableModel(m_lookup.products(), ProductLookup::gridColumns(), this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("GridProdutos"));
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would otherwise replace the stretch, and has
    // to follow setModel(), because the header has no section 1 before that.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    // The model and the selection follow each other. A click moves the model's current row, the
    // model reports it, and showCurrent() refreshes the details. The row comparison in the second
    // handler ends the loop: when showCurrent() selects the row the model already has, nothing is
    // sent back.
    connect(m_model, &TableModel::currentRowChanged, this, &TFConsulta::showCurrent);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != m_model->currentRow())
                    runShowingDatabaseErrors(m_messages,
                                             [&] { m_model->setCurrentRow(current.row()); });
            });
}

// showCurrent() runs even after a database error, so the details show whatever product the look-up
// then stands on.
void TFConsulta::descriptionChanged(const QString& text) {
    runShowingDatabaseErrors(m_messages, [&] { m_lookup.filter(text); });
    showCurrent();
}

void TFConsulta::showAll() {
    runShowingDatabaseErrors(m_messages, [&] { m_lookup.clearFilter(); });
    showCurrent();
    m_description->setFocus();
    // The typed text stays in the box but selected, so the next character typed replaces it and
    // starts a new search.
    m_description->selectAll();
}

void TFConsulta::showCurrent() {
    m_code->setText(m_lookup.currentCodeText());
    m_currentDescription->setText(m_lookup.currentDescription());
    m_price->setText(m_lookup.currentPriceText());
    // Without a value the picture on show and m_pictureShown both stay as they were. A file that
    // cannot be loaded gives a null pixmap, which empties the label. Others are fitted into the
    // square with their proportions kept: 440 by 110 becomes 220 by 55.
    if (const std::optional<QString> picture = m_lookup.pictureFile()) {
        m_pictureShown = *picture;
        const QPixmap pixmap(*picture);
        m_picture->setPixmap(pixmap.isNull() ? pixmap
                                             : pixmap.scaled(PictureSize, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
    }
    const int row = m_model->currentRow();
    // A negative row means there is no current product to select, so the grid is left alone.
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 1);
    // Only the row is compared, so a cell picked in another column of the same row keeps the
    // focus.
    if (m_grid->currentIndex().row() != row)
        m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

// The dialog stays open when the look-up ignores the key or an error interrupts it, since returned
// is then still false.
void TFConsulta::returnCode(int key) {
    bool returned = false;
    runShowingDatabaseErrors(m_messages, [&] { returned = m_lookup.keyPressed(key); });
    if (returned)
        accept();
}

void TFConsulta::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // This event comes both when the window gains activation and when it loses it; the second test
    // keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_description->setFocus();
}

bool TFConsulta::eventFilter(QObject* watched, QEvent* event) {
    // Up and down in the description box browse the grid, so the keyboard never leaves the box.
    if (watched == m_description && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (movesInGrid(key)) {
            // sendEvent() delivers at once, so a copy on the stack is enough. The grid moves its
            // current row as if it had the focus, and returning true keeps the line edit from
            // handling the original key.
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(m_grid, &copy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
