/*
 * Reads and clears the Windows archive attribute through the file attribute calls, and elsewhere
 * reports every file as changed.
 */
#include "backup/core/archiveattribute.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool ArchiveAttribute::isSet(const QString& path) {
#ifdef Q_OS_WIN
    const DWORD attributes =
        GetFileAttributesW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()));
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test an unreadable file would
    // seem to carry the mark.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_ARCHIVE);
#else
    Q_UNUSED(path);
    return true;
#endif
}

void ArchiveAttribute::clear(const QString& path) {
#ifdef Q_OS_WIN
    const auto native = reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16());
    const DWORD attributes = GetFileAttributesW(native);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(native, attributes & ~DWORD(FILE_ATTRIBUTE_ARCHIVE));
#else
    Q_UNUSED(path);
#endif
}
