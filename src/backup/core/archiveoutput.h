#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFileDevice;
class QIODevice;
class QTemporaryFile;

// The volume being written, buffered: the archive's records are small and many. A volume file
// is written under a temporary name beside the name it will have, and the system is asked to
// write it out as it grows; the writer syncs every volume and renames it into place once the
// whole archive is there.
class ArchiveOutput {
public:
    ArchiveOutput();
    ~ArchiveOutput();

    // Creates the temporary file of the volume called fileName; false when it cannot be created.
    bool create(const QString& fileName);
    // The temporary file of the volume created last.
    const QString& temporaryName() const { return m_temporaryName; }
    // Writes to a device the caller opened instead.
    void attach(QIODevice* device);

    // Bytes in this volume so far.
    qint64 position() const { return m_written + m_buffer.size(); }
    void writeInt32(qint32 value);
    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // Writes the volume out; false when anything written to it failed.
    bool close();
    // Something written to this volume failed.
    bool failed() const { return m_failed; }
    // A volume written through this output ran out of space.
    bool diskFull() const { return m_diskFull; }

private:
    bool flush();
    void writeOut(const char* data, qint64 size);
    void failed(const QFileDevice* file);

    std::unique_ptr<QTemporaryFile> m_file;
    QString m_temporaryName;
    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qint64 m_written = 0;
    qint64 m_writebackAt = 0;
    bool m_failed = false;
    bool m_diskFull = false;
};
