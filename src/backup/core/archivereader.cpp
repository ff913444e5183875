/*
 * Restores an archive by unpacking its files into a staging area and putting them in place
 * together at the end. run() opens the source and calls readEntries(), which takes each name
 * through startEntry(), decodeChunk() and endEntry(); m_entry holds the state of the current file,
 * so its blocks can go on in the next volume. The staging is committed only after complete() has
 * compared the entries with the header and the file list, and is discarded on a failure. Errors go
 * two ways: fail() keeps a code for finish(), fault() sets a text at the owner.
 */
#include "backup/core/archivereader.h"

#include <QFile>
#include <QFileInfo>

#include "backup/core/archivenames.h"
#include "backup/core/blockworkers.h"
#include "backup/core/dosdatetime.h"
#include "platform/durablefile.h"
#include "platform/swapjournal.h"

#include <cmath>
#include <deque>
#include <memory>

namespace {

// The length is given because the mark ends in a zero byte, which a plain C string would lose.
const QByteArray chunkMark("EC2\0", 4);
// No writer makes a stream longer than its block; a little slack for other compressors.
constexpr qint32 longestStream = 2 * BlockCodec::BlockSize;
constexpr qint32 longestTitle = 65535;
constexpr qint32 longestName = 32767;
// The file list is read into memory: far more than the lines of any database folder.
constexpr qint64 longestFileList = 64 << 20;

// A total of 0 counts as finished. The total comes from the archive and may be too small, hence
// the clamp: 1 of 3 gives 33, 150 of 100 gives 100.
int percent(qint64 done, qint64 total) {
    if (total <= 0)
        return 100;
    return int(std::clamp<qint64>(std::llround(double(done) * 100.0 / double(total)), 0, 100));
}

} // namespace

ArchiveReader::ArchiveReader(TBackupFile& owner, const QString& destination)
    : m_owner(owner)
    , m_destination(destination)
    , m_staging(owner.companionSuffixes(), destination) {}

// Notes the folder only; callers add the error code with fail(). The false it returns is the
// caller's own result.
bool ArchiveReader::diskFull(const QString& folder) {
    m_owner.setDiskFull(folder);
    return false;
}

// The first error wins, since later ones tend to follow from it. Returning false lets callers
// report and leave in one statement.
bool ArchiveReader::fail(TBackupFile::Error error) {
    if (m_error == TBackupFile::Error::None)
        m_error = error;
    return false;
}

bool ArchiveReader::fault(TBackupFile::Error error) {
    if (m_owner.fault().isEmpty())
        m_owner.setFault(TBackupFile::errorText(error));
    return false;
}

// The same damage counts as an unreadable file while one is being restored, and as a fault of the
// archive otherwise.
bool ArchiveReader::broken(TBackupFile::Error faultError) {
    return m_entry.restoring ? fail(TBackupFile::Error::CannotReadFile) : fault(faultError);
}

bool ArchiveReader::run(const QString& archiveName) {
    m_archiveName = archiveName;
    m_fromStream = archiveName == QLatin1String(TBackupFile::StreamName);
    m_owner.setFault({});
    m_owner.setRestoredCount(0);
    if (m_fromStream) {
        m_input.attach(m_owner.stream());
    } else {
        // Leaves before any progress is reported or finish() is called, with no error code and no
        // fault text.
        if (!QFileInfo(archiveName).isFile())
            return false;
        if (!m_input.open(archiveName)) {
            fault(TBackupFile::Error::CannotReadArchive);
            return false;
        }
    }

    bool completed = m_owner.reportProgress(archiveName, 0);
    if (completed) {
        BlockWorkers workers(m_owner.threads(), m_owner.zlibLevel());
        // A borrowed pointer to a pool that lives only in this block, so it is reset before the
        // pool is destroyed.
        m_workers = &workers;
        completed = readEntries();
        m_workers = nullptr;
    }
    m_input.close();
    if (completed) {
        const int count = m_staging.count();
        switch (m_staging.commit(m_owner.OnSwapStep)) {
        case RestoreStaging::Outcome::Done:
            m_owner.setRestoredCount(count);
            break;
        case RestoreStaging::Outcome::DiskFull:
            diskFull(m_destination);
            completed = fail(TBackupFile::Error::OverwritingFailed);
            break;
        case RestoreStaging::Outcome::Failed:
            completed = fail(TBackupFile::Error::OverwritingFailed);
            break;
        }
    }
    // Covers a failed commit as well as an entry that could not be read.
    if (!completed)
        m_staging.discard();
    m_owner.reportProgress(archiveName, 100);
    m_owner.finish(m_error);
    return completed;
}

bool ArchiveReader::readEntries() {
    qint32 length = 0;
    QByteArray title;
    qint32 total = 0;
    // The header is the title's length, the title, the total size and the number of files. Lengths
    // are checked before the read, so a damaged one cannot ask for a huge buffer.
    if (!m_input.readInt32(length) || length < 0 || length > longestTitle ||
        !m_input.read(length, title) || !m_input.readInt32(total) || !m_input.readInt32(m_count))
        return fault(TBackupFile::Error::CannotReadArchive);
    // The total is an unsigned 32-bit number read as a signed one: -1294967296 stands for
    // 3000000000 bytes.
    m_total = quint32(total);

    for (;;) {
        if (!m_input.readInt32(length) || length < 0 || length > longestName)
            return fault(TBackupFile::Error::CannotReadArchive);
        // An empty name ends the archive. The last entry is still open here and must be closed
        // before the totals are compared.
        if (length == 0)
            return endEntry() && complete();
        QByteArray name;
        if (!m_input.read(length, name))
            return fault(TBackupFile::Error::CannotReadArchive);
        int volume = 0;
        if (ArchiveNames::isVolumeChange(name, volume)) {
            // Only the next volume may follow, and only inside an entry: anything else would
            // send the reader round in circles.
            if (!m_entry.open || volume != m_volume + 1)
                return fault(TBackupFile::Error::InvalidArchiveType);
            // Neither endEntry() nor startEntry() is called here: the open entry simply goes on
            // with the first blocks of the new volume.
            if (!changeVolume(volume) || !decodeChunk(true))
                return false;
            continue;
        }
        // An entry is closed only when the next name arrives, because until then a volume change
        // could still continue it.
        if (!endEntry() || !startEntry(name) || !decodeChunk(false))
            return false;
    }
}

bool ArchiveReader::startEntry(const QByteArray& name) {
    qint32 time = 0;
    if (!m_input.readInt32(time))
        return fault(TBackupFile::Error::CannotReadArchive);
    m_entry = Entry{};
    m_entry.open = true;
    m_entry.name = name;
    m_entry.time = quint32(time);

    const QString stored = ArchiveNames::decode(name);
    if (stored == QLatin1String(ArchiveNames::FileList)) {
        // The list is never restored; it is the first entry, and the only one read.
        m_entry.listing = m_entries == 0 && !m_haveList;
        // The list is not counted in m_entries. A list that comes later leaves listing false, so
        // its blocks are skipped.
        m_haveList = true;
        return true;
    }
    // Counted before any decision to pass the file over, since complete() compares this with the
    // header's number of files.
    ++m_entries;
    QString target = ArchiveNames::restoreTarget(stored, m_destination, m_owner.restoreFullPath());
    // A name that would leave the destination is a damaged or hostile archive, not a file to
    // pass over.
    if (target.isEmpty())
        return fail(TBackupFile::Error::CannotReadArchive);
    const QString fileName = QFileInfo(target).fileName();
    // Returning true with restoring still false makes decodeChunk() skip the blocks and carry on
    // with the next entry.
    if (SwapJournal::isOwnFile(fileName) || DurableFile::isTemporaryName(fileName) ||
        m_owner.excludedNames().contains(fileName, Qt::CaseInsensitive))
        return true;

    target = ArchiveNames::existingCase(target);
    const QFileInfo existing(target);
    const bool exists = existing.exists();
    // Compared in packed form, so both times have the coarse two-second steps of the DOS format. A
    // missing file is not older, which is why rmExistingNewer needs no test of exists.
    const bool older = exists && DosDateTime::pack(existing.lastModified()) < m_entry.time;
    bool restore = false;
    switch (m_owner.restoreMode()) {
    case TBackupFile::RestoreMode::rmAll:
        restore = true;
        break;
    case TBackupFile::RestoreMode::rmNoOverwrite:
        restore = !exists;
        break;
    case TBackupFile::RestoreMode::rmNewer:
        restore = !exists || older;
        break;
    case TBackupFile::RestoreMode::rmExisting:
        restore = exists;
        break;
    case TBackupFile::RestoreMode::rmExistingNewer:
        restore = older;
        break;
    }
    if (m_owner.OnRestoreFile)
        m_owner.OnRestoreFile(target, m_entry.time, restore);
    // Target and restore are looked at only after the hook has run.
    if (!restore || target.isEmpty())
        return true;
    // A folder that cannot be prepared leaves this file out but does not stop the restore.
    if (!m_staging.prepareFolder(target))
        return true;
    // A folder is never replaced by a file.
    if (QFileInfo(target).isDir())
        return fail(TBackupFile::Error::CannotReadFile);
    m_file = m_staging.begin(target);
    if (!m_file)
        return fail(TBackupFile::Error::CannotReadFile);
    // Set last: endEntry() finishes a staged file only when this is true, so an entry that was
    // refused above never ends a file that was not begun.
    m_entry.restoring = true;
    m_entry.target = target;
    return true;
}

bool ArchiveReader::endEntry() {
    // Copied and reset first, so every return below leaves no entry open. Before the first entry
    // there is nothing to end and the result is true.
    const Entry ended = m_entry;
    m_entry = Entry{};
    if (ended.listing) {
        const QList<QByteArray> blocks = m_listBlocks;
        m_listBlocks.clear();
        return readFileList(blocks);
    }
    if (!ended.restoring)
        return true;
    m_file = nullptr;
    // Keeps the number of bytes really unpacked under the raw stored name, for the comparison in
    // complete().
    m_restored.append({ended.name, ended.bytes});
    switch (m_staging.end(DosDateTime::unpack(ended.time))) {
    case RestoreStaging::Outcome::Done:
        return true;
    case RestoreStaging::Outcome::DiskFull:
        diskFull(QFileInfo(ended.target).absolutePath());
        break;
    case RestoreStaging::Outcome::Failed:
        break;
    }
    return fail(TBackupFile::Error::CannotReadFile);
}

// The blocks carry the '+' or '-' that skipBlocks() put before them. They are joined before being
// split into lines, because a line may run across two blocks.
bool ArchiveReader::readFileList(const QList<QByteArray>& blocks) {
    QByteArray text;
    BlockCodec codec(-1);
    for (const QByteArray& block : blocks) {
        QByteArray data;
        if (block.startsWith('+')) {
            if (!codec.inflate(block.mid(1), data))
                return fail(TBackupFile::Error::CannotReadArchive);
        } else {
            data = block.mid(1);
        }
        text += data;
    }
    // One line per stored file: the stored name, a tab, the file time, "=" and the size.
    const QList<QByteArray> lines = text.split('\n');
    // The text must end in a line feed, so the last piece after the split is empty. An empty text
    // also passes, as a list of no lines.
    if (!lines.last().isEmpty())
        return fail(TBackupFile::Error::CannotReadArchive);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // Searched from the end because a name may itself contain "=" or a tab. In a line whose
        // last part is "=120" and a carriage return, the size is 120 and the name is all that
        // stands before the last tab.
        const qsizetype tab = line.lastIndexOf('\t');
        const qsizetype equals = line.lastIndexOf('=');
        bool sized = false;
        const qint64 size = tab > 0 && equals > tab && line.endsWith('\r')
                                ? line.mid(equals + 1).chopped(1).toLongLong(&sized)
                                : 0;
        if (!sized || size < 0)
            return fail(TBackupFile::Error::CannotReadArchive);
        m_listed.insert(line.left(tab), size);
    }
    m_listLines = lines.size() - 1;
    return true;
}

bool ArchiveReader::complete() {
    // An archive that ends early, or a list that names what is not there, is damaged: restoring
    // part of a database folder would pass for the whole of it.
    if (m_entries != m_count)
        return fail(TBackupFile::Error::CannotReadArchive);
    if (!m_haveList)
        return true;
    // Lines and distinct names are both compared with the header: a name listed twice gives two
    // lines but one entry in m_listed.
    if (m_listLines != m_count || m_listed.size() != m_count)
        return fail(TBackupFile::Error::CannotReadArchive);
    for (const auto& [name, bytes] : std::as_const(m_restored))
        if (m_listed.value(name, -1) != bytes)
            return fail(TBackupFile::Error::CannotReadArchive);
    return true;
}

bool ArchiveReader::changeVolume(int volume) {
    // Closed before the next disk is asked for, so that the old one is no longer in use. A stream
    // has no further volume to turn to.
    m_input.close();
    if (m_fromStream)
        return fault(TBackupFile::Error::CannotReadArchive);
    const QString name = ArchiveNames::volumeName(m_archiveName, volume);
    do {
        // Asked again until the volume's file is there. A refusal returns false without an error
        // code or a fault text.
        if (!m_owner.askForDisk(volume))
            return false;
    } while (!QFileInfo(name).isFile());
    if (!m_input.open(name))
        return broken(TBackupFile::Error::CannotReadArchive);
    m_volume = volume;
    return true;
}

bool ArchiveReader::decodeChunk(bool afterVolumeChange) {
    QByteArray mark;
    if (!m_input.read(chunkMark.size(), mark))
        return broken(TBackupFile::Error::CannotReadArchive);
    // The mark stands before the blocks of an entry and again where they go on in a new volume. A
    // wrong mark right after a change speaks against the new volume, so it is a fault of the
    // archive even while a file is being restored.
    if (mark != chunkMark) {
        if (m_entry.restoring && !afterVolumeChange)
            return fail(TBackupFile::Error::CannotReadFile);
        return fault(TBackupFile::Error::InvalidArchiveType);
    }
    if (m_entry.restoring)
        return copyBlocks(*m_file);
    return skipBlocks(m_entry.listing ? &m_listBlocks : nullptr);
}

bool ArchiveReader::skipBlocks(QList<QByteArray>* kept) {
    qint64 keptBytes = 0;
    // The list may continue in another volume, so what was kept before still counts towards the
    // limit.
    if (kept)
        for (const QByteArray& block : std::as_const(*kept))
            keptBytes += block.size();
    for (;;) {
        qint32 length = 0;
        if (!m_input.readInt32(length))
            return fault(TBackupFile::Error::CannotReadArchive);
        if (length == 0)
            return true;
        // The sign tells the kind of block: 500 is a zlib stream of 500 bytes, -500 is 500 stored
        // bytes, 0 ends the run. Both limits are checked before anything is read.
        if (length > longestStream || length < -BlockCodec::BlockSize)
            return fault(TBackupFile::Error::CannotReadArchive);
        if (!kept) {
            if (!m_input.skip(std::abs(qint64(length))))
                return fault(TBackupFile::Error::CannotReadArchive);
            continue;
        }
        // Kept with a mark of its kind: '+' a zlib stream, '-' stored bytes.
        QByteArray bytes;
        if (!m_input.read(std::abs(qint64(length)), bytes))
            return fault(TBackupFile::Error::CannotReadArchive);
        keptBytes += bytes.size();
        if (keptBytes > longestFileList)
            return fail(TBackupFile::Error::CannotReadArchive);
        kept->append((length > 0 ? QByteArray("+") : QByteArray("-")) + bytes);
    }
}

bool ArchiveReader::copyBlocks(QFile& file) {
    // Blocks are inflated in parallel and may finish in any order; this queue keeps the archive's
    // order for writing. The jobs are held by pointer so that their address stays the same while a
    // worker uses them.
    std::deque<std::unique_ptr<BlockWorkers::Job>> pending;
    const auto writeOldest = [&]() {
        BlockWorkers::Job& job = *pending.front();
        m_workers->wait(job);
        bool ok = true;
        const QByteArray& data = job.outputs.first();
        // Compressed is the outcome of success here, for an inflated block as well as for a stored
        // one, which is given it by hand below.
        if (job.outcomes.first() != BlockCodec::Outcome::Compressed) {
            ok = fail(TBackupFile::Error::CompressionError);
        } else if (const DurableFile::Outcome written =
                       DurableFile::writeAll(file, data.constData(), data.size());
                   written != DurableFile::Outcome::Done) {
            if (written == DurableFile::Outcome::DiskFull)
                diskFull(QFileInfo(m_entry.target).absolutePath());
            ok = fail(TBackupFile::Error::CannotReadFile);
        }
        m_written += data.size();
        m_entry.bytes += data.size();
        // True when this block took the file past a multiple of WritebackEvery. If that were 100
        // and blocks had 30 bytes, 90 leaves 90 and does nothing, while 120 leaves 20 and starts
        // the writeback.
        if (ok && m_entry.bytes % DurableFile::WritebackEvery < data.size())
            DurableFile::startWriteback(file);
        // Destroys the job, and with it the data referred to above, so whatever needs either has
        // to come before this.
        pending.pop_front();
        if (ok && !m_owner.reportProgress(m_entry.target, percent(m_written, m_total)))
            ok = false;
        return ok;
    };
    const auto drain = [&]() {
        while (!pending.empty()) {
            if (!writeOldest()) {
                // The remaining jobs must be finished before the queue is destroyed, because
                // workers may still be using their buffers.
                for (const auto& job : pending)
                    m_workers->wait(*job);
                return false;
            }
        }
        return true;
    };

    for (;;) {
        qint32 length = 0;
        // Blocks already read are written before the failure is reported. If that fails, its own
        // error stands and this one is not added.
        if (!m_input.readInt32(length))
            return drain() && fail(TBackupFile::Error::CannotReadFile);
        if (length == 0)
            return drain();
        auto job = std::make_unique<BlockWorkers::Job>();
        QByteArray bytes;
        if (length > longestStream || length < -BlockCodec::BlockSize ||
            !m_input.read(std::abs(qint64(length)), bytes))
            return drain() && fail(TBackupFile::Error::CannotReadFile);
        job->inputs = {bytes};
        // A stored block needs no worker, so its job is filled in and marked as done at once. With
        // nothing queued it is written straight away; otherwise it waits behind the earlier
        // blocks.
        if (length < 0) {
            job->outputs = {bytes};
            job->outcomes = {BlockCodec::Outcome::Compressed};
            job->done = true;
            if (pending.empty()) {
                pending.push_back(std::move(job));
                if (!writeOldest())
                    return false;
                continue;
            }
        } else {
            job->kind = BlockWorkers::Job::Kind::Inflate;
            m_workers->submit(*job);
        }
        pending.push_back(std::move(job));
        // Writing the oldest block once the window is full limits how many blocks are held in
        // memory. On a failure the other jobs are waited for, as in drain().
        if (int(pending.size()) >= m_workers->window() && !writeOldest()) {
            for (const auto& rest : pending)
                m_workers->wait(*rest);
            return false;
        }
    }
}
