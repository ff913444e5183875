#pragma once

#include <QString>

// The archive attribute that Windows sets on every file written since its last backup. Other
// systems keep no such mark: there every file counts as changed and clearing does nothing.
class ArchiveAttribute {
public:
    static bool isSet(const QString& path);
    static void clear(const QString& path);
};
