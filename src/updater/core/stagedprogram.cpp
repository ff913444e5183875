#include "updater/core/stagedprogram.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// What a program file gets when there is no old one to take the permissions from.
constexpr QFile::Permissions programPermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
    QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

const QString diskFull = QStringLiteral("não há espaço livre no disco");

QString systemError() {
    if (errno == ENOSPC)
        return diskFull;
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Qt reports a write refused for want of space as a resource error.
QString fileError(const QFileDevice& file) {
    return file.error() == QFileDevice::ResourceError ? diskFull : file.errorString();
}

bool syncToDisk(int handle) {
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(handle))) != 0;
#else
    return ::fsync(handle) == 0;
#endif
}

// Replaces to by from in one step: there is never a moment without either.
bool renameOver(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// Makes the rename itself last a power cut; Windows keeps it without this.
bool syncFolder(const QString& folder) {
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

} // namespace

StagedProgram::StagedProgram(const QString& targetPath)
    : m_target(QFileInfo(targetPath).absoluteFilePath()) {
    const QFileInfo target(m_target);
    m_file.setFileTemplate(target.dir().filePath(QLatin1Char('.') + target.fileName() +
                                                 QStringLiteral(".novo-XXXXXX")));
}

bool StagedProgram::open() {
    if (!m_file.open())
        return fail(fileError(m_file));
    return true;
}

bool StagedProgram::write(const QByteArray& bytes) {
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return fail(fileError(m_file));
        done += written;
    }
    m_size += bytes.size();
    return true;
}

QFile* StagedProgram::written() {
    if (!m_file.flush()) {
        fail(fileError(m_file));
        return nullptr;
    }
    return &m_file;
}

bool StagedProgram::install() {
    if (!m_file.flush())
        return fail(fileError(m_file));
    if (!syncToDisk(m_file.handle()))
        return fail(systemError());
    const QFileInfo target(m_target);
    const QFile::Permissions permissions =
        target.exists() ? QFile::permissions(m_target) : programPermissions;
    if (!m_file.setPermissions(permissions))
        return fail(fileError(m_file));
    m_file.close();
    if (!renameOver(m_file.fileName(), m_target))
        return fail(systemError());
    m_file.setAutoRemove(false);
    // The new program is in place from the rename on; an unsynced folder only risks the old
    // name coming back after a power cut, which still leaves a whole program.
    if (!syncFolder(target.absolutePath()))
        qWarning("Pasta não sincronizada: %ls", qUtf16Printable(target.absolutePath()));
    return true;
}

bool StagedProgram::fail(const QString& error) {
    m_error = error;
    return false;
}
