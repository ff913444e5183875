#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class QIODevice;

// The volume being written, buffered: the archive's records are small and many.
class ArchiveOutput {
public:
    ArchiveOutput();
    ~ArchiveOutput();

    // Creates (replaces) a volume file; false when it cannot be created.
    bool create(const QString& fileName);
    // Writes to a device the caller opened instead.
    void attach(QIODevice* device);

    // Bytes in this volume so far.
    qint64 position() const { return m_written + m_buffer.size(); }
    void writeInt32(qint32 value);
    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // False when anything written to this volume failed.
    bool close();

private:
    bool flush();

    QFile m_file;
    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qint64 m_written = 0;
    bool m_failed = false;
};
