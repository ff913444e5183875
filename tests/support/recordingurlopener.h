#pragma once

#include <QList>
#include <QUrl>

#include "platform/urlopener.h"

// Records the addresses a test would have opened.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        m_opened << url;
        return true;
    }
    const QList<QUrl>& opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
};
