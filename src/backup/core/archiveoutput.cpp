/*
 * Gathers small writes in a buffer and passes them on to a temporary volume file or to a caller's
 * device. create() or attach() comes first and closes the volume before it; close() empties the
 * buffer and, for a file, flushes it to the system. write() returns nothing: a failure stays in
 * m_failed until the next volume, and the caller learns of it from close() or failed().
 */
#include "backup/core/archiveoutput.h"

#include <QTemporaryFile>
#include <QtEndian>

#include "platform/durablefile.h"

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
    m_written = 0;
    m_writebackAt = 0;
    m_failed = false;
    // Made for the owner only, as the archive will be.
    m_file = std::make_unique<QTemporaryFile>(DurableFile::temporaryTemplate(fileName));
    // The file has to outlive this object, because it is renamed into place later under
    // temporaryName().
    m_file->setAutoRemove(false);
    if (!m_file->open()) {
        failed(m_file.get());
        m_file.reset();
        m_temporaryName.clear();
        return false;
    }
    m_temporaryName = m_file->fileName();
    m_device = m_file.get();
    return true;
}

void ArchiveOutput::attach(QIODevice* device) {
    close();
    m_device = device;
    m_written = 0;
    m_failed = device == nullptr || !device->isWritable();
}

void ArchiveOutput::failed(const QFileDevice* file) {
    m_failed = true;
    if (file && DurableFile::writeFailure(*file) == DurableFile::Outcome::DiskFull)
        m_diskFull = true;
}

void ArchiveOutput::writeInt32(qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    write(bytes, 4);
}

void ArchiveOutput::write(const char* data, qint64 size) {
    // The buffer is emptied before it would overflow, and before a block too large for it is
    // written directly, so the bytes keep their order.
    if (m_buffer.size() + size > bufferSize && !flush())
        return;
    if (size > bufferSize) {
        writeOut(data, size);
        return;
    }
    m_buffer.append(data, size);
}

void ArchiveOutput::writeOut(const char* data, qint64 size) {
    // Counted whatever the outcome, so position() moves on even when the write fails.
    m_written += size;
    if (!m_device) {
        m_failed = true;
    } else if (m_file && m_device == m_file.get()) {
        if (DurableFile::writeAll(*m_file, data, size) != DurableFile::Outcome::Done)
            failed(m_file.get());
        else if (m_written - m_writebackAt >= DurableFile::WritebackEvery) {
            DurableFile::startWriteback(*m_file);
            m_writebackAt = m_written;
        }
    } else if (m_device->write(data, size) != size) {
        m_failed = true;
    }
}

bool ArchiveOutput::flush() {
    if (m_buffer.isEmpty())
        return !m_failed;
    writeOut(m_buffer.constData(), m_buffer.size());
    // Unlike clear(), this keeps the reserved memory for the next round.
    m_buffer.resize(0);
    return !m_failed;
}

bool ArchiveOutput::close() {
    if (!m_device)
        return !m_failed;
    flush();
    if (m_file && m_device == m_file.get()) {
        if (!m_failed) {
            if (const DurableFile::Outcome flushed = DurableFile::flush(*m_file);
                flushed != DurableFile::Outcome::Done)
                failed(m_file.get());
            else
                DurableFile::startWriteback(*m_file);
        }
        m_file->close();
        // Closing can itself bring out a write error, so the file is asked once more.
        if (m_file->error() != QFileDevice::NoError)
            failed(m_file.get());
        m_file.reset();
    }
    m_device = nullptr;
    return !m_failed;
}
