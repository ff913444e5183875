/*
 * Checks the SQLite database of a folder and, when it is sound, moves its write-ahead log into the
 * database file. Only proven damage gives false; other errors, such as a busy database, let the
 * caller go on.
 */
#include "backup/core/databasecheckpoint.h"

#include <QDir>
#include <QFileInfo>

#include "data/database.h"
#include "data/textcollation.h"

#include <sqlite3.h>

namespace {

// The lengths are in bytes and the texts need not end in a zero, so both lengths must be passed
// on.
int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return TextCollation::compare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                                  QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

bool damaged(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// False when the check finds the database damaged.
bool passesCheck(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and
        // 779 & 0xff is 11, SQLITE_CORRUPT.
        return !damaged(sqlite3_extended_errcode(db) & 0xff);
    }
    code = sqlite3_step(statement);
    bool sound = true;
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // A sound database gives the single row "ok"; otherwise the first row already names a
        // problem, so the rest need not be read.
        sound = text && qstrcmp(text, "ok") == 0;
    } else if (code != SQLITE_DONE) {
        sound = !damaged(code & 0xff);
    }
    sqlite3_finalize(statement);
    return sound;
}

} // namespace

bool DatabaseCheckpoint::run(const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(Database::FileName));
    if (!QFileInfo(path).isFile())
        return true;
    sqlite3* db = nullptr;
    bool sound = true;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        // The indexes order texts by the program's collation; the check needs it to read them.
        sqlite3_create_collation_v2(db, TextCollation::SqlName, SQLITE_UTF8, nullptr, collate,
                                    nullptr);
        // Reading the schema first replays a hot journal; the checkpoint then empties the WAL.
        const int schema = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (schema == SQLITE_OK)
            sound = passesCheck(db);
        else
            sound = !damaged(sqlite3_extended_errcode(db) & 0xff);
        if (schema == SQLITE_OK && sound)
            sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    // Also needed after a failed open, which usually still hands back a handle; a null one is
    // accepted.
    sqlite3_close(db);
    return sound;
}
