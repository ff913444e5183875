/*
 * Shows an address inside a Qt WebEngine view, or passes it to the UrlOpener and leaves a note in
 * its place. load() stores the address first, and the link in the note opens that stored address
 * again. With WebEngine an event filter on the view and its direct children turns a plain Esc into
 * the rejection of the surrounding dialog.
 */
#include "web/ui/browserview.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/urlopener.h"

#ifdef BALCORA_HAVE_WEBENGINE
#include <QChildEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QWebEngineView>
#endif

BrowserView::BrowserView(UrlOpener& urls, QWidget* parent)
    : QWidget(parent)
    , m_urls(urls) {
    setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
#ifdef BALCORA_HAVE_WEBENGINE
    m_page = new QWebEngineView(this);
    m_page->setObjectName(QStringLiteral("WebView"));
    // The page is drawn by a child the view makes when it needs one; that child takes the keys.
    m_page->installEventFilter(this);
    // Children that exist already send no ChildAdded event any more, so they get the filter here;
    // eventFilter() gives it to later ones.
    for (QObject* child : m_page->children())
        child->installEventFilter(this);
    layout->addWidget(m_page);
#else
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LbNavegador"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this off, a click emits linkActivated instead of opening the link, whose "#" is no real
    // address.
    m_note->setOpenExternalLinks(false);
    connect(m_note, &QLabel::linkActivated, this, [this] { m_urls.open(m_address); });
    layout->addWidget(m_note);
#endif
    setMinimumSize(320, 240);
}

bool BrowserView::embedded() {
#ifdef BALCORA_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

void BrowserView::load(const QUrl& address) {
    m_address = address;
#ifdef BALCORA_HAVE_WEBENGINE
    m_page->load(address);
#else
    m_urls.open(address);
    m_note->setText(QStringLiteral("A página foi aberta no navegador padrão.<br><a href=\"#\">"
                                   "Abrir de novo</a>"));
#endif
}

#ifdef BALCORA_HAVE_WEBENGINE
bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The child may still be under construction at this point, so it is used as a plain
        // QObject.
        if (watched == m_page)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc with a modifier held stays with the page.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            break;
        // Null when the view sits in a window that is no dialog; the page then keeps the key.
        auto* dialog = qobject_cast<QDialog*>(window());
        if (!dialog)
            break;
        if (event->type() == QEvent::KeyPress)
            dialog->reject();
        // Claimed at the override already, so that the page never sees it.
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
#endif
