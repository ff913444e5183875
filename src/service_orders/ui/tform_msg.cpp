/*
 * Edits two footer texts on two tabs and saves them through FooterMessages. A change in an editor
 * goes straight into FooterMessages by typed(), and showButtons() then enables the save buttons by
 * its canSave(); save() stores one page, and closing the window stores what is still unsaved.
 * FooterMessages is made before the pages, which read their text from it.
 */
#include "service_orders/ui/tform_msg.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/core/appcontext.h"
#include "shell/ui/databaseerrorbox.h"

namespace {

// The enum value is the index into both arrays and the tab number, so the tabs must be added in
// enum order.
size_t indexOf(FooterMessages::Page page) {
    return static_cast<size_t>(page);
}

} // namespace

TForm_Msg::TForm_Msg(AppContext& context, FooterMessages::Page page, QWidget* parent)
    : QDialog(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Form_Msg"));
    setWindowTitle(QStringLiteral("Mensagems OS"));
    m_messages = std::make_unique<FooterMessages>(context.db);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(makePage(FooterMessages::Page::Order), QStringLiteral("Mensagens Rodapé OS"));
    pages->addTab(makePage(FooterMessages::Page::Delivery),
                  QStringLiteral("Mensagens Rodapé Recibo Entrega"));
    pages->setCurrentIndex(static_cast<int>(page));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // Needs both pages built: it walks both save buttons.
    showButtons();
    resize(640, 360);
    m_editors[indexOf(page)]->setFocus();
}

TForm_Msg::~TForm_Msg() = default;

QWidget* TForm_Msg::makePage(FooterMessages::Page page) {
    const size_t index = indexOf(page);
    // Numbers in the object names start at 1: index 0 gives DBMemo1 and BtSalvar1.
    const QString number = QString::number(index + 1);
    auto* widget = new QWidget;
    auto* editor = new QPlainTextEdit(m_messages->text(page), widget);
    editor->setObjectName(QStringLiteral("DBMemo") + number);
    editor->setTabChangesFocus(true);
    auto* saveButton = new QPushButton(QStringLiteral("Salvar"), widget);
    saveButton->setObjectName(QStringLiteral("BtSalvar") + number);
    saveButton->setAutoDefault(false);
    // Connected after the editor got its stored text, so loading it does not count as typing.
    connect(editor, &QPlainTextEdit::textChanged, this, [this, page] { typed(page); });
    connect(saveButton, &QPushButton::clicked, this, [this, page] { save(page); });
    m_editors[index] = editor;
    m_saves[index] = saveButton;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(editor, 1);
    layout->addLayout(buttons);
    return widget;
}

void TForm_Msg::typed(FooterMessages::Page page) {
    m_messages->setText(page, m_editors[indexOf(page)]->toPlainText());
    showButtons();
}

void TForm_Msg::save(FooterMessages::Page page) {
    runShowingDatabaseErrors(m_context.messages, [&] { m_messages->save(page); });
    showButtons();
}

// QDialog brings both Esc and the window's close button here.
void TForm_Msg::reject() {
    // When saving fails the window stays open with the text.
    if (runShowingDatabaseErrors(m_context.messages, [this] { m_messages->saveTyped(); }))
        QDialog::reject();
}

void TForm_Msg::showButtons() {
    for (const FooterMessages::Page page :
         {FooterMessages::Page::Order, FooterMessages::Page::Delivery})
        m_saves[indexOf(page)]->setEnabled(m_messages->canSave(page));
}
