#pragma once

#include <QByteArray>
#include <QString>

// How the archive names things: the stored name of a file, the names of further volumes, the
// special entries, the encoding of names on disk and where a stored name is restored to.
class ArchiveNames {
public:
    static constexpr const char* FileList = "FILE:LIST";
    static constexpr const char* NextDisk = "NEXT:DISK";

    // The full path as stored: lower case with backslashes on Windows; on a case-sensitive
    // system the path keeps its case, or restoring it would create a second file.
    static QString storedName(const QString& absolutePath);

    // Names and texts are kept in the Windows ANSI code page when they fit, otherwise in UTF-8;
    // reading takes valid UTF-8 as such and anything else as that code page.
    static QByteArray encode(const QString& text);
    static QString decode(const QByteArray& bytes);

    // Volume k (k >= 2): the archive name with its extension replaced by ".NNN".
    static QString volumeName(const QString& archive, int volume);
    // True when fileName is the first volume of the archive called archiveFileName or one of
    // its further volumes.
    static bool isVolumeOf(const QString& fileName, const QString& archiveFileName);
    // "NEXT:DISKnnn"
    static QByteArray volumeChangeRecord(int volume);
    // True for a volume-change record; volume receives its number (0 when the digits are bad).
    static bool isVolumeChange(const QByteArray& name, int& volume);

    // Where a stored name (Windows or POSIX form) is restored: into destination by its file
    // part, or below destination by its path without drive or root (fullPath), or at its stored
    // path when destination is empty, a drive standing for this system's root. Empty when the
    // name must not be restored: a ".." step, a name that would leave destination, nothing left.
    static QString restoreTarget(const QString& stored, const QString& destination, bool fullPath);

    // On a case-sensitive system a missing target whose folder holds one file of the same name
    // in another case means that file.
    static QString existingCase(const QString& target);
};
