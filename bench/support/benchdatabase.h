#pragma once

#include <QString>

#include <memory>

class Database;

// The folder a benchmark works in: its first argument, else balcora-bench in the temporary folder.
QString benchFolder(int argc, char* argv[]);

// The benchmark database of a large shop, generated once in a folder and reused by later runs.
std::unique_ptr<Database> openBenchDatabase(const QString& folder);
