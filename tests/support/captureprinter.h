#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/rawprinter.h"

// The receipt printer of tests: keeps every job with its title, target and bytes. With
// setBroken(true) it behaves as a printer that cannot be opened: jobs are dropped.
class CapturePrinter final : public RawPrinter {
public:
    struct Job {
        QString title;
        QString printer;
        QList<QByteArray> writes;
        QByteArray bytes() const;
    };

    void selectPrinter(const QString& name) override { m_selected = name; }
    QString selectedPrinter() const override { return m_selected; }
    void openDocument(const QString& title) override;
    void send(const QByteArray& bytes) override;
    void closeDocument() override;

    void setBroken(bool broken) { m_broken = broken; }
    const QList<Job>& jobs() const { return m_jobs; }
    bool isOpen() const { return m_open; }

private:
    QString m_selected;
    QList<Job> m_jobs;
    Job m_current;
    bool m_open = false;
    bool m_broken = false;
};
