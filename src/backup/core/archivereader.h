#pragma once

#include <QByteArray>
#include <QString>

#include "backup/core/archiveinput.h"
#include "backup/core/restorestaging.h"
#include "backup/core/tbackupfile.h"

class BlockWorkers;
class QFile;

// Reads one archive back: every entry's chunks across volumes, inflating the blocks of restored
// files, and puts the restored files in place only when the whole archive was read.
class ArchiveReader {
public:
    explicit ArchiveReader(TBackupFile& owner);

    bool run(const QString& archiveName, const QString& destination);

private:
    struct Entry {
        bool open = false;
        bool restoring = false;
        QString target;
        quint32 time = 0;
    };

    // False when the run ends; m_error or m_fault then says why (neither: stopped).
    bool readEntries(const QString& destination);
    bool startEntry(const QByteArray& name, const QString& destination);
    bool endEntry();
    bool decodeChunk(bool afterVolumeChange);
    bool copyBlocks(QFile& file);
    bool skipBlocks();
    bool changeVolume(int volume);
    bool fail(TBackupFile::Error error);
    bool fault(TBackupFile::Error error);
    // A fault of a restored file is its own error; elsewhere it ends the restore as a fault.
    bool broken(TBackupFile::Error faultError);

    TBackupFile& m_owner;
    QString m_archiveName;
    bool m_fromStream = false;
    ArchiveInput m_input;
    RestoreStaging m_staging;
    BlockWorkers* m_workers = nullptr;
    Entry m_entry;
    QFile* m_file = nullptr;
    int m_volume = 1;
    qint64 m_total = 0;
    qint64 m_written = 0;
    TBackupFile::Error m_error = TBackupFile::Error::None;
};
