#pragma once

#include <QString>
#include <QStringList>

// A small list kept in a text file of the program's folder, one entry per line. A file that does
// not exist reads as an empty list; a list is written whole under a temporary name and renamed
// over the old file, so a failure never leaves half a list.
namespace SavedList {

QStringList read(const QString& path);
// False, with the old file untouched, when the file cannot be written.
bool write(const QString& path, const QStringList& entries);

} // namespace SavedList
