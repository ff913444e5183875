#include "web/ui/browserview.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/urlopener.h"

#ifdef BALCORA_HAVE_WEBENGINE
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
    layout->addWidget(m_page);
#else
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LbNavegador"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextBrowserInteraction);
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
