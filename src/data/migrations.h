#pragma once

#include "common/password.h"
#include "data/schema.h"

#include <QString>

class Database;

// Brings a database up to the catalogue's latest version, one numbered step at a time, each
// step in its own transaction and recorded in PRAGMA user_version. Step n creates the tables,
// fields and indexes whose `since` is n and writes the initial rows of the tables it creates.
class Migrations {
public:
    // The engine's own table holding the hashed table passwords of protected tables.
    static constexpr const char* PasswordTable = "balcora_senhas";

    static void run(Database& db, const QString& tablePassword, Password::Cost cost);
    static QString createTableSql(const TableDef& table, int version);
    static QString sqlType(FieldType type);
};
