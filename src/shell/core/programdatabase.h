#pragma once

#include <memory>

class Database;
class ProgramFolders;
class Settings;

// Opens the main program's database: the folder named by the alias `Balcora` in the settings,
// or "dados" in the program home when the alias is not set (created on the first start, which
// then gets the delivered database). The whole file is checked first: a damaged database, or a
// file that is not the program's, is refused untouched. Throws DatabaseError with the message for
// the operator.
std::unique_ptr<Database> openProgramDatabase(const ProgramFolders& folders,
                                              const Settings& settings);
