#pragma once

#include <QString>

class Settings;

// Where the installation keeps its writable files: BALCORA_HOME when set, otherwise the
// executable's folder when it can be written (a portable install), otherwise the user's data
// folder. The database folder defaults to "dados" inside the home. The folders the programs
// create are the owner's alone.
class ProgramFolders {
public:
    // Resolves the home from the environment and the executable's folder.
    static ProgramFolders resolve();
    explicit ProgramFolders(const QString& home);

    const QString& home() const { return m_home; }
    QString settingsFile() const;
    QString defaultDatabaseFolder() const;
    // The folder the database alias names, or the default one when the alias is not set.
    QString databaseFolder(const Settings& settings) const;
    QString privateFolder() const;
    QString file(const QString& name) const;

    // Creates the home when it is missing.
    bool createHome() const;
    // Creates folder and its missing parents for the owner only (0700); a folder that exists
    // is left as it is. False when the folder is not there afterwards.
    static bool createPrivateFolder(const QString& folder);

private:
    QString m_home;
};
