#pragma once

#include "common/messages.h"

class QWidget;

// Messages shown with Qt's standard dialogs, each in front of the window that raised it: the
// active modal window, else the active window, else the given parent.
class QtMessages final : public Messages {
public:
    explicit QtMessages(QWidget* parent = nullptr);

    void setParent(QWidget* parent) { m_parent = parent; }

    Button ask(const Prompt& prompt) override;
    std::optional<QString> input(const QString& title, const QString& label, const QString& initial,
                                 Echo echo) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggestedPath,
                         const QString& filter) override;
    bool choosePrinter(QString& printerName) override;

private:
    QWidget* m_parent;
};
