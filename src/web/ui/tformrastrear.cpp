/*
 * Builds the parcel-tracking window, a code box and a button above a web view. The button, or
 * Enter through its default role, calls rastrear(), which has ParcelTracking turn the code into an
 * address and loads it into the view. An event filter on the code box selects its contents after a
 * click, so the next code replaces the last one.
 */
#include "web/ui/tformrastrear.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/ui/lettercasevalidator.h"
#include "web/ui/browserview.h"

TFormRastrear::TFormRastrear(const Settings& settings, UrlOpener& urls, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint)
    , m_tracking(settings) {
    setObjectName(QStringLiteral("TFormRastrear"));
    setWindowTitle(QStringLiteral("Rastreamento de Sedex, Encomenda PAC, AR etc."));

    auto* group = new QGroupBox(QStringLiteral("Rastreamento de Encomendas"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* label = new QLabel(QStringLiteral("Digite o Codigo :"), group);
    label->setObjectName(QStringLiteral("Label1"));
    m_code = new QLineEdit(group);
    m_code->setObjectName(QStringLiteral("EdCodigo"));
    m_code->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, m_code));
    // Room for sixteen wide letters, so a 13-character code such as RA123456789BR fits whole.
    m_code->setMinimumWidth(m_code->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
    // Lets eventFilter() see the mouse releases of the box without a subclass of QLineEdit.
    m_code->installEventFilter(this);
    label->setBuddy(m_code);
    auto* button = new QPushButton(QStringLiteral("Rastrear Agora!"), group);
    button->setObjectName(QStringLiteral("BtRastrear"));
    button->setToolTip(QStringLiteral("Clique aqui para rastrear sua encomenda!"));
    // Enter in the code box tracks, as the button does.
    button->setDefault(true);

    auto* row = new QHBoxLayout(group);
    row->addWidget(label);
    row->addWidget(m_code);
    row->addWidget(button);
    row->addStretch();

    m_view = new BrowserView(urls, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // The stretch gives spare height to the page, while the group keeps its own.
    layout->addWidget(m_view, 1);
    resize(980, 680);

    connect(button, &QPushButton::clicked, this, &TFormRastrear::rastrear);
    m_code->setFocus();
}

// The text is not checked here: an empty box loads the page too, with an empty code in the query.
void TFormRastrear::rastrear() {
    m_view->load(m_tracking.address(m_code->text()));
}

bool TFormRastrear::eventFilter(QObject* watched, QEvent* event) {
    // A click in the code box selects all of it, ready for the next code; the selection waits
    // until the box has placed its cursor for the click.
    if (watched == m_code && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, m_code, &QLineEdit::selectAll);
    // The release is passed on, because the box still has to handle the click itself.
    return QDialog::eventFilter(watched, event);
}
