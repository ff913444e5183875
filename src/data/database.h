#pragma once

#include "common/password.h"
#include "data/schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <memory>

struct sqlite3;

// The program's one connection to its SQLite file in the database folder. Opening creates the
// delivered database in an empty folder and brings an older one up to date through the
// numbered migrations; a database written by a newer program is refused untouched, and so is
// any file that is not the program's database. The file and its journals are the owner's alone.
class Database {
public:
    static constexpr const char* FileName = "balcora.db";
    // The mark in the file's header (PRAGMA application_id) that tells the program's database
    // from any other SQLite file: "Bal" and a 1.
    static constexpr qint32 ApplicationId = 0x42616c01;

    struct Options {
        QString folder;
        QString connectionName = QStringLiteral("balcora");
        // The table password of the protected tables of a new database (the installation's
        // setting for the USUARIOS table).
        QString tablePassword = QStringLiteral("9517");
        // The cost of the hash that keeps that password; tests use the minimal one.
        Password::Cost passwordCost = Password::Cost::Interactive;
        // A folder that does not exist is created (the default folder in a new program home);
        // otherwise a missing folder is an error.
        bool createFolder = false;
        // Reads the whole file once (PRAGMA quick_check) and refuses a damaged one; the main
        // program does so at start, before anything is written.
        bool checkIntegrity = false;
        const Schema* schema = nullptr; // the catalogue when null
    };

    // Throws DatabaseError with a message for the operator.
    explicit Database(const Options& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlDatabase connection() const;
    sqlite3* handle() const;
    const Schema& schema() const { return *m_schema; }
    const QString& folder() const { return m_folder; }
    QString filePath() const;
    int version() const;
    // Throws DatabaseError (Condition::Damaged) when PRAGMA quick_check finds the file damaged.
    void checkIntegrity() const;

    // The session's table password: protected tables can be read and written once the password
    // that the database holds has been added. A wrong password is refused with false.
    bool addPassword(const QString& password);
    void removePasswords();
    bool isUnlocked(const QString& table) const;

    // Writes one row, texts cut to their field's width; returns the new row's rowid.
    qint64 insertRow(const QString& table, const QVariantMap& values);

    // Converts a value for storage in a field of the given type (dates to ISO text, logical to
    // 0/1, texts cut to width, empty to NULL).
    static QVariant toStorage(const FieldDef& field, const QVariant& value);
    // Converts a stored value back to the field's Qt type (QDate, QTime, bool, double...).
    static QVariant fromStorage(const FieldDef& field, const QVariant& stored);

    struct Private;

private:
    void close();

    std::unique_ptr<Private> d;
    const Schema* m_schema = nullptr;
    QString m_folder;
};
