#include "backup/core/archiveoutput.h"

#include <QtEndian>

namespace {

constexpr qsizetype bufferSize = 1 << 20;

} // namespace

ArchiveOutput::ArchiveOutput() {
    m_buffer.reserve(bufferSize);
}

ArchiveOutput::~ArchiveOutput() {
    close();
}

bool ArchiveOutput::create(const QString& fileName) {
    close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    m_device = &m_file;
    m_written = 0;
    m_failed = false;
    return true;
}

void ArchiveOutput::attach(QIODevice* device) {
    close();
    m_device = device;
    m_written = 0;
    m_failed = device == nullptr || !device->isWritable();
}

void ArchiveOutput::writeInt32(qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    write(bytes, 4);
}

void ArchiveOutput::write(const char* data, qint64 size) {
    if (m_buffer.size() + size > bufferSize && !flush())
        return;
    if (size > bufferSize) {
        if (!m_device || m_device->write(data, size) != size)
            m_failed = true;
        m_written += size;
        return;
    }
    m_buffer.append(data, size);
}

bool ArchiveOutput::flush() {
    if (m_buffer.isEmpty())
        return !m_failed;
    if (!m_device || m_device->write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_written += m_buffer.size();
    m_buffer.resize(0);
    return !m_failed;
}

bool ArchiveOutput::close() {
    if (!m_device)
        return !m_failed;
    flush();
    if (m_device == &m_file) {
        if (!m_file.flush())
            m_failed = true;
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            m_failed = true;
    }
    m_device = nullptr;
    return !m_failed;
}
