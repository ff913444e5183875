#pragma once

#include <QString>

// Starts the suite's other programs ("Back-Up", "Atualizar") by name from the program folder,
// detached and without arguments. Callers neither wait nor report: a missing program is simply
// not started. start() is virtual so that tests of the windows can record it instead.
class ProgramLauncher {
public:
    // The folder of the running executable.
    ProgramLauncher();
    explicit ProgramLauncher(const QString& folder);
    virtual ~ProgramLauncher() = default;

    const QString& folder() const { return m_folder; }
    // The executable of the program called name in the folder (".exe" added on Windows).
    QString programPath(const QString& name) const;
    // True when the program was started.
    virtual bool start(const QString& name) const;

private:
    QString m_folder;
};
