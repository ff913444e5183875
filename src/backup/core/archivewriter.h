#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include "backup/core/archiveoutput.h"
#include "backup/core/tbackupfile.h"

class BlockWorkers;

// Writes one backup: collects the files, writes the header, the file-ID list and every file in
// blocks, and starts a new volume whenever the current one is full. The volumes take their
// names only once the whole archive is written: until then an earlier archive of the same name
// stays as it was.
class ArchiveWriter {
public:
    explicit ArchiveWriter(TBackupFile& owner);
    ~ArchiveWriter();

    bool run(const QStringList& masks, const QString& archiveName);

    struct Listed {
        QString path;
        QString stored;
        qint64 size = 0;
        quint32 time = 0;
    };
    // The files the masks name, in listing order, without repeats or the archive.
    static QList<Listed> collect(const QStringList& masks, const QString& archiveName,
                                 bool onlyChanged, const QStringList& excludedNames);

private:
    TBackupFile::Error writeAll(const QList<Listed>& files, qint64 total);
    TBackupFile::Error openVolume(const QString& name);
    // Renames the written volumes into place, the first one last, and removes the volumes an
    // earlier, larger archive of the same name had beyond them.
    TBackupFile::Error putInPlace();
    void discardVolumes();
    static void removeLeftovers(const QString& archiveName);
    TBackupFile::Error writeFile(const Listed& file, int index);
    TBackupFile::Error nextVolume();
    bool volumeFull() const;
    void readAhead();

    struct Piece;

    TBackupFile& m_owner;
    QString m_archiveName;
    ArchiveOutput m_output;
    BlockWorkers* m_workers = nullptr;
    bool m_toStream = false;
    struct Volume {
        QString temporary;
        QString name;
    };
    QList<Volume> m_volumes;
    int m_volume = 1;
    bool m_stopped = false;
    qint64 m_total = 0;
    qint64 m_done = 0;
    const QList<Listed>* m_files = nullptr;
    QList<Piece*> m_ahead;
    int m_readingIndex = 0;
    QFile m_reading;
};
