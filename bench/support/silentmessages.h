#pragma once

#include "common/messages.h"

// Benchmarks measure work that asks nothing and opens no dialog; any prompt is refused.
class SilentMessages final : public Messages {
public:
    Button ask(const Prompt&) override { return Button::Cancel; }
    std::optional<QString> input(const QString&, const QString&, const QString&, Echo) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QString&) override { return false; }
};
