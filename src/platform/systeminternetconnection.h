#pragma once

#include "platform/internetconnection.h"

// The system's own report through Qt's network information backend. Without a backend, or
// before it knows, the connection counts as available.
class SystemInternetConnection final : public InternetConnection {
public:
    bool available() const override;
};
