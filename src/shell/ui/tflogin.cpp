/*
 * Runs the login and keeps its result in m_user, which is the state that the other methods turn
 * on. run() clears it through prepare(), confirm() fills it when UserAccounts accepts the name and
 * password, and reject() lets the dialog go only when it is filled. The list of names is read from
 * the database when it is first dropped down, not when the dialog is built.
 */
#include "shell/ui/tflogin.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/ui/windowtitle.h"
#include "shell/core/useraccounts.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/enterkey.h"
#include "shell/ui/lettercasevalidator.h"
#include "shell/ui/loginnamebox.h"

// CustomizeWindowHint drops the default window buttons and only the title is asked for again, so
// the title bar offers no close button.
TFLogin::TFLogin(UserAccounts& accounts, Messages& messages, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_accounts(accounts)
    , m_messages(messages)
    , m_name(new LoginNameBox(this))
    , m_password(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this)) {
    setObjectName(QStringLiteral("TFLogin"));
    setWindowTitle(QStringLiteral("Login do Sistema"));
    keepTitleWhole(this);
    setModal(true);

    m_name->setObjectName(QStringLiteral("Usuario"));
    m_name->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_name));
    m_name->lineEdit()->setMaxLength(UserAccounts::MaxLoginLength);
    // Completing a name while it is typed would turn "ANA" into "ANALIA" on Enter.
    m_name->setCompleter(nullptr);
    m_name->setMinimumContentsLength(15);
    m_password->setObjectName(QStringLiteral("Senha"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(UserAccounts::MaxPasswordLength);
    m_password->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Lower, m_password));
    m_ok->setObjectName(QStringLiteral("BtOk"));
    m_cancel->setObjectName(QStringLiteral("BtCancelar"));
    m_ok->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Usuário :"), m_name);
    form->addRow(QStringLiteral("Senha :"), m_password);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(m_name, m_password);
    setTabOrder(m_password, m_ok);
    setTabOrder(m_ok, m_cancel);

    // Enter in either box moves on; on "OK" it logs in.
    EnterKey::install(this);
    connect(m_ok, &QPushButton::clicked, this, &TFLogin::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &TFLogin::cancel);
    connect(m_name, &LoginNameBox::popupAboutToShow, this, &TFLogin::fillLogins);

    runShowingDatabaseErrors(m_messages, [this] { m_accounts.unlock(); });
}

std::optional<LoggedUser> TFLogin::run() {
    prepare();
    // The result code of exec() is not needed: m_user is filled after a successful login and empty
    // after cancel().
    exec();
    return m_user;
}

void TFLogin::prepare() {
    runShowingDatabaseErrors(m_messages, [this] { m_accounts.unlock(); });
    // Must be cleared before each showing. A user left from the last login would let Esc close the
    // dialog and be returned as if logged in again.
    m_user.reset();
    m_name->setEditText(QString());
    m_password->clear();
    m_name->setFocus();
}

// QDialog sends Esc and close requests here, and doing nothing keeps the dialog open.
void TFLogin::reject() {
    if (m_user)
        QDialog::reject();
}

void TFLogin::confirm() {
    const QString name = m_name->currentText();
    const QString password = m_password->text();
    // With either box empty the button does nothing: no message and no database access.
    if (name.isEmpty() || password.isEmpty())
        return;
    UserAccounts::LoginResult result;
    if (!runShowingDatabaseErrors(m_messages, [&] { result = m_accounts.login(name, password); }))
        return;
    if (result.user) {
        // Stored before accept(), because run() returns it as soon as the dialog closes.
        m_user = result.user;
        accept();
        return;
    }
    m_messages.ask({result.notice.title, result.notice.text, result.notice.icon,
                    Messages::Button::Ok, Messages::Button::Ok});
    // Other refusals leave both boxes as typed.
    if (result.outcome == UserAccounts::LoginResult::Outcome::WrongNameOrPassword) {
        m_password->clear();
        m_name->setFocus();
    }
}

void TFLogin::cancel() {
    m_user.reset();
    // Calls done() directly, since reject() would refuse while no user is set.
    done(QDialog::Rejected);
}

void TFLogin::fillLogins() {
    if (m_loginsFilled)
        return;
    runShowingDatabaseErrors(m_messages, [this] {
        // Adding items to an empty combo box selects the first one and overwrites the text, so
        // what the user has typed is saved and put back.
        const QString typed = m_name->currentText();
        m_name->addItems(m_accounts.logins());
        m_name->setCurrentIndex(-1);
        m_name->setEditText(typed);
        // Set last, so a failed read leaves it false and the next drop-down tries again.
        m_loginsFilled = true;
    });
}
