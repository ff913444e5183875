#pragma once

#include <QString>

class Messages;
class ProgramLauncher;

// How the main program ends. A user who is not an administrator confirms leaving; an
// administrator (and anyone choosing "Backu-Up") is offered a backup instead, and the program
// ends whatever the answer. Back-Up starts only after the program has let go of its database:
// the caller closes its windows and the database, then calls finish().
class ClosingRules {
public:
    static constexpr const char* Title = "Back-Up";
    static constexpr const char* LeaveQuestion = "Deseja realmente sair do Programa?";
    static constexpr const char* BackupQuestion = "Deseja Fazer Backup da Base de Dados?";
    static constexpr const char* BackupProgram = "Back-Up";
    static constexpr const char* UpdaterProgram = "Atualizar";
    static constexpr const char* AdministratorLevel = "S";

    ClosingRules(Messages& messages, const ProgramLauncher& launcher);

    // The main window is being closed by a user of this level; true when the program ends.
    bool closeRequested(const QString& level);
    // The backup hand-over: asks whether to back up; the program ends in either case.
    void backupRequested();
    // The program ends without a question (the login was cancelled, the updater asked).
    void endWithoutBackup();

    bool isEnding() const { return m_ending; }
    bool backupAfterEnd() const { return m_backup; }

    // Called once the windows and the database are closed: starts Back-Up when it was chosen.
    void finish();
    // "Checar Atualizações": the updater starts and the program goes on.
    void startUpdater() const;

private:
    Messages& m_messages;
    const ProgramLauncher& m_launcher;
    bool m_ending = false;
    bool m_backup = false;
};
