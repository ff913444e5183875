/*
 * Turns a list of file masks into one archive, which goes to a stream or to one or more volume
 * files. The masks become a list of files without repeats, and the sizes and times measured from
 * it fill the header. Blocks are then read ahead and compressed by workers while the main loop
 * writes the results in file order, so a queue of pieces links the reading side to the writing
 * side. Volumes are written under temporary names and renamed only after everything succeeded; an
 * error or a stop deletes those not yet renamed. A stop is kept apart from errors: methods then
 * return no error, and callers must look at the stop flag too.
 */
#include "backup/core/archivewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include "backup/core/archiveattribute.h"
#include "backup/core/archivenames.h"
#include "backup/core/blockworkers.h"
#include "backup/core/dosdatetime.h"
#include "platform/durablefile.h"
#include "platform/swapjournal.h"

#include <cmath>

namespace {

// The length is given because the mark ends in a zero byte, which a plain C string would lose. It
// stands before the first block of each entry and again at the start of each later volume.
const QByteArray chunkMark("EC2\0", 4);

Qt::CaseSensitivity nameCase() {
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

struct FileMask {
    QString folder;
    QString pattern;
    bool recursive = false;
};

FileMask parse(const QString& text) {
    FileMask mask;
    QString path = text.trimmed();
    // " /s" stands apart from the path: POSIX paths hold "/s" of their own ("/srv").
    if (path.endsWith(QLatin1String(" /s"), Qt::CaseInsensitive)) {
        mask.recursive = true;
        path = path.left(path.size() - 3).trimmed();
    }
    // Both searches give -1 when the path has no separator. The folder keeps its trailing slash,
    // so "/x" yields "/" rather than an empty folder.
    const int cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    mask.folder = cut < 0 ? QStringLiteral(".") : path.left(cut + 1);
    mask.pattern = path.mid(cut + 1);
    // "*.*" means every file, with or without an extension.
    if (mask.pattern.isEmpty() || mask.pattern == QLatin1String("*.*"))
        mask.pattern = QStringLiteral("*");
    return mask;
}

// Appends the folder's own matches first, in name order, and then goes down into each subfolder.
// The paths are absolute, so they don't depend on how the mask was written.
void list(const QString& folder, const QString& pattern, bool recursive, QStringList& out) {
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System |
                  (nameCase() == Qt::CaseSensitive ? QDir::CaseSensitive : QDir::Filters()));
    dir.setSorting(QDir::Name |
                   (nameCase() == Qt::CaseInsensitive ? QDir::IgnoreCase : QDir::SortFlags()));
    const QFileInfoList files = dir.entryInfoList();
    for (const QFileInfo& info : files)
        if (info.isFile())
            out << info.absoluteFilePath();
    if (!recursive)
        return;
    // A fresh QDir is used because name filters also apply to folders: with "*.db" set, a
    // subfolder called "data" would not be listed and its files would be missed.
    const QStringList folders =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& sub : folders)
        list(QDir(folder).filePath(sub), pattern, true, out);
}

// The clamp matters because a file can grow after its size was measured, which takes the done
// count past the total. A total of zero counts as finished; 1 of 3 gives 33.
int percent(qint64 done, qint64 total) {
    if (total <= 0)
        return 100;
    return int(std::clamp<qint64>(std::llround(double(done) * 100.0 / double(total)), 0, 100));
}

} // namespace

// A run of consecutive blocks from one file, handed to the workers as one job. The queue owns
// pieces through raw pointers, and the job's results come back inside the piece, so a submitted
// piece must be waited for before it is deleted.
struct ArchiveWriter::Piece {
    int file = 0;
    bool last = false;
    bool failed = false;
    // Stays false for a piece without blocks, such as that of an empty file; nothing waits for
    // such a piece.
    bool submitted = false;
    BlockWorkers::Job job;
};

ArchiveWriter::ArchiveWriter(TBackupFile& owner)
    : m_owner(owner) {}

ArchiveWriter::~ArchiveWriter() {
    for (Piece* piece : std::as_const(m_ahead)) {
        if (m_workers && piece->submitted)
            m_workers->wait(piece->job);
        delete piece;
    }
}

// Each file is known by its stored name: when two masks match the same file, the first match fixes
// its place in the list.
QList<ArchiveWriter::Listed> ArchiveWriter::collect(const QStringList& masks,
                                                    const QString& archiveName, bool onlyChanged,
                                                    const QStringList& excludedNames) {
    // Files being written, or left behind by a program that was killed, are never data.
    const auto excluded = [&](const QString& name) {
        return DurableFile::isTemporaryName(name) || SwapJournal::isOwnFile(name) ||
               excludedNames.contains(name, nameCase());
    };
    QList<Listed> out;
    QSet<QString> seen;
    const QString archive =
        archiveName == QLatin1String(TBackupFile::StreamName)
            ? QString()
            : ArchiveNames::storedName(QFileInfo(archiveName).absoluteFilePath());
    for (const QString& text : masks) {
        const FileMask mask = parse(text);
        QStringList paths;
        list(mask.folder, mask.pattern, mask.recursive, paths);
        for (const QString& path : std::as_const(paths)) {
            const QString stored = ArchiveNames::storedName(path);
            if (stored == archive || seen.contains(stored) || excluded(QFileInfo(path).fileName()))
                continue;
            // An incremental backup takes only files whose archive attribute is set. writeFile
            // clears that attribute when the owner asks for it, which is what makes a later
            // incremental run pass the file over.
            if (onlyChanged && !ArchiveAttribute::isSet(path))
                continue;
            seen.insert(stored);
            // Size and time stay zero here; run() measures them just before writing.
            out.append({path, stored, 0, 0});
        }
    }
    return out;
}

// Use a new writer for each run, since the volume number, the progress count and the reading
// position are not reset. A run that was stopped returns false although the owner is told of no
// error.
bool ArchiveWriter::run(const QStringList& masks, const QString& archiveName) {
    m_archiveName = archiveName;
    m_toStream = archiveName == QLatin1String(TBackupFile::StreamName);
    if (!m_owner.reportProgress(archiveName, 0)) {
        m_owner.finish(TBackupFile::Error::None);
        return false;
    }

    QList<Listed> files;
    qint64 total = 0;
    QByteArray fileIds;
    if (!m_toStream)
        removeLeftovers(archiveName);
    const QList<Listed> listed =
        collect(masks, archiveName, m_owner.backupMode() == TBackupFile::BackupMode::bmIncremental,
                m_owner.excludedNames());
    for (Listed file : listed) {
        const QFileInfo info(file.path);
        // A file can vanish between the listing and this point; it is dropped before it counts
        // towards the total or the file list.
        if (!info.isFile())
            continue;
        file.size = info.size();
        file.time = DosDateTime::pack(info.lastModified());
        total += file.size;
        // One line per file: a time of 5 and a size of 10 give the name, a tab, "5=10" and a line
        // break.
        fileIds += ArchiveNames::encode(file.stored) + '\t' + QByteArray::number(file.time) + '=' +
                   QByteArray::number(file.size) + "\r\n";
        files.append(file);
    }
    // Counted before the file-ID list is prepended, so the header's count leaves that list out,
    // while the total below includes its bytes.
    const int fileCount = int(files.size());

    // The temporary file is deleted when this object goes out of scope, so it has to live until
    // writeAll has read it.
    QTemporaryFile fileIdList(QDir::temp().filePath(QStringLiteral("FIDXXXXXX")));
    if (m_owner.saveFileID()) {
        if (!fileIdList.open() || fileIdList.write(fileIds) != fileIds.size() ||
            !fileIdList.flush()) {
            m_owner.reportProgress(archiveName, 100);
            m_owner.finish(TBackupFile::Error::CannotCreateFileIdList);
            return false;
        }
        fileIdList.close();
        // The list must be entry 0: writeFile relies on that position to tell it from the user's
        // files.
        files.prepend({fileIdList.fileName(), QString::fromLatin1(ArchiveNames::FileList),
                       fileIds.size(),
                       DosDateTime::pack(QFileInfo(fileIdList.fileName()).lastModified())});
        total += fileIds.size();
    }

    TBackupFile::Error error = TBackupFile::Error::None;
    if (m_toStream)
        m_output.attach(m_owner.stream());
    else
        error = openVolume(archiveName);
    if (error == TBackupFile::Error::None) {
        // Header order: title length, title, total bytes, file count. A total of 4294967301 bytes,
        // which is 2^32 + 5, is stored as 5.
        const QByteArray title = ArchiveNames::encode(m_owner.backupTitle());
        m_output.writeInt32(qint32(title.size()));
        m_output.write(title);
        // The field is 32 bits wide; larger totals wrap as they always have.
        m_output.writeInt32(qint32(quint32(quint64(total))));
        m_output.writeInt32(qint32(fileCount));
        error = writeAll(files, total);
    }
    // close() stands on the left so that it runs even after an error. A failure that shows up only
    // here still counts, but it doesn't replace an earlier error.
    if (!m_output.close() && error == TBackupFile::Error::None)
        error = TBackupFile::Error::CannotWriteToArchive;
    if (error == TBackupFile::Error::CannotWriteToArchive && m_output.diskFull())
        m_owner.setDiskFull(QFileInfo(archiveName).absolutePath());
    if (!m_toStream) {
        if (error == TBackupFile::Error::None && !m_stopped)
            error = putInPlace();
        else
            discardVolumes();
    }
    m_owner.reportProgress(archiveName, 100);
    m_owner.finish(error);
    return error == TBackupFile::Error::None && !m_stopped;
}

// The workers live only as long as this call, so every piece still queued has to be waited for and
// freed before it returns, also after an error or a stop.
TBackupFile::Error ArchiveWriter::writeAll(const QList<Listed>& files, qint64 total) {
    BlockWorkers workers(m_owner.threads(), m_owner.zlibLevel());
    m_workers = &workers;
    m_files = &files;
    m_total = total;
    TBackupFile::Error error = TBackupFile::Error::None;
    for (int i = 0; i < files.size() && error == TBackupFile::Error::None && !m_stopped; ++i)
        error = writeFile(files.at(i), i);
    // A zero where the next entry's name length would stand ends the archive.
    if (error == TBackupFile::Error::None && !m_stopped)
        m_output.writeInt32(0);
    for (Piece* piece : std::as_const(m_ahead)) {
        if (piece->submitted)
            workers.wait(piece->job);
        delete piece;
    }
    m_ahead.clear();
    m_workers = nullptr;
    return error;
}

// Fills the queue up to the workers' window and runs on past the end of one file into the next, so
// that many small files still keep several workers busy. Between calls, m_reading and
// m_readingIndex remember where reading stopped.
void ArchiveWriter::readAhead() {
    while (m_ahead.size() < m_workers->window() && m_readingIndex < m_files->size()) {
        auto piece = std::make_unique<Piece>();
        piece->file = m_readingIndex;
        if (!m_reading.isOpen()) {
            m_reading.setFileName(m_files->at(m_readingIndex).path);
            if (!m_reading.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                piece->failed = true;
                // Moving the index past the last file stops all further reading. The failed piece
                // waits its turn in the queue, so files before it are still written first.
                m_readingIndex = int(m_files->size());
                m_ahead.append(piece.release());
                return;
            }
        }
        while (!piece->last && piece->job.inputs.size() < BlockWorkers::BlocksPerJob) {
            QByteArray data(BlockCodec::BlockSize, Qt::Uninitialized);
            qint64 got = 0;
            // A read may return less than was asked for. The block is filled completely first,
            // because a short block is taken below as the end of the file.
            while (got < data.size()) {
                const qint64 n = m_reading.read(data.data() + got, data.size() - got);
                if (n <= 0) {
                    piece->failed = n < 0;
                    break;
                }
                got += n;
            }
            data.resize(got);
            // The partly filled block of a failed read is dropped; whole blocks read before it
            // stay in the piece.
            if (!data.isEmpty() && !piece->failed)
                piece->job.inputs.append(data);
            // atEnd() catches a file that ends exactly on a block boundary, which otherwise needs
            // one more, empty read. With one byte beyond two blocks, the third block comes out
            // short and ends the file.
            piece->last = piece->failed || got < BlockCodec::BlockSize || m_reading.atEnd();
        }
        if (piece->last) {
            m_reading.close();
            ++m_readingIndex;
        }
        if (piece->failed)
            m_readingIndex = int(m_files->size());
        if (!piece->job.inputs.isEmpty()) {
            piece->job.kind = BlockWorkers::Job::Kind::Deflate;
            m_workers->submit(piece->job);
            piece->submitted = true;
        }
        m_ahead.append(piece.release());
    }
}

// A maximum of 0 means no limit. The test runs before a block is written, so the block that
// crosses the mark still goes whole into the current volume, and the reserve has to leave room for
// it and the closing record.
bool ArchiveWriter::volumeFull() const {
    return !m_toStream && m_owner.maxSize() != 0 &&
           m_output.position() >= qint64(m_owner.maxSize()) - TBackupFile::VolumeReserve;
}

// The record naming the next volume stands where an entry's name would. The old volume is closed
// before the owner is asked, so it is complete by the time a disk may be changed. A later volume
// has no header: it opens with the chunk mark and carries on with the interrupted file's blocks.
TBackupFile::Error ArchiveWriter::nextVolume() {
    ++m_volume;
    const QByteArray record = ArchiveNames::volumeChangeRecord(m_volume);
    m_output.writeInt32(qint32(record.size()));
    m_output.write(record);
    if (!m_output.close())
        return TBackupFile::Error::CannotWriteToArchive;
    if (!m_owner.askForDisk(m_volume)) {
        m_stopped = true;
        return TBackupFile::Error::None;
    }
    const TBackupFile::Error error = openVolume(ArchiveNames::volumeName(m_archiveName, m_volume));
    if (error == TBackupFile::Error::None)
        m_output.write(chunkMark);
    return error;
}

TBackupFile::Error ArchiveWriter::openVolume(const QString& name) {
    if (!m_output.create(name))
        return TBackupFile::Error::CannotWriteToArchive;
    m_volumes.append({m_output.temporaryName(), name});
    return TBackupFile::Error::None;
}

TBackupFile::Error ArchiveWriter::putInPlace() {
    // Synced only now, so that the disk wrote each volume while the next one was compressed.
    for (const Volume& volume : std::as_const(m_volumes)) {
        const DurableFile::Outcome synced = DurableFile::sync(volume.temporary);
        if (synced != DurableFile::Outcome::Done) {
            if (synced == DurableFile::Outcome::DiskFull)
                m_owner.setDiskFull(QFileInfo(volume.name).absolutePath());
            discardVolumes();
            return TBackupFile::Error::CannotWriteToArchive;
        }
    }
    // The first volume last: a reader starts there, and it names the rest.
    for (qsizetype i = m_volumes.size() - 1; i >= 0; --i) {
        // On failure only the volumes not yet renamed are kept for removal. With three volumes and
        // a failure at index 1, the third is already in place, and the temporaries of the first
        // two are deleted.
        if (!DurableFile::replace(m_volumes.at(i).temporary, m_volumes.at(i).name)) {
            m_volumes.resize(i + 1);
            discardVolumes();
            return TBackupFile::Error::CannotWriteToArchive;
        }
    }
    // If the new archive has two volumes and the old one had four, this removes 3 and 4 and ends
    // at 5, the first name without a file.
    for (int volume = int(m_volumes.size()) + 1;; ++volume) {
        const QString extra = ArchiveNames::volumeName(m_archiveName, volume);
        if (!QFileInfo(extra).isFile() || !QFile::remove(extra))
            break;
    }
    m_volumes.clear();
    // Comes after the renames and removals, because it is the folder's own entries that have to
    // reach the disk.
    DurableFile::syncFolder(QFileInfo(m_archiveName).absolutePath());
    return TBackupFile::Error::None;
}

// The output is closed first, since Windows normally refuses to delete a file that is still open.
void ArchiveWriter::discardVolumes() {
    m_output.close();
    for (const Volume& volume : std::as_const(m_volumes))
        QFile::remove(volume.temporary);
    m_volumes.clear();
}

// Only temporaries whose target is a volume of this same archive are deleted; those of other
// archives in the folder stay.
void ArchiveWriter::removeLeftovers(const QString& archiveName) {
    const QFileInfo archive(archiveName);
    const QStringList hidden =
        archive.dir().entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : hidden)
        if (DurableFile::isTemporaryName(name) &&
            ArchiveNames::isVolumeOf(DurableFile::targetOfTemporary(name), archive.fileName()))
            QFile::remove(archive.dir().filePath(name));
}

// An entry is name length, name, time, chunk mark, then blocks with a size before each, and a zero
// size at the end. After a stop it returns no error, and the entry is left unfinished.
TBackupFile::Error ArchiveWriter::writeFile(const Listed& file, int index) {
    const QByteArray name = ArchiveNames::encode(file.stored);
    m_output.writeInt32(qint32(name.size()));
    m_output.write(name);
    m_output.writeInt32(qint32(file.time));
    m_output.write(chunkMark);
    for (bool last = false; !last;) {
        readAhead();
        if (m_ahead.isEmpty() || m_ahead.first()->file != index)
            break;
        Piece* piece = m_ahead.first();
        BlockWorkers::Job& job = piece->job;
        // Waiting on the front piece keeps the blocks in file order, whichever job the workers
        // finish first.
        if (piece->submitted)
            m_workers->wait(job);
        for (qsizetype i = 0; i < job.inputs.size(); ++i) {
            if (volumeFull()) {
                // The zero ends the blocks in the old volume, so that the next size read there
                // belongs to the volume change record.
                m_output.writeInt32(0);
                const TBackupFile::Error error = nextVolume();
                if (error != TBackupFile::Error::None || m_stopped)
                    return error;
            }
            const QByteArray& input = job.inputs.at(i);
            switch (job.outcomes.at(i)) {
            case BlockCodec::Outcome::Compressed:
                m_output.writeInt32(qint32(job.outputs.at(i).size()));
                m_output.write(job.outputs.at(i));
                break;
            case BlockCodec::Outcome::DoesNotFit:
                // The sign tells stored from compressed blocks: 100 bytes kept as they are get the
                // size -100. Blocks are never empty, so zero stays free as the end mark.
                m_output.writeInt32(-qint32(input.size()));
                m_output.write(input);
                break;
            case BlockCodec::Outcome::Failed:
                return TBackupFile::Error::CompressionError;
            }
            // A full disk ends the run at once rather than after the whole database.
            if (m_output.failed())
                return TBackupFile::Error::CannotWriteToArchive;
            // Progress counts bytes before compression, the same measure as the total.
            m_done += input.size();
            if (!m_owner.reportProgress(file.stored, percent(m_done, m_total))) {
                m_stopped = true;
                return TBackupFile::Error::None;
            }
        }
        // Checked after the loop, so blocks read before the failure are already written. The piece
        // stays in the queue, and writeAll frees it.
        if (piece->failed)
            return TBackupFile::Error::CannotReadFile;
        last = piece->last;
        delete m_ahead.takeFirst();
    }
    m_output.writeInt32(0);
    // With a file-ID list, entry 0 is the program's own temporary file, so clearing starts at
    // entry 1.
    if (m_owner.setArchiveFlag() && index >= (m_owner.saveFileID() ? 1 : 0))
        ArchiveAttribute::clear(file.path);
    return TBackupFile::Error::None;
}
