/*
 * Assembles an editor for one column of names inside a given dialog: two stacked line edits, three
 * buttons, a grid and a navigator bar. Adding, renaming, posting and removing are left to the
 * functions in m_rules, and the commands started here go through run(), which turns a database
 * fault into a message. The editing state lives in the cursor: when RecordForm signals
 * buttonsUpdated, showNameBox() reads that state and picks the box to show.
 */
#include "shell/ui/namelistform.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
#include "common/ui/windowtitle.h"
#include "data/cursor.h"
#include "data/tablemodel.h"
#include "shell/ui/cursorgrid.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/lettercasevalidator.h"
#include "shell/ui/recordform.h"

namespace {

QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

QToolButton* navigatorButton(const QString& name, const QString& hint, const QString& themeIcon,
                             QStyle::StandardPixmap fallback, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback)));
    return button;
}

// The navigator's commands that read as words beside their icon.
QToolButton* captionedButton(const QString& name, const QString& caption, const QString& themeIcon,
                             QStyle::StandardPixmap fallback, QWidget* parent) {
    QToolButton* button = navigatorButton(name, caption, themeIcon, fallback, parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

// The object has no QObject parent, so its creator must destroy it, while the widgets belong to
// the dialog. The references to the window, cursor and messages are kept, so all three must
// outlive it.
NameListForm::NameListForm(QDialog& window, Cursor& cursor, Messages& messages,
                           const Captions& captions, Rules rules)
    : QObject(nullptr)
    , m_window(window)
    , m_cursor(cursor)
    , m_messages(messages)
    , m_rules(std::move(rules)) {
    keepTitleWhole(&window);
    m_form = new RecordForm(cursor, messages, this);
    // The field name is ignored because the form binds a single field; the value goes to the
    // rename rule.
    m_form->setWriter(
        [this](const QString&, const QVariant& value) { m_rules.rename(value.toString()); });
    m_form->setLeaving([this] { return m_rules.post(); }, [this] { m_rules.cancel(); });

    auto* group = new QGroupBox(captions.groupCaption, &window);
    group->setObjectName(captions.groupName);
    m_name = new QLineEdit(group);
    m_name->setObjectName(QStringLiteral("EdNome"));
    m_rename = new QLineEdit(group);
    m_rename->setObjectName(captions.renameName);
    // The binding has to come before maxLength() is copied below, since a fresh QLineEdit would
    // give Qt's default of 32767.
    m_form->bindText(m_rename, captions.field, captions.upperCase);
    // A new name is as wide, and in the same letters, as the names the list holds.
    m_name->setMaxLength(m_rename->maxLength());
    if (captions.upperCase)
        m_name->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_name));
    // The first page added is the one shown at first, so the window opens with the box for new
    // names until showNameBox() switches it.
    m_nameStack = new QStackedWidget(group);
    m_nameStack->addWidget(m_name);
    m_nameStack->addWidget(m_rename);
    m_nameStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPushButton* add =
        commandButton(QStringLiteral("BtAdicionar"), QStringLiteral("Adicionar"), group);
    QPushButton* edit = commandButton(QStringLiteral("BtEditar"), QStringLiteral("Editar"), group);
    QPushButton* remove =
        commandButton(QStringLiteral("BtRemover"), QStringLiteral("Remover"), group);
    // Only the places of "Editar" and "Remover" change. The list also feeds the tab order below,
    // so Tab follows what is on screen.
    const QList<QPushButton*> buttons = captions.removeBeforeEdit
                                            ? QList<QPushButton*>{add, remove, edit}
                                            : QList<QPushButton*>{add, edit, remove};

    auto* nameLabel = new QLabel(QStringLiteral("Nome:"), group);
    nameLabel->setBuddy(m_name);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameStack, 1);
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* button : buttons)
        buttonRow->addWidget(button);
    buttonRow->addStretch();
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(nameRow);
    groupLayout->addLayout(buttonRow);

    auto* registered = new QGroupBox(QStringLiteral("Cadastradas"), &window);
    registered->setObjectName(QStringLiteral("GrupoCadastradas"));
    m_grid = new QTableView(registered);
    m_grid->setObjectName(QStringLiteral("GridCadastradas"));
    // The names are headed as the window calls them ("Medidas", not the field's "UnMedida").
    m_model = new TableModel(cursor, {{captions.field, captions.heading}}, this);
    // setModel() gives the grid a new selection model, so it must run before bindGridToCursor()
    // connects to that selection model.
    m_grid->setModel(m_model);
    setUpRecordGrid(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* registeredLayout = new QVBoxLayout(registered);
    registeredLayout->addWidget(m_grid);

    QWidget* parent = &window;
    auto* navigator = new QHBoxLayout;
    if (captions.moves) {
        QToolButton* moves[] = {
            navigatorButton(QStringLiteral("NavPrimeiro"), QStringLiteral("Primeiro"),
                            QStringLiteral("go-first"), QStyle::SP_MediaSkipBackward, parent),
            navigatorButton(QStringLiteral("NavAnterior"), QStringLiteral("Anterior"),
                            QStringLiteral("go-previous"), QStyle::SP_ArrowBack, parent),
            navigatorButton(QStringLiteral("NavProximo"), QStringLiteral("Próximo"),
                            QStringLiteral("go-next"), QStyle::SP_ArrowForward, parent),
            navigatorButton(QStringLiteral("NavUltimo"), QStringLiteral("Último"),
                            QStringLiteral("go-last"), QStyle::SP_MediaSkipForward, parent),
        };
        for (QToolButton* move : moves)
            navigator->addWidget(move);
        // The array is built as first, previous, next, last, and is passed on in that order.
        m_form->setNavigator(moves[0], moves[1], moves[2], moves[3]);
    }
    QToolButton* post =
        captionedButton(QStringLiteral("NavGravar"), QStringLiteral("Gravar"),
                        QStringLiteral("document-save"), QStyle::SP_DialogApplyButton, parent);
    navigator->addWidget(post);
    m_form->setEditButtons({post});
    if (captions.moves) {
        QToolButton* cancel =
            captionedButton(QStringLiteral("NavCancelar"), QStringLiteral("Cancelar"),
                            QStringLiteral("edit-undo"), QStyle::SP_DialogCancelButton, parent);
        navigator->addWidget(cancel);
        m_form->setEditButtons({cancel});
        connect(cancel, &QToolButton::clicked, this, [this] { run([this] { m_rules.cancel(); }); });
    }
    navigator->addStretch();

    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(group);
    layout->addWidget(registered, 1);
    layout->addLayout(navigator);
    // With removeBeforeEdit set, Tab goes from the name box to "Adicionar", "Remover", "Editar",
    // the grid and then "Gravar".
    QWidget* order[] = {m_name, buttons[0], buttons[1], buttons[2], m_grid, post};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    window.resize(420, 440);

    m_form->setBrowseButtons({add});
    m_form->setRowButtons({edit, remove});
    bindGridToCursor(m_grid, m_model, m_messages);
    connect(m_form, &RecordForm::buttonsUpdated, this, &NameListForm::showNameBox);
    // QLineEdit emits returnPressed only for acceptable input. LetterCaseValidator accepts any
    // text, so it does not hold Enter back.
    connect(m_name, &QLineEdit::returnPressed, this, &NameListForm::add);
    connect(m_rename, &QLineEdit::returnPressed, this, [this] { run([this] { m_rules.post(); }); });
    connect(add, &QPushButton::clicked, this, &NameListForm::add);
    connect(edit, &QPushButton::clicked, this, &NameListForm::startRename);
    connect(remove, &QPushButton::clicked, this, [this] { run([this] { m_rules.remove(); }); });
    connect(post, &QToolButton::clicked, this, [this] { run([this] { m_rules.post(); }); });
    window.installEventFilter(this);
    // The row is shown last, once the box is bound, the buttons have their roles and
    // buttonsUpdated is connected.
    m_form->showRow();
}

// The grid is a child of the window and is used here, so this object must be destroyed before the
// window's widgets are.
NameListForm::~NameListForm() {
    // The grid's model reads the list's cursor, which may go before the window's children do.
    m_grid->setModel(nullptr);
    // Deleting a child takes it out of its parent's list, so QObject's own cleanup does not delete
    // the model again.
    delete m_model;
}

// Returns false when the command stopped on a DatabaseError, which has then been shown; other
// exceptions pass through to the caller.
bool NameListForm::run(const std::function<void()>& command) {
    return runShowingDatabaseErrors(m_messages, command);
}

bool NameListForm::leave() {
    return m_form->leave();
}

bool NameListForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter runs the box's own command; it must not close the window as a default button would.
    if (watched == &m_window && event->type() == QEvent::KeyPress) {
        // Returning true ends the key's journey before QDialog handles it. Other keys, Escape
        // among them, go on as usual.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void NameListForm::add() {
    // A name can be added only while the cursor is open and browsing; during a rename both Enter
    // and the button do nothing here.
    if (!m_cursor.isOpen() || m_cursor.state() != Cursor::State::Browse)
        return;
    // The flag starts false, so after a database fault, as after a refusal, the typed text stays
    // in the box for another try.
    bool clear = false;
    run([&] { clear = m_rules.add(m_name->text()); });
    if (clear)
        m_name->clear();
}

void NameListForm::startRename() {
    // A fault leaves this false too, and the focus then stays where it was.
    bool renaming = false;
    run([&] { renaming = m_rules.startRename(); });
    if (!renaming)
        return;
    m_rename->setFocus();
    // With the whole name selected, the first key typed replaces it.
    m_rename->selectAll();
}

void NameListForm::showNameBox() {
    // Any state other than Browse counts as renaming, while a closed cursor brings back the box
    // for new names.
    const bool renaming = m_cursor.isOpen() && m_cursor.state() != Cursor::State::Browse;
    m_nameStack->setCurrentWidget(renaming ? m_rename : m_name);
    if (!renaming && m_rename->hasFocus())
        m_name->setFocus();
}
