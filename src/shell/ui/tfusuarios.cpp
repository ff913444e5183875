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

namespace {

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

    Cursor& cursor = m_registry.cursor();
    for (auto signal : {&Cursor::afterScroll, &Cursor::afterPost, &Cursor::afterCancel,
                        &Cursor::afterDelete, &Cursor::afterInsert})
        connect(&cursor, signal, this, &TFUsuarios::showRow);
    connect(&cursor, &Cursor::stateChanged, this, &TFUsuarios::updateButtons);
    connect(&cursor, &Cursor::fieldChanged, this, &TFUsuarios::showStamps);

    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit(Name, text); });
    connect(m_login, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit(Login, text); });
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString& text) {
        runShowingDatabaseErrors(m_messages, [&] { m_registry.setPassword(text); });
    });
    connect(m_levels, &QButtonGroup::idClicked, this,
            [this](int id) { edit(QStringLiteral("ADMIN"), UserRegistry::levels().at(id).value); });
    connect(m_blocked, &QCheckBox::clicked, this, [this](bool checked) {
        runShowingDatabaseErrors(m_messages, [&] { m_registry.setBlocked(checked); });
    });
    connect(m_new, &QPushButton::clicked, this, &TFUsuarios::addNew);
    connect(m_save, &QPushButton::clicked, this, &TFUsuarios::save);
    connect(m_delete, &QPushButton::clicked, this, &TFUsuarios::remove);
    connect(m_prior, &QToolButton::clicked, this, [this] { move(false); });
    connect(m_next, &QToolButton::clicked, this, [this] { move(true); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    updateButtons();
}

void TFUsuarios::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_registry.cursor().isOpen())
        openTable();
}

void TFUsuarios::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_registry.close();
}

void TFUsuarios::openTable() {
    runShowingDatabaseErrors(m_messages, [this] { m_registry.open(); });
    showRow();
    updateButtons();
}

void TFUsuarios::showRow() {
    const Cursor& cursor = m_registry.cursor();
    if (cursor.isOpen()) {
        m_name->setText(cursor.value(Name).toString());
        m_login->setText(cursor.value(Login).toString());
        showLevel(cursor.value(QStringLiteral("ADMIN")).toString());
        m_blocked->setChecked(cursor.value(QStringLiteral("STATUS")).toString() ==
                              QLatin1String("N"));
    }
    m_password->clear();
    showStamps();
    applyDefaultAdministratorRule();
    applyRights();
    updateButtons();
}

void TFUsuarios::showStamps() {
    const Cursor& cursor = m_registry.cursor();
    if (!cursor.isOpen())
        return;
    m_id->setText(cursor.displayText(QStringLiteral("ID")));
    m_included->setText(cursor.displayText(QStringLiteral("DT_INC")));
    m_changed->setText(cursor.displayText(QStringLiteral("DT_ALT")));
}

void TFUsuarios::showLevel(const QString& level) {
    // A level outside the choice ("N" of a new user) shows no choice at all.
    m_levels->setExclusive(false);
    const auto& levels = UserRegistry::levels();
    for (int i = 0; i < levels.size(); ++i)
        m_levels->button(i)->setChecked(levels.at(i).value == level);
    m_levels->setExclusive(true);
}

void TFUsuarios::applyDefaultAdministratorRule() {
    const bool guarded = m_registry.isDefaultAdministrator();
    m_levelGroup->setVisible(!guarded);
    m_statusGroup->setVisible(!guarded);
    m_defaultAdministrator->setVisible(guarded);
}

void TFUsuarios::applyRights() {
    const bool changeable = m_registry.canChangeRow();
    for (QWidget* box : std::initializer_list<QWidget*>{m_name, m_password, m_blocked})
        box->setEnabled(changeable);
    m_login->setEnabled(changeable && !m_registry.isDefaultAdministrator());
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

void TFUsuarios::updateButtons() {
    const bool open = m_registry.cursor().isOpen();
    m_save->setEnabled(m_registry.isEditing());
    m_delete->setEnabled(open && m_registry.canDelete());
    m_new->setEnabled(open);
    m_prior->setEnabled(open);
    m_next->setEnabled(open);
}

void TFUsuarios::edit(const QString& field, const QString& text) {
    runShowingDatabaseErrors(m_messages, [&] { m_registry.setField(field, text); });
}

void TFUsuarios::addNew() {
    QString refusal;
    runShowingDatabaseErrors(m_messages, [&] { refusal = m_registry.append(); });
    if (!refused(refusal))
        m_name->setFocus();
}

void TFUsuarios::save() {
    QString refusal;
    runShowingDatabaseErrors(m_messages, [&] { refusal = m_registry.save(); });
    refused(refusal);
}

void TFUsuarios::remove() {
    if (!m_registry.canDelete())
        return;
    if (!m_messages.confirm(UserRegistry::DeleteQuestion, UserRegistry::DeleteTitle))
        return;
    runShowingDatabaseErrors(m_messages, [this] { m_registry.remove(); });
}

void TFUsuarios::move(bool forward) {
    QString refusal;
    runShowingDatabaseErrors(m_messages, [&] { refusal = m_registry.move(forward); });
    if (refused(refusal))
        return;
    // A move that stays on the same row (at either end) still shows the rule.
    showRow();
}
