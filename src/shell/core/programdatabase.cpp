/*
 * Turns the settings into database options and opens the database with them; the caller owns the
 * result.
 */
#include "shell/core/programdatabase.h"

#include "common/settings.h"
#include "data/database.h"
#include "platform/programfolders.h"

std::unique_ptr<Database> openProgramDatabase(const ProgramFolders& folders,
                                              const Settings& settings) {
    const QString alias = settings.text(Settings::DatabaseAlias);
    Database::Options options;
    options.folder = alias.isEmpty() ? folders.defaultDatabaseFolder() : alias;
    // Only the default folder may be created. With an alias such as "D:/loja", createFolder stays
    // false, so a mistyped or unreachable path does not produce a new folder.
    options.createFolder = alias.isEmpty();
    options.tablePassword = settings.text(Settings::UsersTablePassword);
    // A damaged file is refused before the program writes anything into it.
    options.checkIntegrity = true;
    return std::make_unique<Database>(options);
}
