#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class QIODevice;

// The volume being read, buffered. Every read says whether the bytes were there: an archive may
// end anywhere.
class ArchiveInput {
public:
    ArchiveInput();

    bool open(const QString& fileName);
    void attach(QIODevice* device);
    void close();

    bool readInt32(qint32& value);
    bool read(qint64 size, QByteArray& out);
    bool skip(qint64 size);

private:
    bool fill(qint64 wanted);

    QFile m_file;
    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
};
