#pragma once

#include "platform/urlopener.h"

// Hands addresses to the desktop: the default browser and the default mail handler.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};
