#pragma once

#include <QString>

// Where the installation keeps its writable files: BALCORA_HOME when set, otherwise the
// executable's folder when it can be written (a portable install), otherwise the user's data
// folder. The database folder defaults to "dados" inside the home.
class ProgramFolders {
public:
    // Resolves the home from the environment and the executable's folder.
    static ProgramFolders resolve();
    explicit ProgramFolders(const QString& home);

    const QString& home() const { return m_home; }
    QString settingsFile() const;
    QString defaultDatabaseFolder() const;
    QString privateFolder() const;
    QString file(const QString& name) const;

private:
    QString m_home;
};
