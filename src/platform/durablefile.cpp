/*
 * Replaces files in one step and forces data to disk, on Windows and POSIX systems. write() runs
 * the whole chain: fill a temporary file, sync it, rename it over the target, sync the folder; the
 * first step that fails ends it. The class keeps no state: Qt's write errors stay in the
 * QFileDevice, where writeFailure() reads them.
 */
#include "platform/durablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QLatin1String temporaryMark(".parcial-");
// Must equal the number of X in temporaryTemplate(), since QTemporaryFile replaces them one for
// one.
constexpr int uniqueLength = 6;

bool diskFullErrno(int error) {
#ifdef EDQUOT
    // A used-up quota counts as a full disk.
    if (error == EDQUOT)
        return true;
#endif
    return error == ENOSPC;
}

} // namespace

// For "/d/a.db" this gives "/d/.a.db.parcial-XXXXXX". Staying in the target's folder keeps both
// names on one file system, which rename() requires.
QString DurableFile::temporaryTemplate(const QString& target) {
    const QFileInfo info(target);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + temporaryMark +
                               QStringLiteral("XXXXXX"));
}

// ".a.db.parcial-Ab12Cd" has 20 characters, so mark is 20 - 6 - 9 = 5, where ".parcial-" begins.
// Requiring mark > 1 leaves at least one character for the target's name and also rejects names
// too short to hold the mark, whose position would be negative.
bool DurableFile::isTemporaryName(const QString& fileName) {
    const qsizetype mark = fileName.size() - uniqueLength - temporaryMark.size();
    return fileName.startsWith(QLatin1Char('.')) && mark > 1 &&
           QStringView(fileName).mid(mark, temporaryMark.size()) == temporaryMark;
}

QString DurableFile::targetOfTemporary(const QString& fileName) {
    if (!isTemporaryName(fileName))
        return {};
    // Drops the leading dot and the tail: with the 20 characters above, 20 - 1 - 9 - 6 = 4 remain,
    // "a.db".
    return fileName.mid(1, fileName.size() - 1 - temporaryMark.size() - uniqueLength);
}

DurableFile::Outcome DurableFile::flush(QFileDevice& file) {
    if (file.flush())
        return Outcome::Done;
    // A short write of Qt's buffer gives no reason; writing the rest once more lets the system
    // say whether the disk is full.
    if (file.error() != QFileDevice::ResourceError) {
        // Cleared so that the error read below comes from the second attempt.
        file.unsetError();
        file.flush();
    }
    return writeFailure(file);
}

DurableFile::Outcome DurableFile::sync(QFileDevice& file) {
    // Qt's buffer goes first, because the system call below covers only what the system has
    // already received.
    if (const Outcome flushed = flush(file); flushed != Outcome::Done)
        return flushed;
    const int handle = file.handle();
    if (handle < 0)
        return Outcome::Failed;
#ifdef Q_OS_WIN
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(handle))))
        return GetLastError() == ERROR_DISK_FULL ? Outcome::DiskFull : Outcome::Failed;
#else
    if (::fsync(handle) != 0)
        return diskFullErrno(errno) ? Outcome::DiskFull : Outcome::Failed;
#endif
    return Outcome::Done;
}

DurableFile::Outcome DurableFile::sync(const QString& path) {
    // Opened for writing, which Windows needs to flush; nothing is truncated.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return Outcome::Failed;
    return sync(file);
}

void DurableFile::startWriteback(QFileDevice& file) {
    if (!file.flush())
        return;
#ifdef Q_OS_LINUX
    // Offset 0 with length 0 means the whole file. This call only starts the writing and promises
    // nothing about durability, so sync() is still needed.
    const int handle = file.handle();
    if (handle >= 0)
        ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool DurableFile::syncFolder(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true;
#else
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
#endif
}

bool DurableFile::replace(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    // The write-through flag makes the call return only once the move has reached the disk.
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

DurableFile::Outcome DurableFile::write(const QString& path, const QByteArray& bytes) {
    QTemporaryFile file(temporaryTemplate(path));
    if (!file.open())
        return writeFailure(file);
    if (const Outcome written = writeAll(file, bytes.constData(), bytes.size());
        written != Outcome::Done)
        return written;
    const Outcome synced = sync(file);
    if (synced != Outcome::Done)
        return synced;
    file.close();
    if (!replace(file.fileName(), path))
        return Outcome::Failed;
    // After the rename the temporary name no longer exists. Automatic removal stays on until here
    // so that each earlier return deletes the unfinished file.
    file.setAutoRemove(false);
    // Failed at this point does not mean the old content is still there: the new file is already
    // in place, but its name may not survive a power cut.
    return syncFolder(QFileInfo(path).absolutePath()) ? Outcome::Done : Outcome::Failed;
}

DurableFile::Outcome DurableFile::writeAll(QFileDevice& file, const char* data, qint64 size) {
    // With size 10 and a first write of 4 bytes, the next round starts at data + 4 with 6 left. A
    // size of 0 is Done without a write.
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(data + done, size - done);
        if (written <= 0) {
            // A short write may carry no reason, so flushing once more gives the system a chance
            // to report a full disk before the error is read.
            if (file.error() != QFileDevice::ResourceError) {
                file.unsetError();
                file.flush();
            }
            return writeFailure(file);
        }
        done += written;
    }
    return Outcome::Done;
}

DurableFile::Outcome DurableFile::writeFailure(const QFileDevice& file) {
    // Qt reports a write refused for want of space as a resource error.
    return file.error() == QFileDevice::ResourceError ? Outcome::DiskFull : Outcome::Failed;
}
