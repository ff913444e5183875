#pragma once

#include <QFile>

#include "platform/rawprinter.h"

// The raw channel straight to a device or a file: the printer name is a path (/dev/usb/lp0,
// /dev/ttyS0 or a plain file), and every job's bytes are appended to it unchanged. A target that
// cannot be opened, or stops taking bytes, drops the rest of the job without a word.
class DeviceRawPrinter final : public RawPrinter {
public:
    // defaultDevice stands for the system default until a printer is selected.
    explicit DeviceRawPrinter(const QString& defaultDevice = {});
    ~DeviceRawPrinter() override;
    DeviceRawPrinter(const DeviceRawPrinter&) = delete;
    DeviceRawPrinter& operator=(const DeviceRawPrinter&) = delete;

    void selectPrinter(const QString& name) override { m_selected = name; }
    QString selectedPrinter() const override { return m_selected; }

    void openDocument(const QString& title) override;
    void send(const QByteArray& bytes) override;
    void closeDocument() override;

    // Whether the open document holds its target.
    bool holdsTarget() const { return m_target.isOpen(); }

private:
    QString m_default;
    QString m_selected;
    QFile m_target;
    bool m_open = false;
};
