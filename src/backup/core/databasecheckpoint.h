#pragma once

#include <QString>

// Before the database folder is archived, everything the journal still holds is written into
// the database file, so that the database file is complete on its own.
class DatabaseCheckpoint {
public:
    // A database that cannot be opened or is busy is left as it is: its journal is archived
    // beside it, and the copy is as good as the folder.
    static void run(const QString& folder);
};
