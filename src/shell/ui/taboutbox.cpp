/*
 * Builds the whole about box in its constructor; the one thing it does afterwards is close when
 * its button is clicked. The texts are read from the settings once, so a box already open does not
 * follow later changes. The contents hang under the frame and the frame under the dialog, which
 * frees them all with itself.
 */
#include "shell/ui/taboutbox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/settings.h"
#include "common/ui/windowtitle.h"
#include "shell/core/statusbartexts.h"
#include "shell/ui/builtinpictures.h"

TAboutBox::TAboutBox(const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Sobre"));
    keepTitleWhole(this);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    // Without a window frame the box draws its own edge.
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);

    auto* emblem = new QLabel(frame);
    emblem->setPixmap(BuiltInPictures::emblem(88, devicePixelRatioF()));
    emblem->setAlignment(Qt::AlignTop);

    auto* product = new QLabel(QStringLiteral("Balcora"), frame);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    big.setBold(true);
    // The size follows the font in use instead of being fixed: a 10 point font gives a product
    // name of 18 points.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    product->setFont(big);

    auto* version = new QLabel(StatusBarTexts::version(), frame);
    version->setObjectName(QStringLiteral("Version"));

    const QString contact = settings.text(Settings::MakerContactLine);
    const QString site = settings.text(Settings::MakerSite);
    auto* credit = new QLabel(settings.text(Settings::MakerCredit), frame);
    credit->setObjectName(QStringLiteral("Comments"));
    credit->setWordWrap(true);
    auto* contactLine = new QLabel(contact, frame);
    contactLine->setObjectName(QStringLiteral("ContactLine"));
    contactLine->setWordWrap(true);
    // An empty setting hides its line, so the layout leaves no gap for it. The site line below is
    // treated alike.
    contactLine->setVisible(!contact.isEmpty());
    contactLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* siteLine = new QLabel(site, frame);
    siteLine->setObjectName(QStringLiteral("SiteLine"));
    siteLine->setVisible(!site.isEmpty());
    siteLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(credit);
    texts->addWidget(contactLine);
    texts->addWidget(siteLine);
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(emblem);
    top->addSpacing(12);
    // The stretch of 1 gives the spare width to the texts, and the emblem keeps its own.
    top->addLayout(texts, 1);

    auto* close = new QPushButton(QStringLiteral("Fechar"), frame);
    close->setObjectName(QStringLiteral("OKButton"));
    // As the default button it also answers Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(18, 18, 18, 14);
    inner->addLayout(top);
    inner->addSpacing(10);
    inner->addLayout(bottom);

    auto* outer = new QVBoxLayout(this);
    // Without margins the frame's line lies right on the window's edge; the inner layout keeps the
    // contents away from it.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setMinimumWidth(440);
}
