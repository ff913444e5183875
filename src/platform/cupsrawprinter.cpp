/*
 * Streams raw bytes to a CUPS queue. openDocument() settles the queue and creates the job, send()
 * writes into it and closeDocument() finishes it. m_job is nonzero only while a job takes data, so
 * after a failed open or write later sends do nothing, while m_open stays set until
 * closeDocument().
 */
#include "platform/cupsrawprinter.h"

#include <cups/cups.h>

namespace {

QByteArray defaultQueue() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // Null name and instance ask for the default destination. The result points into dests, so its
    // name is copied before the list is freed.
    cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
    const QByteArray name = dest ? QByteArray(dest->name) : QByteArray();
    cupsFreeDests(count, dests);
    return name;
}

} // namespace

CupsRawPrinter::~CupsRawPrinter() {
    closeDocument();
}

void CupsRawPrinter::openDocument(const QString& title) {
    if (m_open)
        return;
    m_open = true;
    // Fixed for the whole document: a printer selected meanwhile counts from the next one.
    m_queue = m_selected.isEmpty() ? defaultQueue() : m_selected.toUtf8();
    if (m_queue.isEmpty())
        return;
    const QByteArray jobTitle = title.toUtf8();
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, m_queue.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0)
        return;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, m_queue.constData(), job, jobTitle.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        // The job already exists on the server here and would stay there without data.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.constData(), job, 0);
        return;
    }
    m_job = job;
}

void CupsRawPrinter::send(const QByteArray& bytes) {
    if (m_job == 0 || bytes.isEmpty())
        return;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE) {
        // A broken connection ends the job; what was written stays with the server.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, m_queue.constData());
        m_job = 0;
    }
}

void CupsRawPrinter::closeDocument() {
    if (m_job != 0)
        cupsFinishDocument(CUPS_HTTP_DEFAULT, m_queue.constData());
    m_job = 0;
    m_open = false;
}
