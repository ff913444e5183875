/*
 * Lets the user edit one number, the largest discount in percent allowed on a sale. Each edit goes
 * to DiscountSettings, which holds the value and tells through canSave() whether the button may be
 * pressed. Saving leaves the dialog open and asks canSave() again.
 */
#include "shell/ui/tconfigs.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/windowtitle.h"
#include "shell/core/discountsettings.h"

namespace {

const QString Hint = QStringLiteral(
    "Coloque aqui a porcetagem de desconto maximo permitido no valor total da venda! ");

} // namespace

TConfigs::TConfigs(Database& db, QWidget* parent)
    : QDialog(parent)
    , m_settings(std::make_unique<DiscountSettings>(db))
    , m_limit(new QLineEdit(this))
    , m_save(new QPushButton(QStringLiteral("&Salvar"), this)) {
    setObjectName(QStringLiteral("Configs"));
    setWindowTitle(QStringLiteral("Configurações"));
    keepTitleWhole(this);

    m_limit->setObjectName(QStringLiteral("EdDesconto"));
    m_limit->setToolTip(Hint);
    m_limit->setStatusTip(Hint);
    m_limit->setAlignment(Qt::AlignRight);
    m_limit->setMaximumWidth(120);
    // Up to three digits, then optionally a comma and up to two decimals: "12,5" can be typed,
    // "12.5" and "1000" cannot. An empty box also matches.
    m_limit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(,\\d{0,2})?")), m_limit));
    // setText() does not emit textEdited, so loading the stored limit does not count as typing.
    m_limit->setText(m_settings->limitText());

    auto* hint = new QLabel(Hint.trimmed(), this);
    hint->setWordWrap(true);
    hint->setEnabled(false);

    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Desconto  Maximo Permitido %"), m_limit);
    form->addRow(hint);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->addTab(page, QStringLiteral("Desconto Maximo Permitido"));

    m_save->setObjectName(QStringLiteral("BtSalvar"));
    m_save->setEnabled(false);
    // Push buttons in a dialog are auto-default, and Enter in the box would otherwise press this
    // one.
    m_save->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    connect(m_limit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_settings->typed(text);
        m_save->setEnabled(m_settings->canSave());
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_settings->save();
        m_save->setEnabled(m_settings->canSave());
    });
}

// Defined here because unique_ptr needs the complete DiscountSettings to delete it, and the header
// only declares that class.
TConfigs::~TConfigs() = default;

bool TConfigs::event(QEvent* event) {
    // Whenever the window becomes active the whole limit is selected, so the first digit typed
    // replaces it.
    if (event->type() == QEvent::WindowActivate) {
        m_limit->setFocus(Qt::ActiveWindowFocusReason);
        m_limit->selectAll();
    }
    return QDialog::event(event);
}
