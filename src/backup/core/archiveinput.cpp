/*
 * Hands out integers and byte runs from a file or a caller's device through one buffer. Each read
 * first calls fill(), which puts the wanted bytes in one piece at m_offset, and then moves
 * m_offset on; when the source ends too early the position stays where it was.
 */
#include "backup/core/archiveinput.h"

#include <QtEndian>

namespace {

constexpr qint64 bufferSize = 1 << 20;

} // namespace

ArchiveInput::ArchiveInput() = default;

bool ArchiveInput::open(const QString& fileName) {
    close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_device = &m_file;
    return true;
}

void ArchiveInput::attach(QIODevice* device) {
    close();
    m_device = device;
}

void ArchiveInput::close() {
    // An attached device belongs to the caller and is left open.
    if (m_device == &m_file)
        m_file.close();
    m_device = nullptr;
    m_buffer.clear();
    m_offset = 0;
}

bool ArchiveInput::fill(qint64 wanted) {
    if (m_buffer.size() - m_offset >= wanted)
        return true;
    if (!m_device)
        return false;
    m_buffer.remove(0, m_offset);
    m_offset = 0;
    while (m_buffer.size() < wanted) {
        const qsizetype had = m_buffer.size();
        const qint64 chunk = std::max(bufferSize, wanted - had);
        m_buffer.resize(had + chunk);
        const qint64 got = m_device->read(m_buffer.data() + had, chunk);
        // read() gives -1 on an error; counting that as 0 cuts the buffer back to the bytes it
        // really holds.
        m_buffer.resize(had + std::max<qint64>(got, 0));
        if (got <= 0)
            return false;
    }
    return true;
}

bool ArchiveInput::readInt32(qint32& value) {
    if (!fill(4))
        return false;
    value = qFromLittleEndian<qint32>(m_buffer.constData() + m_offset);
    m_offset += 4;
    return true;
}

bool ArchiveInput::read(qint64 size, QByteArray& out) {
    if (size < 0 || !fill(size))
        return false;
    out = QByteArray(m_buffer.constData() + m_offset, size);
    m_offset += size;
    return true;
}

bool ArchiveInput::skip(qint64 size) {
    if (size < 0 || !fill(size))
        return false;
    m_offset += size;
    return true;
}
