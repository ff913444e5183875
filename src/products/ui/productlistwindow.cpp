/*
 * Joins a ProductList, which has the table and its rules, to a NameListForm, which builds the
 * controls in this dialog and calls back through the lambdas in Rules. The list is opened before
 * the form is made on its cursor, and the form is dropped before the list is closed.
 */
#include "products/ui/productlistwindow.h"

#include "common/messages.h"
#include "shell/ui/databaseerrorbox.h"
#include "shell/ui/namelistform.h"

ProductListWindow::ProductListWindow(Database& db, Messages& messages, const ProductListKind& kind,
                                     QWidget* parent)
    : QDialog(parent)
    , m_list(db, messages, kind) {
    setObjectName(kind.windowName);
    setWindowTitle(kind.caption);
    runShowingDatabaseErrors(messages, [this] { m_list.open(); });
    NameListForm::Captions captions;
    captions.groupName = QStringLiteral("GrupoNome");
    captions.groupCaption = kind.groupCaption;
    captions.renameName = QStringLiteral("EdRenomear");
    captions.field = kind.field;
    captions.heading = kind.groupCaption;
    captions.upperCase = true;
    NameListForm::Rules rules;
    rules.add = [this](const QString& typed) { return add(typed); };
    rules.startRename = [this] { return m_list.startRename(); };
    rules.rename = [this](const QString& name) { m_list.rename(name); };
    rules.post = [this] { return m_list.post(); };
    rules.cancel = [this] { m_list.cursor().cancel(); };
    rules.remove = [this] { m_list.remove(); };
    m_form = std::make_unique<NameListForm>(*this, m_list.cursor(), messages, captions,
                                            std::move(rules));
}

ProductListWindow::~ProductListWindow() {
    m_form.reset();
    m_list.close();
}

std::optional<QString> ProductListWindow::addNew(Database& db, Messages& messages,
                                                 const ProductListKind& kind, QWidget* parent) {
    ProductListWindow window(db, messages, kind, parent);
    window.exec();
    // The result of exec() is not used, so names count however the window was closed. After adding
    // A and then B, B is returned.
    if (window.addedNames().isEmpty())
        return std::nullopt;
    return window.addedNames().constLast();
}

void ProductListWindow::reject() {
    // The window stays open when the form refuses to leave.
    if (m_form->leave())
        QDialog::reject();
}

void ProductListWindow::done(int result) {
    // The window goes first: leaving the focused box runs its handlers, which read the row.
    QDialog::done(result);
    // The destructor closes the list too, which covers a window that never went through done().
    m_list.close();
}

bool ProductListWindow::add(const QString& typed) {
    if (!m_list.add(typed.toUpper()))
        return false;
    // Read back from the row, so that listeners get the name as the list holds it.
    m_added << m_list.cursor().value(m_list.kind().field).toString();
    Q_EMIT nameAdded(m_added.constLast());
    return true;
}
