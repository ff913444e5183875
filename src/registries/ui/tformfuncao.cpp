#include "registries/ui/tformfuncao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/recordgrid.h"
#include "common/messages.h"
#include "common/ui/windowtitle.h"
#include "data/tablemodel.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"

namespace {

const QString Role = QStringLiteral("Funcao");

QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QToolButton* navigatorButton(const QString& name, const QString& caption, const QString& hint,
                             QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    return button;
}

QLineEdit* nameBox(const QString& name, int maxLength, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

} // namespace

TFormFuncao::TFormFuncao(Database& db, Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_roles(db, messages) {
    setObjectName(QStringLiteral("TFormFuncao"));
    setWindowTitle(QStringLiteral("Cadastro Função"));
    keepTitleWhole(this);
    runShowingDatabaseErrors(m_messages, [this] { m_roles.open(); });
    const int width = m_roles.cursor().isOpen() ? m_roles.cursor().fieldDef(Role).width : 0;

    auto* group = new QGroupBox(QStringLiteral("Função : "), this);
    group->setObjectName(QStringLiteral("GrupoFuncao"));
    m_name = nameBox(QStringLiteral("EdNome"), width, group);
    m_rename = nameBox(QStringLiteral("EdFuncao"), width, group);
    m_nameStack = new QStackedWidget(group);
    m_nameStack->addWidget(m_name);
    m_nameStack->addWidget(m_rename);
    m_nameStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_add = commandButton(QStringLiteral("BtAdicionar"), QStringLiteral("Adicionar"), group);
    m_remove = commandButton(QStringLiteral("BtRemover"), QStringLiteral("Remover"), group);
    m_edit = commandButton(QStringLiteral("BtEditar"), QStringLiteral("Editar"), group);
    auto* nameLabel = new QLabel(QStringLiteral("Nome:"), group);
    nameLabel->setBuddy(m_name);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameStack, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_edit);
    buttons->addStretch();
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(nameRow);
    groupLayout->addLayout(buttons);

    auto* registered = new QGroupBox(QStringLiteral("Cadastradas"), this);
    registered->setObjectName(QStringLiteral("GrupoCadastradas"));
    m_grid = new QTableView(registered);
    m_grid->setObjectName(QStringLiteral("GridCadastradas"));
    m_model = new TableModel(m_roles.cursor(), {{Role, QStringLiteral("Função")}}, this);
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* registeredLayout = new QVBoxLayout(registered);
    registeredLayout->addWidget(m_grid);

    m_moves = {
        navigatorButton(QStringLiteral("NavPrimeiro"), QStringLiteral("|<"),
                        QStringLiteral("Primeiro"), this),
        navigatorButton(QStringLiteral("NavAnterior"), QStringLiteral("<"),
                        QStringLiteral("Anterior"), this),
        navigatorButton(QStringLiteral("NavProximo"), QStringLiteral(">"),
                        QStringLiteral("Próximo"), this),
        navigatorButton(QStringLiteral("NavUltimo"), QStringLiteral(">|"), QStringLiteral("Último"),
                        this),
    };
    m_post = navigatorButton(QStringLiteral("NavGravar"), QStringLiteral("Gravar"),
                             QStringLiteral("Gravar"), this);
    m_cancel = navigatorButton(QStringLiteral("NavCancelar"), QStringLiteral("Cancelar"),
                               QStringLiteral("Cancelar"), this);
    auto* navigator = new QHBoxLayout;
    for (QToolButton* button : std::as_const(m_moves))
        navigator->addWidget(button);
    navigator->addWidget(m_post);
    navigator->addWidget(m_cancel);
    navigator->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(registered, 1);
    layout->addLayout(navigator);
    setTabOrder(m_name, m_add);
    setTabOrder(m_add, m_remove);
    setTabOrder(m_remove, m_edit);
    setTabOrder(m_edit, m_grid);
    resize(420, 440);

    bindGridToCursor(m_grid, m_model, m_messages);
    Cursor& cursor = m_roles.cursor();
    connect(&cursor, &Cursor::stateChanged, this, &TFormFuncao::updateState);
    connect(&cursor, &Cursor::viewChanged, this, &TFormFuncao::updateState);
    connect(m_rename, &QLineEdit::textEdited, this, [this](const QString& text) {
        runShowingDatabaseErrors(m_messages, [&] { m_roles.rename(text); });
    });
    connect(m_name, &QLineEdit::returnPressed, this, &TFormFuncao::add);
    connect(m_add, &QPushButton::clicked, this, &TFormFuncao::add);
    connect(m_remove, &QPushButton::clicked, this, &TFormFuncao::remove);
    connect(m_edit, &QPushButton::clicked, this, &TFormFuncao::startRename);
    connect(m_post, &QToolButton::clicked, this,
            [this] { runShowingDatabaseErrors(m_messages, [this] { m_roles.post(); }); });
    connect(m_cancel, &QToolButton::clicked, this,
            [this] { runShowingDatabaseErrors(m_messages, [this] { m_roles.cancel(); }); });
    connect(m_moves.at(0), &QToolButton::clicked, this, [this] { navigate(&Cursor::first); });
    connect(m_moves.at(1), &QToolButton::clicked, this, [this] { navigate(&Cursor::prior); });
    connect(m_moves.at(2), &QToolButton::clicked, this, [this] { navigate(&Cursor::next); });
    connect(m_moves.at(3), &QToolButton::clicked, this, [this] { navigate(&Cursor::last); });
    updateState();
}

TFormFuncao::~TFormFuncao() {
    // The grid's model reads the list's cursor, which goes before the window's children do.
    m_grid->setModel(nullptr);
    delete m_model;
    m_roles.close();
}

void TFormFuncao::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_roles.close();
}

void TFormFuncao::keyPressEvent(QKeyEvent* event) {
    // Enter runs the box's own command; it must not close the window as a default button would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormFuncao::add() {
    if (!m_roles.canAdd())
        return;
    Roles::AddOutcome outcome = Roles::AddOutcome::Empty;
    const QString typed = m_name->text();
    runShowingDatabaseErrors(m_messages, [&] { outcome = m_roles.add(typed); });
    if (outcome != Roles::AddOutcome::Empty)
        m_name->clear();
}

void TFormFuncao::startRename() {
    bool renaming = false;
    runShowingDatabaseErrors(m_messages, [&] { renaming = m_roles.startRename(); });
    if (!renaming)
        return;
    m_rename->setText(m_roles.cursor().value(Role).toString());
    m_rename->setFocus();
    m_rename->selectAll();
}

void TFormFuncao::remove() {
    runShowingDatabaseErrors(m_messages, [this] { m_roles.remove(); });
}

void TFormFuncao::updateState() {
    const bool renaming = m_roles.isRenaming();
    m_nameStack->setCurrentWidget(renaming ? m_rename : m_name);
    m_add->setEnabled(m_roles.canAdd());
    m_edit->setEnabled(m_roles.canEdit());
    m_remove->setEnabled(m_roles.canRemove());
    m_post->setEnabled(renaming);
    m_cancel->setEnabled(renaming);
    if (!renaming && m_rename->hasFocus())
        m_name->setFocus();
}

void TFormFuncao::navigate(void (Cursor::*step)()) {
    runShowingDatabaseErrors(m_messages, [&] { (m_roles.cursor().*step)(); });
}
