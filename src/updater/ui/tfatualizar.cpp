/*
 * Shows the updater's state in a dialog and sends button clicks back to it. The updater holds that
 * state: each changed signal makes refresh() copy its Screen into the labels and buttons, so no
 * progress is kept here. The updater is held by reference and has to outlive the dialog. Closing,
 * whether by the user or through endRequested, passes through done(), which cancels before the
 * window goes.
 */
#include "updater/ui/tfatualizar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "updater/core/updater.h"

TFatualizar::TFatualizar(Updater& updater, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_updater(updater) {
    setObjectName(QStringLiteral("TFatualizar"));
    setWindowTitle(QString::fromUtf8(Updater::Title));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    // The style's reload icon stands in where the icon theme has no such name.
    const QIcon icon = QIcon::fromTheme(QStringLiteral("system-software-update"),
                                        style()->standardIcon(QStyle::SP_BrowserReload));
    picture->setPixmap(icon.pixmap(48, 48));

    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("lblProgresso"));
    m_progress->setWordWrap(true);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbl_Message"));
    m_message->setWordWrap(true);

    m_update = new QPushButton(QStringLiteral("Atualizar Agora"), this);
    m_update->setObjectName(QStringLiteral("btatualizar"));
    m_update->setToolTip(QStringLiteral("Clique para atualizar!"));
    m_open = new QPushButton(QStringLiteral("Abrir Agora"), this);
    m_open->setObjectName(QStringLiteral("SpeedButton2"));
    m_contact = new QPushButton(this);
    m_contact->setObjectName(QStringLiteral("alertasID"));
    // With auto-default off, Enter no longer picks one of these as the dialog's default button.
    // They start hidden, and refresh() decides which ones appear.
    for (QPushButton* button : {m_update, m_open, m_contact}) {
        button->setAutoDefault(false);
        button->hide();
    }

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_progress);
    texts->addWidget(m_message);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_contact);
    buttons->addWidget(m_update);
    buttons->addWidget(m_open);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    connect(m_update, &QPushButton::clicked, &m_updater, &Updater::update);
    connect(m_open, &QPushButton::clicked, &m_updater, &Updater::openNow);
    connect(m_contact, &QPushButton::clicked, &m_updater, &Updater::openContact);
    connect(&m_updater, &Updater::changed, this, &TFatualizar::refresh);
    connect(&m_updater, &Updater::endRequested, this, &QDialog::close);
    // Has to come last: refresh() writes through the label and button pointers and activates
    // layout(), which exist only from here on.
    refresh();
}

void TFatualizar::start() {
    m_updater.start();
    adjustSize();
    // The size must be settled first, since rect() is half of the sum: on a free area of 1920x1040
    // at the origin, a 460x200 window goes to (959,519) - (229,99) = (730,420). Without a primary
    // screen the position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void TFatualizar::refresh() {
    const Updater::Screen& screen = m_updater.screen();
    m_progress->setText(screen.status);
    m_message->setText(screen.message);
    m_message->setVisible(!screen.message.isEmpty());
    m_update->setVisible(screen.updateVisible);
    m_update->setEnabled(screen.updateEnabled);
    m_open->setVisible(screen.openVisible);
    m_contact->setText(screen.contactCaption);
    m_contact->setVisible(screen.contactVisible);
    // "Abrir Agora" wins the focus when both buttons show; a disabled update button is passed over
    // because it cannot take the focus.
    if (screen.openVisible)
        m_open->setFocus();
    else if (screen.updateVisible && screen.updateEnabled)
        m_update->setFocus();
    // A long message wraps onto more lines: the window grows now to show them all, not only
    // once the event loop gets to it (a message box may come first).
    layout()->activate();
}

// Esc and the close box arrive here through QDialog's reject(), so this one override covers them
// all.
void TFatualizar::done(int result) {
    m_updater.cancel();
    QDialog::done(result);
}
