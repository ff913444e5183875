/*
 * Builds a framed panel and passes its commands to a LogoSettings object, which holds the path
 * while the line edit only displays it. Typing writes the path with setPath(); open(), a chosen
 * picture and the restore command copy it back into the box. Save, restore and close each return
 * an outcome that finish() carries out, while choosing a picture returns an optional path that is
 * announced by signal.
 */
#include "shell/ui/logopanel.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "shell/core/logosettings.h"

LogoPanel::LogoPanel(LogoSettings& settings, Messages& messages, QWidget* parent)
    : QFrame(parent)
    , m_settings(settings)
    , m_messages(messages)
    , m_path(new QLineEdit(this)) {
    setObjectName(QStringLiteral("Panel5"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setMaximumWidth(620);

    auto* title = new QLabel(QStringLiteral("Logo Marca"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("BtFecharLogo"));
    close->setText(QStringLiteral("X"));
    close->setAutoRaise(true);
    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch();
    header->addWidget(close);

    m_path->setObjectName(QStringLiteral("EdLogoCaminho"));
    m_path->setMinimumWidth(360);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Caminho da imagem:"), m_path);

    auto* change = new QPushButton(QStringLiteral("Alterar Logo Marca"), this);
    change->setObjectName(QStringLiteral("BtAlterarLogo"));
    auto* save = new QPushButton(QStringLiteral("Salvar e Fechar"), this);
    save->setObjectName(QStringLiteral("BtSalvarFechar"));
    auto* standard = new QPushButton(QStringLiteral("Deixar Padrão"), this);
    standard->setObjectName(QStringLiteral("BtDeixarPadrao"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(change);
    buttons->addWidget(save);
    buttons->addWidget(standard);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The close button is created before the three commands, so without this chain Tab would go
    // from the path straight to it.
    setTabOrder(m_path, change);
    setTabOrder(change, save);
    setTabOrder(save, standard);
    setTabOrder(standard, close);

    // textEdited fires for the user's typing but not for setText(), so refreshing the box from the
    // settings does not write the path back to them.
    connect(m_path, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setPath(text); });
    connect(change, &QPushButton::clicked, this, &LogoPanel::changePicture);
    connect(save, &QPushButton::clicked, this, [this] {
        const LogoSettings::Outcome outcome = m_settings.saveAndClose();
        finish(outcome.hidePanel, outcome.message);
    });
    connect(standard, &QPushButton::clicked, this, [this] {
        const LogoSettings::Outcome outcome = m_settings.restoreDefault();
        // The path is read again after the restore, because the box would otherwise still show the
        // old one.
        m_path->setText(m_settings.path());
        finish(outcome.hidePanel, outcome.message);
    });
    connect(close, &QToolButton::clicked, this, [this] {
        const LogoSettings::Outcome outcome = m_settings.closePanel();
        finish(outcome.hidePanel, outcome.message);
    });
    // The panel starts hidden and appears when open() is called.
    hide();
}

void LogoPanel::open() {
    m_path->setText(m_settings.path());
    show();
    raise();
    m_path->setFocus();
}

void LogoPanel::changePicture() {
    const QString current = m_settings.path();
    // The search starts beside the current picture: "/fotos/loja/logo.png" gives "/fotos/loja".
    // With no path set it starts in the user's pictures folder.
    const QString folder = current.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                               : QFileInfo(current).absolutePath();
    const std::optional<QString> chosen = m_settings.changePicture(m_messages, folder);
    // Without a choice, the box keeps its text and no signal is sent.
    if (!chosen)
        return;
    m_path->setText(*chosen);
    Q_EMIT pictureChosen(*chosen);
}

// Hiding and reporting are independent: an outcome may do either, both or neither. An empty
// message shows no box.
void LogoPanel::finish(bool hidePanel, const QString& message) {
    if (hidePanel)
        hide();
    if (!message.isEmpty())
        m_messages.inform(message, QString(), Messages::Icon::Information);
}
