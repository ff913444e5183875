#pragma once

#include <QString>

// Before the database folder is archived the database is checked, and everything its journal
// still holds is written into the database file, so that the database file is complete on its
// own.
class DatabaseCheckpoint {
public:
    // False when the database is damaged (its quick check fails, or it is no database at all):
    // it is then left as it is, and must not be archived over a good copy. A database that
    // cannot be opened or is busy is left as it is too, and passes: its journal is archived
    // beside it, and the copy is as good as the folder.
    static bool run(const QString& folder);
};
