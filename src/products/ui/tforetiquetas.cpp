/*
 * Lets the operator filter the products by name, choose one of two label layouts and preview the
 * labels. Typing goes to the filter of m_labels, whose products feed the grid through the model.
 * The radio buttons only switch which of two print buttons is visible; each print button carries
 * its own layout to imprimir(), which asks m_labels for the report and hands its definition to the
 * preview function.
 */
#include "products/ui/tforetiquetas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/clock.h"
#include "common/messages.h"
#include "data/cursor.h"
#include "data/tablemodel.h"
#include "reporting/reportdefinition.h"
#include "reporting/ui/reportpreview.h"
#include "shell/ui/lettercasevalidator.h"

TForEtiquetas::TForEtiquetas(Database& db, const Clock& clock, Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_labels(db)
    , m_preview([&clock, &messages, this](const ReportDefinition& report) {
        ReportPreview::run(report, clock, messages, this, ReportPreview::Zoom::Percent, 100);
    }) {
    setObjectName(QStringLiteral("TForEtiquetas"));
    setWindowTitle(Labels::caption());

    // Creates the grid and model first: the layout and the tab order below use m_grid, and
    // nameChanged() needs both as soon as text is typed.
    buildGrid();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterRow());
    layout->addWidget(m_grid, 1);
    layout->addWidget(layoutRow());
    // Each call links one pair, so the three together make the chain from name to grid to the two
    // radio buttons.
    setTabOrder(m_name, m_grid);
    setTabOrder(m_grid, m_padrao);
    setTabOrder(m_padrao, m_gondola);

    resize(900, 560);
    m_name->setFocus();
}

TForEtiquetas::~TForEtiquetas() {
    // The grid's model reads the labels' cursor, which goes before the child widgets.
    m_grid->setModel(nullptr);
}

QWidget* TForEtiquetas::filterRow() {
    auto* row = new QWidget;
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("EditNome"));
    m_name->setMaxLength(m_labels.products().fieldDef(QStringLiteral("Descricao")).width);
    m_name->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, this));
    connect(m_name, &QLineEdit::textChanged, this, &TForEtiquetas::nameChanged);
    auto* label = new QLabel(QStringLiteral("Listar Nome: "));
    label->setBuddy(m_name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_name, 1);
    return row;
}

QWidget* TForEtiquetas::layoutRow() {
    auto* row = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("Modelo da Etiqueta: "));
    group->setObjectName(QStringLiteral("GroupModelo"));
    m_padrao = new QRadioButton(LabelReport::layoutName(LabelReport::Layout::Padrao));
    m_padrao->setObjectName(QStringLiteral("RadioPadrao"));
    m_gondola = new QRadioButton(LabelReport::layoutName(LabelReport::Layout::Gondola));
    m_gondola->setObjectName(QStringLiteral("RadioGondola"));
    // A switch makes both buttons emit toggled, one with false and one with true. Choosing
    // m_gondola, for example, sends false from m_padrao, which is ignored, and true from
    // m_gondola, which shows its print button.
    connect(m_padrao, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showLayout(LabelReport::Layout::Padrao);
    });
    connect(m_gondola, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showLayout(LabelReport::Layout::Gondola);
    });
    // Adding them to this layout gives both buttons the group box as parent, and radio buttons
    // with the same parent exclude each other.
    auto* choice = new QHBoxLayout(group);
    choice->addWidget(m_padrao);
    choice->addWidget(m_gondola);

    const QIcon printIcon = QIcon::fromTheme(QStringLiteral("document-print"));
    m_printPadrao = new QPushButton(printIcon, QStringLiteral("Imprimir"));
    m_printPadrao->setObjectName(QStringLiteral("BtImprimirPadrao"));
    m_printGondola = new QPushButton(printIcon, QStringLiteral("Imprimir"));
    m_printGondola->setObjectName(QStringLiteral("BtImprimirGondola"));
    for (QPushButton* print : {m_printPadrao, m_printGondola}) {
        print->setToolTip(Labels::printHint());
        // Keeps Enter in the name box from clicking a print button.
        print->setAutoDefault(false);
    }
    connect(m_printPadrao, &QPushButton::clicked, this,
            [this] { imprimir(LabelReport::Layout::Padrao); });
    connect(m_printGondola, &QPushButton::clicked, this,
            [this] { imprimir(LabelReport::Layout::Gondola); });
    auto* leave = new QPushButton(QIcon::fromTheme(QStringLiteral("application-exit")),
                                  QStringLiteral("Sair"));
    leave->setObjectName(QStringLiteral("BtSair"));
    leave->setToolTip(Labels::exitHint());
    leave->setAutoDefault(false);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addWidget(m_printPadrao);
    layout->addWidget(m_printGondola);
    layout->addWidget(leave);
    // Called directly, as no toggled signal has set the print buttons yet. It comes after they
    // join the row, since showing a button without a parent would open it as a separate window.
    showLayout(LabelReport::Layout::Padrao);
    return row;
}

void TForEtiquetas::buildGrid() {
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("GridProdutos"));
    m_model = new TableModel(m_labels.products(), Labels::gridColumns(), this);
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    // The header has its sections only once the model is set, so the column settings come after
    // setModel(). Column 1 takes the spare width; column 0 is measured once here and does not
    // follow later filtering.
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->resizeColumnToContents(0);
}

void TForEtiquetas::nameChanged(const QString& text) {
    m_labels.filter(text);
    const int row = m_model->currentRow();
    // A negative row means the model has no current product, for instance when no name matches,
    // and then nothing is selected.
    if (row >= 0)
        m_grid->selectRow(row);
}

void TForEtiquetas::showLayout(LabelReport::Layout layout) {
    m_printPadrao->setVisible(layout == LabelReport::Layout::Padrao);
    m_printGondola->setVisible(layout == LabelReport::Layout::Gondola);
}

void TForEtiquetas::imprimir(LabelReport::Layout layout) {
    // The report is owned here until m_preview returns, so it outlives the use of its definition.
    // The layout comes from the button clicked, without asking the radio buttons.
    const std::unique_ptr<LabelReport> report = m_labels.report(layout);
    m_preview(report->definition());
}
