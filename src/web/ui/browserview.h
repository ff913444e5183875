#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class UrlOpener;
#ifdef BALCORA_HAVE_WEBENGINE
class QWebEngineView;
#endif

// The page of a web look-up window. With Qt WebEngine the page shows inside the window (network
// and page errors are the page's own to show); a build without it hands the address to the
// default browser and says so here.
class BrowserView : public QWidget {
    Q_OBJECT

public:
    explicit BrowserView(UrlOpener& urls, QWidget* parent = nullptr);

    // True when pages show inside the program.
    static bool embedded();

    // Directs the view to address; the same address again loads it again.
    void load(const QUrl& address);
    // The last address directed to.
    const QUrl& address() const { return m_address; }

#ifdef BALCORA_HAVE_WEBENGINE
    QWebEngineView* page() const {
        return m_page;
    }

protected:
    // Esc leaves the window from inside the page too: the page would keep the key to itself.
    bool eventFilter(QObject* watched, QEvent* event) override;
#endif

private:
    [[maybe_unused]] UrlOpener& m_urls; // only a build without WebEngine opens pages outside
    QUrl m_address;
#ifdef BALCORA_HAVE_WEBENGINE
    QWebEngineView* m_page;
#else
    QLabel* m_note;
#endif
};
