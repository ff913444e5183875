/*
 * Sets up the role window by joining a Roles list to a NameListForm, which builds the controls and
 * calls back through the rules given here. The table is opened first because the form takes its
 * cursor. On the way out reject asks the form whether it may leave, and done closes the table
 * after the window has gone.
 */
#include "registries/ui/tformfuncao.h"

#include "common/messages.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/namelistform.h"

TFormFuncao::TFormFuncao(Database& db, Messages& messages, QWidget* parent)
    : QDialog(parent)
    , m_roles(db, messages) {
    setObjectName(QStringLiteral("TFormFuncao"));
    setWindowTitle(QStringLiteral("Cadastro Função"));
    runShowingDatabaseErrors(messages, [this] { m_roles.open(); });
    NameListForm::Captions captions;
    captions.groupName = QStringLiteral("GrupoFuncao");
    captions.groupCaption = QStringLiteral("Função : ");
    captions.renameName = QStringLiteral("EdFuncao");
    captions.field = QStringLiteral("Funcao");
    captions.heading = QStringLiteral("Função");
    captions.removeBeforeEdit = true;
    captions.moves = true;
    NameListForm::Rules rules;
    // Any outcome but Empty counts as added, so the form gets false just when Roles reports an
    // empty entry.
    rules.add = [this](const QString& typed) {
        return m_roles.add(typed) != Roles::AddOutcome::Empty;
    };
    rules.startRename = [this] { return m_roles.startRename(); };
    rules.rename = [this](const QString& name) { m_roles.rename(name); };
    rules.post = [this] { return m_roles.post(); };
    rules.cancel = [this] { m_roles.cancel(); };
    rules.remove = [this] { m_roles.remove(); };
    m_form = std::make_unique<NameListForm>(*this, m_roles.cursor(), messages, captions,
                                            std::move(rules));
}

TFormFuncao::~TFormFuncao() {
    // The form holds the cursor, so it goes before the table is closed.
    m_form.reset();
    m_roles.close();
}

void TFormFuncao::reject() {
    if (m_form->leave())
        QDialog::reject();
}

void TFormFuncao::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    m_roles.close();
}
