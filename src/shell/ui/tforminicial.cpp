/*
 * Shows the splash and drives it with two timers, a repeating one that blinks the text and a
 * single-shot one that asks for the main window. start() sets both going and finish() stops both.
 * If finish() comes before the hand-over time is up, handOverRequested() is not emitted.
 */
#include "shell/ui/tforminicial.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/ui/builtinpictures.h"

TFormInicial::TFormInicial(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_loading(new QLabel(QStringLiteral("AGUARDE CARREGANDO..."), this)) {
    setObjectName(QStringLiteral("FormInicial"));
    setWindowTitle(QStringLiteral("Balcora"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(BuiltInPictures::splash(QSize(560, 300), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);

    m_loading->setObjectName(QStringLiteral("LabCarregando"));
    m_loading->setAlignment(Qt::AlignCenter);
    QFont font = m_loading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    m_loading->setFont(font);
    // Blinking hides the text; the label keeps its room so the window does not jump.
    QSizePolicy keep = m_loading->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_loading->setSizePolicy(keep);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(picture);
    layout->addWidget(m_loading);
    setStyleSheet(QStringLiteral("#FormInicial { background: #fbf7ef; border: 1px solid #0f3d66; }"
                                 "#LabCarregando { color: #0f3d66; }"));
    // A plain QWidget subclass does not paint the background and border of its style sheet without
    // this attribute.
    setAttribute(Qt::WA_StyledBackground);

    m_blink.setInterval(BlinkMilliseconds);
    connect(&m_blink, &QTimer::timeout, this,
            [this] { m_loading->setHidden(!m_loading->isHidden()); });
    m_handOver.setInterval(HandOverMilliseconds);
    m_handOver.setSingleShot(true);
    connect(&m_handOver, &QTimer::timeout, this, &TFormInicial::handOverRequested);
}

bool TFormInicial::isLoadingTextVisible() const {
    return !m_loading->isHidden();
}

void TFormInicial::start() {
    // The final size must be known before centring. On a free area of 1920 by 1080 starting at 0,0
    // a window of 600 by 400 lands at 660,340.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    m_blink.start();
    m_handOver.start();
}

void TFormInicial::finish() {
    // Stopping comes before hiding, so a hidden splash neither blinks nor asks for the main
    // window.
    m_handOver.stop();
    m_blink.stop();
    hide();
}
