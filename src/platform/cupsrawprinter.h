#pragma once

#include "platform/rawprinter.h"

// The raw channel over CUPS: each document is one job of format "raw", so the queue's filters
// leave the bytes alone. The server is CUPS's own choice (CUPS_SERVER, client.conf, local).
class CupsRawPrinter final : public RawPrinter {
public:
    CupsRawPrinter() = default;
    ~CupsRawPrinter() override;
    CupsRawPrinter(const CupsRawPrinter&) = delete;
    CupsRawPrinter& operator=(const CupsRawPrinter&) = delete;

    void selectPrinter(const QString& name) override { m_selected = name; }
    QString selectedPrinter() const override { return m_selected; }

    void openDocument(const QString& title) override;
    void send(const QByteArray& bytes) override;
    void closeDocument() override;

    // The job of the open document; 0 when none holds a printer.
    int jobId() const { return m_job; }

private:
    QString m_selected;
    QByteArray m_queue;
    int m_job = 0;
    bool m_open = false;
};
