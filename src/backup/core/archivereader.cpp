#include "backup/core/archivereader.h"

#include <QFile>
#include <QFileInfo>

#include "backup/core/archivenames.h"
#include "backup/core/blockworkers.h"
#include "backup/core/dosdatetime.h"

#include <cmath>
#include <deque>
#include <memory>

namespace {

const QByteArray chunkMark("EC2\0", 4);
// No writer makes a stream longer than its block; a little slack for other compressors.
constexpr qint32 longestStream = 2 * BlockCodec::BlockSize;
constexpr qint32 longestTitle = 65535;
constexpr qint32 longestName = 32767;

int percent(qint64 done, qint64 total) {
    if (total <= 0)
        return 100;
    return int(std::clamp<qint64>(std::llround(double(done) * 100.0 / double(total)), 0, 100));
}

} // namespace

ArchiveReader::ArchiveReader(TBackupFile& owner)
    : m_owner(owner)
    , m_staging(owner.companionSuffixes()) {}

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

bool ArchiveReader::broken(TBackupFile::Error faultError) {
    return m_entry.restoring ? fail(TBackupFile::Error::CannotReadFile) : fault(faultError);
}

bool ArchiveReader::run(const QString& archiveName, const QString& destination) {
    m_archiveName = archiveName;
    m_fromStream = archiveName == QLatin1String(TBackupFile::StreamName);
    m_owner.setFault({});
    m_owner.setRestoredCount(0);
    if (m_fromStream) {
        m_input.attach(m_owner.stream());
    } else {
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
        m_workers = &workers;
        completed = readEntries(destination);
        m_workers = nullptr;
    }
    m_input.close();
    if (completed) {
        const int count = m_staging.count();
        if (m_staging.commit())
            m_owner.setRestoredCount(count);
        else
            completed = fail(TBackupFile::Error::OverwritingFailed);
    }
    if (!completed)
        m_staging.discard();
    m_owner.reportProgress(archiveName, 100);
    m_owner.finish(m_error);
    return completed;
}

bool ArchiveReader::readEntries(const QString& destination) {
    qint32 length = 0;
    QByteArray title;
    qint32 total = 0;
    qint32 count = 0;
    if (!m_input.readInt32(length) || length < 0 || length > longestTitle ||
        !m_input.read(length, title) || !m_input.readInt32(total) || !m_input.readInt32(count))
        return fault(TBackupFile::Error::CannotReadArchive);
    m_total = quint32(total);

    for (;;) {
        if (!m_input.readInt32(length) || length < 0 || length > longestName)
            return fault(TBackupFile::Error::CannotReadArchive);
        if (length == 0)
            return endEntry();
        QByteArray name;
        if (!m_input.read(length, name))
            return fault(TBackupFile::Error::CannotReadArchive);
        int volume = 0;
        if (ArchiveNames::isVolumeChange(name, volume)) {
            // Only the next volume may follow, and only inside an entry: anything else would
            // send the reader round in circles.
            if (!m_entry.open || volume != m_volume + 1)
                return fault(TBackupFile::Error::InvalidArchiveType);
            if (!changeVolume(volume) || !decodeChunk(true))
                return false;
            continue;
        }
        if (!endEntry() || !startEntry(name, destination) || !decodeChunk(false))
            return false;
    }
}

bool ArchiveReader::startEntry(const QByteArray& name, const QString& destination) {
    qint32 time = 0;
    if (!m_input.readInt32(time))
        return fault(TBackupFile::Error::CannotReadArchive);
    m_entry = Entry{};
    m_entry.open = true;
    m_entry.time = quint32(time);

    const QString stored = ArchiveNames::decode(name);
    QString target;
    bool restore = false;
    if (stored != QLatin1String(ArchiveNames::FileList)) {
        target = ArchiveNames::restoreTarget(stored, destination, m_owner.restoreFullPath());
        if (!target.isEmpty()) {
            target = ArchiveNames::existingCase(target);
            const QFileInfo existing(target);
            const bool exists = existing.exists();
            const bool older = exists && DosDateTime::pack(existing.lastModified()) < m_entry.time;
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
        }
        if (m_owner.OnRestoreFile)
            m_owner.OnRestoreFile(target, m_entry.time, restore);
    }
    if (!restore || target.isEmpty())
        return true;
    if (!m_staging.prepareFolder(target))
        return true;
    // A folder is never replaced by a file.
    if (QFileInfo(target).isDir())
        return fail(TBackupFile::Error::CannotReadFile);
    m_file = m_staging.begin(target);
    if (!m_file)
        return fail(TBackupFile::Error::CannotReadFile);
    m_entry.restoring = true;
    m_entry.target = target;
    return true;
}

bool ArchiveReader::endEntry() {
    const Entry ended = m_entry;
    m_entry = Entry{};
    if (!ended.restoring)
        return true;
    m_file = nullptr;
    if (!m_staging.end(DosDateTime::unpack(ended.time)))
        return fail(TBackupFile::Error::CannotReadFile);
    return true;
}

bool ArchiveReader::changeVolume(int volume) {
    m_input.close();
    if (m_fromStream)
        return fault(TBackupFile::Error::CannotReadArchive);
    const QString name = ArchiveNames::volumeName(m_archiveName, volume);
    do {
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
    if (mark != chunkMark) {
        if (m_entry.restoring && !afterVolumeChange)
            return fail(TBackupFile::Error::CannotReadFile);
        return fault(TBackupFile::Error::InvalidArchiveType);
    }
    return m_entry.restoring ? copyBlocks(*m_file) : skipBlocks();
}

bool ArchiveReader::skipBlocks() {
    for (;;) {
        qint32 length = 0;
        if (!m_input.readInt32(length))
            return fault(TBackupFile::Error::CannotReadArchive);
        if (length == 0)
            return true;
        if (length > longestStream || length < -BlockCodec::BlockSize ||
            !m_input.skip(std::abs(qint64(length))))
            return fault(TBackupFile::Error::CannotReadArchive);
    }
}

bool ArchiveReader::copyBlocks(QFile& file) {
    std::deque<std::unique_ptr<BlockWorkers::Job>> pending;
    const auto writeOldest = [&]() {
        BlockWorkers::Job& job = *pending.front();
        m_workers->wait(job);
        bool ok = true;
        const QByteArray& data = job.outputs.first();
        if (job.outcomes.first() != BlockCodec::Outcome::Compressed)
            ok = fail(TBackupFile::Error::CompressionError);
        else if (file.write(data) != data.size())
            ok = fail(TBackupFile::Error::CannotReadFile);
        m_written += data.size();
        pending.pop_front();
        if (ok && !m_owner.reportProgress(m_entry.target, percent(m_written, m_total)))
            ok = false;
        return ok;
    };
    const auto drain = [&]() {
        while (!pending.empty()) {
            if (!writeOldest()) {
                for (const auto& job : pending)
                    m_workers->wait(*job);
                return false;
            }
        }
        return true;
    };

    for (;;) {
        qint32 length = 0;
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
        if (int(pending.size()) >= m_workers->window() && !writeOldest()) {
            for (const auto& rest : pending)
                m_workers->wait(*rest);
            return false;
        }
    }
}
