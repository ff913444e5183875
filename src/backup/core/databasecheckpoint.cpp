#include "backup/core/databasecheckpoint.h"

#include <QDir>
#include <QFileInfo>

#include "data/database.h"

#include <sqlite3.h>

void DatabaseCheckpoint::run(const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(Database::FileName));
    if (!QFileInfo(path).isFile())
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        // Reading the schema first replays a hot journal; the checkpoint then empties the WAL.
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
