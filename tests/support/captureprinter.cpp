/*
 * Collects the writes between opening and closing a document into one job and keeps it at close,
 * unless the printer is broken by then.
 */
#include "support/captureprinter.h"

QByteArray CapturePrinter::Job::bytes() const {
    QByteArray all;
    for (const QByteArray& write : writes)
        all += write;
    return all;
}

void CapturePrinter::openDocument(const QString& title) {
    if (m_open)
        return;
    m_open = true;
    // The printer is fixed here, so a later selectPrinter() affects only the next job.
    m_current = Job{title, m_selected, {}};
}

void CapturePrinter::send(const QByteArray& bytes) {
    if (m_open && !m_broken)
        m_current.writes << bytes;
}

void CapturePrinter::closeDocument() {
    if (!m_open)
        return;
    m_open = false;
    if (!m_broken)
        m_jobs << m_current;
}
