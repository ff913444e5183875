#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include "backup/core/archiveinput.h"
#include "backup/core/restorestaging.h"
#include "backup/core/tbackupfile.h"

class BlockWorkers;
class QFile;

// Reads one archive back: every entry's chunks across volumes, inflating the blocks of restored
// files, and puts the restored files in place only when the whole archive was read and held
// every file that its header and its file list name.
class ArchiveReader {
public:
    ArchiveReader(TBackupFile& owner, const QString& destination);

    bool run(const QString& archiveName);

private:
    struct Entry {
        bool open = false;
        bool restoring = false;
        // The archive's own list of the files it holds, read to check what was restored.
        bool listing = false;
        QByteArray name;
        QString target;
        quint32 time = 0;
        qint64 bytes = 0;
    };

    // False when the run ends; m_error or m_fault then says why (neither: stopped).
    bool readEntries();
    bool startEntry(const QByteArray& name);
    bool endEntry();
    bool decodeChunk(bool afterVolumeChange);
    bool copyBlocks(QFile& file);
    bool skipBlocks(QList<QByteArray>* kept = nullptr);
    bool readFileList(const QList<QByteArray>& blocks);
    // The archive held every file its header and its file list name, with their sizes.
    bool complete();
    bool diskFull(const QString& folder);
    bool changeVolume(int volume);
    bool fail(TBackupFile::Error error);
    bool fault(TBackupFile::Error error);
    // A fault of a restored file is its own error; elsewhere it ends the restore as a fault.
    bool broken(TBackupFile::Error faultError);

    TBackupFile& m_owner;
    QString m_destination;
    QString m_archiveName;
    bool m_fromStream = false;
    ArchiveInput m_input;
    RestoreStaging m_staging;
    BlockWorkers* m_workers = nullptr;
    Entry m_entry;
    QFile* m_file = nullptr;
    int m_volume = 1;
    qint32 m_count = 0;
    int m_entries = 0;
    bool m_haveList = false;
    QHash<QByteArray, qint64> m_listed;
    qsizetype m_listLines = 0;
    QList<QByteArray> m_listBlocks;
    QList<QPair<QByteArray, qint64>> m_restored;
    qint64 m_total = 0;
    qint64 m_written = 0;
    TBackupFile::Error m_error = TBackupFile::Error::None;
};
