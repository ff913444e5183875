#pragma once

#include <QString>

#include <memory>

class Database;

// The benchmark database of a large shop, generated once in a folder and reused by later runs.
std::unique_ptr<Database> openBenchDatabase(const QString& folder);
