/*
 * Edits user records through a UserRegistry, with a RecordForm tying the boxes to the registry's
 * cursor. Edited fields go from the form's writer to the registry, while the password bypasses the
 * binding and is sent by its own handler. Each time the form shows a row, showRights() hides or
 * disables what may not be changed. Registry calls that can be refused return a text, empty when
 * there is no refusal, which refused() turns into a warning. The cursor is opened on show and
 * closed in done(), so the same dialog object can be shown again.
 */
#include "shell/ui/tfusuarios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/ui/windowtitle.h"
#include "data/cursor.h"
#include "shell/core/useraccounts.h"
#include "shell/core/userregistry.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/lettercasevalidator.h"
#include "shell/ui/recordform.h"

namespace {

// NoFocus also keeps Tab and mouse clicks from landing in a box that can't be edited.
QLineEdit* readOnlyBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLineEdit* caseBox(const QString& name, LetterCaseValidator::Case letterCase, int maxLength,
                   QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // The box is the validator's parent, so both are deleted together.
    box->setValidator(new LetterCaseValidator(letterCase, box));
    return box;
}

QToolButton* navigatorButton(const QString& name, Qt::ArrowType arrow, const QString& hint,
                             QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setToolTip(hint);
    button->setAutoRaise(false);
    return button;
}

const QString Name = QStringLiteral("NOME");
const QString Login = QStringLiteral("LOGIN");
constexpr int MaxNameLength = 30;

} // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// m_blocked takes m_statusGroup as its parent, so the group must stay declared before it.
TFUsuarios::TFUsuarios(UserRegistry& registry, Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_registry(registry)
    , m_messages(messages)
    , m_new(new QPushButton(QStringLiteral("Novo"), this))
    , m_save(new QPushButton(QStringLiteral("Gravar"), this))
    , m_delete(new QPushButton(QStringLiteral("Excluir"), this))
    , m_prior(navigatorButton(QStringLiteral("NavAnterior"), Qt::LeftArrow,
                              QStringLiteral("Anterior"), this))
    , m_next(navigatorButton(QStringLiteral("NavProximo"), Qt::RightArrow,
                             QStringLiteral("Próximo"), this))
    , m_exit(new QPushButton(QStringLiteral("&SAIR"), this))
    , m_id(readOnlyBox(QStringLiteral("EdCodigo"), this))
    , m_included(readOnlyBox(QStringLiteral("EdDtInclusao"), this))
    , m_changed(readOnlyBox(QStringLiteral("EdDtAlteracao"), this))
    , m_name(
          caseBox(QStringLiteral("EdNome"), LetterCaseValidator::Case::Upper, MaxNameLength, this))
    , m_login(caseBox(QStringLiteral("EdLogin"), LetterCaseValidator::Case::Upper,
                      UserAccounts::MaxLoginLength, this))
    , m_password(caseBox(QStringLiteral("EdSenha"), LetterCaseValidator::Case::Lower,
                         UserAccounts::MaxPasswordLength, this))
    , m_levelGroup(new QGroupBox(QStringLiteral("Nivel de Acesso: "), this))
    , m_levels(new QButtonGroup(this))
    , m_statusGroup(new QGroupBox(QStringLiteral("Status: "), this))
    , m_blocked(new QCheckBox(QStringLiteral("Bloqueado"), m_statusGroup))
    , m_defaultAdministrator(new QLabel(UserRegistry::DefaultAdministratorNotice, this)) {
    setObjectName(QStringLiteral("TFUsuarios"));
    EnterKey::install(this);
    setWindowTitle(QStringLiteral("Cadastro de Usuários..."));
    keepTitleWhole(this);
    m_new->setObjectName(QStringLiteral("BtNovo"));
    m_save->setObjectName(QStringLiteral("BtGravar"));
    m_delete->setObjectName(QStringLiteral("BtExcluir"));
    m_exit->setObjectName(QStringLiteral("BtSair"));
    // Keeps Enter in a text box from clicking one of these buttons, as QDialog would do with
    // auto-default ones.
    for (QPushButton* button : {m_new, m_save, m_delete, m_exit})
        button->setAutoDefault(false);
    m_password->setEchoMode(QLineEdit::Password);
    // Codes and dates are short: their boxes need not span the window.
    const int shortWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (QLineEdit* box : {m_id, m_included, m_changed})
        box->setMaximumWidth(shortWidth);
    m_levelGroup->setObjectName(QStringLiteral("GrupoNivel"));
    m_statusGroup->setObjectName(QStringLiteral("GrupoStatus"));
    m_blocked->setObjectName(QStringLiteral("CkBloqueado"));
    m_defaultAdministrator->setObjectName(QStringLiteral("LbAdministradorPadrao"));
    m_defaultAdministrator->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_defaultAdministrator->setWordWrap(true);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_new, m_save, m_delete, m_prior, m_next})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_exit);

    auto* dates = new QHBoxLayout;
    dates->addWidget(m_included);
    dates->addWidget(new QLabel(QStringLiteral("Dt. Alteração:"), this));
    dates->addWidget(m_changed);
    dates->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID-Código:"), m_id);
    form->addRow(QStringLiteral("Dt. Inclusão:"), dates);
    form->addRow(QStringLiteral("Nome:"), m_name);
    form->addRow(QStringLiteral("Login:"), m_login);
    form->addRow(QStringLiteral("Senha:"), m_password);

    auto* levelLayout = new QVBoxLayout(m_levelGroup);
    const auto& levels = UserRegistry::levels();
    for (int i = 0; i < levels.size(); ++i) {
        auto* radio = new QRadioButton(levels.at(i).caption, m_levelGroup);
        radio->setObjectName(QStringLiteral("Nivel") + levels.at(i).value);
        // The id is the level's index in UserRegistry::levels(); bindFields() uses it to find the
        // button of each level again.
        m_levels->addButton(radio, i);
        levelLayout->addWidget(radio);
    }
    auto* statusLayout = new QVBoxLayout(m_statusGroup);
    statusLayout->addWidget(m_blocked);
    statusLayout->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addWidget(m_levelGroup);
    choices->addWidget(m_statusGroup, 0, Qt::AlignTop);
    choices->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addWidget(m_defaultAdministrator);
    layout->addStretch();
    setTabOrder(m_name, m_login);
    setTabOrder(m_login, m_password);

    // Needs the widgets above, since it hands them to the form, and must precede any use of
    // m_form.
    bindFields();
    // textEdited fires for typing only. With textChanged, the clear() in showRights() would send
    // an empty password to the registry whenever a row is shown. The form has no binding for this
    // box, so it has to be told of the edit through markEdited().
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) {
        runShowingDatabaseErrors(m_messages, [&] { m_registry.setPassword(text); });
        m_form->markEdited();
    });
    connect(m_new, &QPushButton::clicked, this, &TFUsuarios::addNew);
    connect(m_save, &QPushButton::clicked, this, &TFUsuarios::save);
    connect(m_delete, &QPushButton::clicked, this, &TFUsuarios::remove);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFUsuarios::bindFields() {
    // The dialog is passed as parent and owns the form, so nothing here deletes it.
    m_form = new RecordForm(m_registry.cursor(), m_messages, this);
    m_form->setWriter(
        [this](const QString& field, const QVariant& value) { m_registry.setField(field, value); });
    m_form->bindShown(m_id, QStringLiteral("ID"));
    m_form->bindShown(m_included, QStringLiteral("DT_INC"));
    m_form->bindShown(m_changed, QStringLiteral("DT_ALT"));
    m_form->bindText(m_name, Name);
    m_form->bindText(m_login, Login);
    // A level outside the choice ("N" of a new user) shows no choice at all.
    QList<std::pair<QAbstractButton*, QVariant>> levels;
    // Pairs the radio button with id i with the value of level i, which is what gets stored in
    // ADMIN.
    for (int i = 0; i < UserRegistry::levels().size(); ++i)
        levels.append({m_levels->button(i), UserRegistry::levels().at(i).value});
    m_form->bindOptions(levels, QStringLiteral("ADMIN"));
    m_form->bindCheck(m_blocked, QStringLiteral("STATUS"), QStringLiteral("N"),
                      QStringLiteral("S"));

    m_form->setNavigator(nullptr, m_prior, m_next, nullptr);
    m_form->setMover([this](RecordForm::Step step) { move(step == RecordForm::Step::Next); });
    // Passed as a function rather than a value: the cursor is opened only in showEvent(), after
    // these rules are set, so the answer must be worked out when the form asks.
    const auto open = [this] { return m_registry.cursor().isOpen(); };
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{m_new, m_prior, m_next})
        m_form->setButtonRule(button, open);
    // open() is tested first, so canDelete() is not asked while there is no open cursor.
    m_form->setButtonRule(m_delete, [this, open] { return open() && m_registry.canDelete(); });
    m_form->setEditButtons({m_save});
    // The form gets save() as its leaving step; its result tells whether the edit was really
    // finished.
    m_form->setLeaving([this] { return save(); });
    // The rights depend on the row, so they are worked out again on each row shown and not just
    // once at opening.
    connect(m_form, &RecordForm::rowShown, this, &TFUsuarios::showRights);
}

// Show events also arrive when a minimised window is restored. The isOpen() test makes those
// harmless: the cursor is not reopened and the row being edited is not redrawn.
void TFUsuarios::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_registry.cursor().isOpen())
        return;
    runShowingDatabaseErrors(m_messages, [this] { m_registry.open(); });
    m_form->showRow();
}

// "Sair", Esc and the window's close button all end up here, because QDialog routes them to
// reject(). When leave() answers false the dialog stays open with the edit still in it.
void TFUsuarios::reject() {
    if (m_form->leave())
        QDialog::reject();
}

// QDialog::reject() calls this virtual in its turn, so closing the registry here covers that path
// too.
void TFUsuarios::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_registry.close();
}

// Runs after the form has shown a row. Clearing the password first keeps text typed for one user
// from standing in the box of the next. For the default administrator the level and status groups
// give way to the notice.
void TFUsuarios::showRights() {
    m_password->clear();
    const bool guarded = m_registry.isDefaultAdministrator();
    m_levelGroup->setVisible(!guarded);
    m_statusGroup->setVisible(!guarded);
    m_defaultAdministrator->setVisible(guarded);
    const bool changeable = m_registry.canChangeRow();
    for (QWidget* box : std::initializer_list<QWidget*>{m_name, m_password, m_blocked})
        box->setEnabled(changeable);
    // Stricter than the boxes above: the default administrator's login stays locked even where
    // canChangeRow() allows the name and password to be edited.
    m_login->setEnabled(changeable && !m_registry.isDefaultAdministrator());
    // The level has a rule of its own, so a row can have an editable name while its level buttons
    // are disabled.
    const bool levelChangeable = m_registry.canChangeLevel();
    for (QAbstractButton* level : m_levels->buttons())
        level->setEnabled(levelChangeable);
}

bool TFUsuarios::refused(const QString& refusal) {
    if (refusal.isEmpty())
        return false;
    m_messages.warn(refusal, windowTitle());
    m_login->setFocus();
    return true;
}

// On success the focus goes to the name, the first box to fill in; on a refusal refused() has
// already put it in the login.
void TFUsuarios::addNew() {
    QString refusal;
    runShowingDatabaseErrors(m_messages, [&] { refusal = m_registry.append(); });
    if (!refused(refusal))
        m_name->setFocus();
}

// True means that no edit is left pending. An empty refusal doesn't prove that, as it stays empty
// when a database error interrupts the call, so isEditing() is checked as well. With nothing
// refused and no edit under way the answer is also true.
bool TFUsuarios::save() {
    QString refusal;
    runShowingDatabaseErrors(m_messages, [&] { refusal = m_registry.save(); });
    return !refused(refusal) && !m_registry.isEditing();
}

// Repeats the delete button's rule so that it holds however this is called, and does so before the
// question, so nobody is asked to confirm a deletion that isn't allowed.
void TFUsuarios::remove() {
    if (!m_registry.canDelete())
        return;
    if (!m_messages.confirm(UserRegistry::DeleteQuestion, UserRegistry::DeleteTitle))
        return;
    runShowingDatabaseErrors(m_messages, [this] { m_registry.remove(); });
}

// False goes to the prior row, true to the next. After a refusal the row is not shown again, and
// the focus stays in the login where refused() put it.
void TFUsuarios::move(bool forward) {
    QString refusal;
    runShowingDatabaseErrors(m_messages, [&] { refusal = m_registry.move(forward); });
    if (refused(refusal))
        return;
    // A move that stays on the same row (at either end) still shows the rule.
    m_form->showRow();
}
