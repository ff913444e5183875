#pragma once

#include <QString>

class Database;

// All or nothing: commit() keeps what was written; destruction without commit rolls it back.
// Nested transactions become savepoints of the outer one.
class Transaction {
public:
    explicit Transaction(const Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    const Database& m_db;
    QString m_savepoint;
    bool m_done = false;
};
