#pragma once

#include "platform/programfolders.h"

class Clock;
class Database;
class Messages;
class ProgramLauncher;
class RawPrinter;
class Settings;
class UrlOpener;

// What the program's windows and controllers are given instead of globals: built once by the
// program's main() (or by a test from fakes) and passed by reference.
struct AppContext {
    Database& db;
    Settings& settings;
    const Clock& clock;
    Messages& messages;
    ProgramFolders folders;
    UrlOpener& urls;
    ProgramLauncher& launcher;
    RawPrinter& printer;
};
