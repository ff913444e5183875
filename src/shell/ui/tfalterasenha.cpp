/*
 * Asks for the current password and twice for the new one, and hands all three to UserAccounts,
 * which judges them and makes the change. The dialog compares nothing itself: it shows the notice
 * that comes back and uses the outcome to choose between closing and putting the focus where the
 * user must type again. The login is fixed when the dialog is made.
 */
#include "shell/ui/tfalterasenha.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/ui/windowtitle.h"
#include "shell/core/useraccounts.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/lettercasevalidator.h"

namespace {

// The three boxes are made alike here, so the length limit and the letter case cannot differ
// between them. The validator belongs to its box and goes with it.
QLineEdit* passwordBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(UserAccounts::MaxPasswordLength);
    box->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Lower, box));
    return box;
}

} // namespace

TFAlteraSenha::TFAlteraSenha(UserAccounts& accounts, Messages& messages, const QString& login,
                             QWidget* parent)
    : QDialog(parent)
    , m_accounts(accounts)
    , m_messages(messages)
    , m_login(login)
    , m_current(passwordBox(QStringLiteral("SenhaAtual"), this))
    , m_fresh(passwordBox(QStringLiteral("NovaSenha"), this))
    , m_repeated(passwordBox(QStringLiteral("RepetirNovaSenha"), this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("&Cancelar"), this)) {
    setObjectName(QStringLiteral("TFAlteraSenha"));
    setWindowTitle(QStringLiteral("Alteração de Senha"));
    keepTitleWhole(this);
    m_ok->setObjectName(QStringLiteral("BtOk"));
    m_cancel->setObjectName(QStringLiteral("BtCancelar"));
    m_ok->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Senha Atual :"), m_current);
    form->addRow(QStringLiteral("Nova Senha :"), m_fresh);
    form->addRow(QStringLiteral("Repetir Nova Senha :"), m_repeated);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(m_current, m_fresh);
    setTabOrder(m_fresh, m_repeated);
    setTabOrder(m_repeated, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, &TFAlteraSenha::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// accept() and reject() both end here, and so do Esc and the window's close button, which makes
// this the one place where the typed passwords are wiped.
void TFAlteraSenha::done(int result) {
    m_current->clear();
    m_fresh->clear();
    m_repeated->clear();
    QDialog::done(result);
}

void TFAlteraSenha::confirm() {
    UserAccounts::PasswordChange change;
    // After a database error change holds no result, so the method leaves before reading it; the
    // dialog stays open with the boxes as typed.
    if (!runShowingDatabaseErrors(m_messages, [&] {
            change = m_accounts.changePassword(m_login, m_current->text(), m_fresh->text(),
                                               m_repeated->text());
        }))
        return;
    m_messages.ask({change.notice.title, change.notice.text, change.notice.icon,
                    Messages::Button::Ok, Messages::Button::Ok});
    // The notice comes first for every outcome, so the focus is set after its box has closed.
    // After a mismatch the focus goes to the first of the two new boxes, and the texts stay.
    switch (change.outcome) {
    case UserAccounts::PasswordChange::Outcome::WrongCurrentPassword:
        m_current->setFocus();
        break;
    case UserAccounts::PasswordChange::Outcome::Mismatch:
        m_fresh->setFocus();
        break;
    case UserAccounts::PasswordChange::Outcome::Changed:
        // Goes through done(), which empties the boxes.
        accept();
        break;
    }
}
