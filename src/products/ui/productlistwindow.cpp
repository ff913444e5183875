#include "products/ui/productlistwindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/messages.h"
#include "common/ui/windowtitle.h"
#include "data/tablemodel.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/lettercasevalidator.h"

namespace {

QLineEdit* upperCaseBox(const QString& name, int maxLength, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, box));
    return box;
}

QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

ProductListWindow::ProductListWindow(Database& db, Messages& messages, const ProductListKind& kind,
                                     QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_list(db, messages, kind)
    , m_name(nullptr)
    , m_rename(nullptr)
    , m_nameStack(nullptr)
    , m_add(nullptr)
    , m_edit(nullptr)
    , m_remove(nullptr)
    , m_post(nullptr)
    , m_grid(nullptr) {
    setObjectName(kind.windowName);
    setWindowTitle(kind.caption);
    keepTitleWhole(this);
    runShowingDatabaseErrors(m_messages, [this] { m_list.open(); });
    const int width = m_list.cursor().isOpen() ? m_list.cursor().fieldDef(kind.field).width : 0;

    auto* group = new QGroupBox(kind.groupCaption, this);
    group->setObjectName(QStringLiteral("GrupoNome"));
    m_name = upperCaseBox(QStringLiteral("EdNome"), width, group);
    m_rename = upperCaseBox(QStringLiteral("EdRenomear"), width, group);
    m_nameStack = new QStackedWidget(group);
    m_nameStack->addWidget(m_name);
    m_nameStack->addWidget(m_rename);
    m_nameStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_add = commandButton(QStringLiteral("BtAdicionar"), QStringLiteral("Adicionar"), group);
    m_edit = commandButton(QStringLiteral("BtEditar"), QStringLiteral("Editar"), group);
    m_remove = commandButton(QStringLiteral("BtRemover"), QStringLiteral("Remover"), group);

    auto* nameLabel = new QLabel(QStringLiteral("Nome:"), group);
    nameLabel->setBuddy(m_name);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameStack, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(nameRow);
    groupLayout->addLayout(buttons);

    auto* registered = new QGroupBox(QStringLiteral("Cadastradas"), this);
    registered->setObjectName(QStringLiteral("GrupoCadastradas"));
    m_grid = new QTableView(registered);
    m_grid->setObjectName(QStringLiteral("GridCadastradas"));
    // The names are headed as their group is ("Medidas", not the field's "UnMedida").
    m_model = new TableModel(m_list.cursor(), {{kind.field, kind.groupCaption}}, this);
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* registeredLayout = new QVBoxLayout(registered);
    registeredLayout->addWidget(m_grid);

    // The navigator of these lists carries only its post button.
    m_post = new QToolButton(this);
    m_post->setObjectName(QStringLiteral("NavGravar"));
    m_post->setText(QStringLiteral("Gravar"));
    m_post->setToolTip(QStringLiteral("Gravar"));
    m_post->setIcon(QIcon::fromTheme(QStringLiteral("document-save"),
                                     style()->standardIcon(QStyle::SP_DialogApplyButton)));
    m_post->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* navigator = new QHBoxLayout;
    navigator->addWidget(m_post);
    navigator->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(registered, 1);
    layout->addLayout(navigator);
    setTabOrder(m_name, m_add);
    setTabOrder(m_add, m_edit);
    setTabOrder(m_edit, m_remove);
    setTabOrder(m_remove, m_grid);
    setTabOrder(m_grid, m_post);
    resize(420, 440);

    bindGridToCursor(m_grid, m_model, m_messages);
    Cursor& cursor = m_list.cursor();
    connect(&cursor, &Cursor::stateChanged, this, &ProductListWindow::updateState);
    connect(&cursor, &Cursor::viewChanged, this, &ProductListWindow::updateState);
    connect(m_rename, &QLineEdit::textEdited, this, [this](const QString& text) {
        runShowingDatabaseErrors(m_messages, [&] { m_list.rename(text); });
    });
    connect(m_name, &QLineEdit::returnPressed, this, &ProductListWindow::add);
    connect(m_rename, &QLineEdit::returnPressed, this, &ProductListWindow::post);
    connect(m_add, &QPushButton::clicked, this, &ProductListWindow::add);
    connect(m_edit, &QPushButton::clicked, this, &ProductListWindow::startRename);
    connect(m_remove, &QPushButton::clicked, this, &ProductListWindow::remove);
    connect(m_post, &QToolButton::clicked, this, &ProductListWindow::post);
    updateState();
}

ProductListWindow::~ProductListWindow() {
    // The grid's model reads the list's cursor, which goes before the window's children do.
    m_grid->setModel(nullptr);
    delete m_model;
    m_list.close();
}

std::optional<QString> ProductListWindow::addNew(Database& db, Messages& messages,
                                                 const ProductListKind& kind, QWidget* parent) {
    ProductListWindow window(db, messages, kind, parent);
    window.exec();
    if (window.addedNames().isEmpty())
        return std::nullopt;
    return window.addedNames().constLast();
}

void ProductListWindow::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_list.close();
}

void ProductListWindow::keyPressEvent(QKeyEvent* event) {
    // Enter runs the box's own command; it must not close the window as a default button would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProductListWindow::add() {
    if (!m_list.canAdd())
        return;
    const QString name = m_name->text().toUpper();
    bool added = false;
    runShowingDatabaseErrors(m_messages, [&] { added = m_list.add(name); });
    if (!added)
        return;
    m_name->clear();
    m_added << m_list.cursor().value(m_list.kind().field).toString();
    Q_EMIT nameAdded(m_added.constLast());
}

void ProductListWindow::startRename() {
    bool renaming = false;
    runShowingDatabaseErrors(m_messages, [&] { renaming = m_list.startRename(); });
    if (!renaming)
        return;
    m_rename->setText(m_list.cursor().value(m_list.kind().field).toString());
    m_rename->setFocus();
    m_rename->selectAll();
}

void ProductListWindow::post() {
    runShowingDatabaseErrors(m_messages, [this] { m_list.post(); });
}

void ProductListWindow::remove() {
    runShowingDatabaseErrors(m_messages, [this] { m_list.remove(); });
}

void ProductListWindow::updateState() {
    const bool renaming = m_list.isRenaming();
    m_nameStack->setCurrentWidget(renaming ? m_rename : m_name);
    m_add->setEnabled(m_list.canAdd());
    m_edit->setEnabled(m_list.canEdit());
    m_remove->setEnabled(m_list.canRemove());
    m_post->setEnabled(m_list.canPost());
    if (!renaming && m_rename->hasFocus())
        m_name->setFocus();
}
