#pragma once

#include <QTemporaryDir>

#include "data/database.h"

#include <memory>

// A fresh database in its own temporary folder, created through the real migrations. Create one
// per test function (in init()) so no test sees another's rows.
class TestDatabase {
public:
    static constexpr const char* TablePassword = "9517";

    TestDatabase();
    ~TestDatabase();

    Database& db() { return *m_db; }
    const QString& folder() const { return m_folderPath; }
    // Opens the USUARIOS table for this session.
    void unlockUsers();
    // Closes and opens the database again on the same folder (a program restart).
    void reopen();

private:
    QTemporaryDir m_dir;
    QString m_folderPath;
    std::unique_ptr<Database> m_db;
};
