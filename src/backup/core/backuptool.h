#pragma once

#include <QDate>
#include <QString>

#include "backup/core/tbackupfile.h"

#include <functional>

class Clock;
class MainProgramGuard;
class Messages;
class ProgramFolders;
class Settings;

// The Back-Up program's two commands over the database folder: back up to an archive and
// restore from one, each automatic (a dated archive in the program home) or manual (a file the
// operator chooses). Every outcome is told through Messages.
class BackupTool {
public:
    static constexpr const char* AutomaticQuestion = "Realizar Back-up automático?";
    static constexpr const char* AutomaticQuestionTitle = "Back-up Automático";
    static constexpr const char* AutomaticDone = "Arquivo gravado em";
    static constexpr const char* AutomaticDoneTitle = "Back-up automático efetuado";
    static constexpr const char* ManualDone = "Back-up efetuado com sucesso.";
    static constexpr const char* ManualDoneTitle = "Back-up efetuado";
    static constexpr const char* SaveTitle = "Back-up";
    static constexpr const char* SaveFilter = "Back-up (*.bck)";
    static constexpr const char* OpenTitle = "Restaurando Back-up";
    static constexpr const char* OpenFilter = "Back-up(*.bck)";
    static constexpr const char* RestoreQuestion =
        "Se optar por sim o Banco de Dados será restaurado conforme a última versão do Back-up "
        "Automático.\rSe você tiver uma versão de Back-up Manual mais recente, é aconselhável "
        "restaurá-la ao invés do Automático.";
    static constexpr const char* RestoreQuestionTitle = "Realizar Back-up automático?";
    static constexpr const char* Restored = "Back-up restaurado com sucesso.";
    static constexpr const char* RestoredTitle = "Back-up Restaurado";
    static constexpr const char* RestoreFailedTitle = "A Restauração Falhou";
    static constexpr const char* AutomaticRestoreFailed =
        "Não foi Possivel restaurar o Banco de dados automaticamente.\rTente de forma manual";
    static constexpr const char* ManualRestoreFailed =
        "Não foi Possivel restaurar o Banco de dados.\rO arquivo de Back-up pode estar "
        "corrompido, ou o disco danificado.\rTente outro arquivo.";
    static constexpr const char* ArchiveFailed = "Não foi possível realizar o Back-up.";
    static constexpr const char* ArchiveFailedTitle = "Atenção";
    static constexpr const char* MainProgramRunning =
        "O Balcora ainda está aberto.\rFeche o programa antes de fazer ou restaurar o Back-up.";
    static constexpr const char* OtherBackupRunning =
        "Outro Back-Up está usando o Banco de Dados.\rAguarde o fim dele e tente de novo.";
    static constexpr const char* MissingDatabase =
        "Não foi possível abrir o Banco de Dados: a pasta \"%1\" não existe.";
    static constexpr const char* MissingDatabaseFile =
        "Não há Banco de Dados na pasta \"%1\": falta o arquivo balcora.db.\rNada foi gravado e "
        "o Back-up anterior foi mantido.";
    static constexpr const char* DamagedDatabase =
        "O Banco de Dados da pasta \"%1\" está danificado e não foi copiado; o Back-up anterior "
        "foi mantido.\rRestaure um Back-up pelo botão \"Restaura\".";
    static constexpr const char* DiskFull = "Disco cheio: libere espaço em \"%1\" e tente de novo.";
    static constexpr const char* FaultTitle = "Erro";
    static constexpr const char* ArchiveTitle = "Back-up";
    static constexpr qint32 VolumeLimit = 1400000;

    BackupTool(Messages& messages, const Clock& clock, const ProgramFolders& folders,
               const Settings& settings, MainProgramGuard& guard);

    // The folder the database alias names.
    QString databaseFolder() const;
    // What is backed up: every file directly in the database folder.
    QString fileMask() const;
    // The program home followed by the date as "DD-MM-YYYY" and ".bck".
    QString automaticArchive(const QDate& date) const;
    // Where the save dialog opens; the open dialog opens in the program home, beside the dated
    // archives.
    static QString dialogFolder();

    // Finishes a restore that was interrupted while it put its files in place, as soon as the
    // main program has let the database go; nothing is said unless that fails.
    void repairDatabaseFolder();

    // Percent 0 to 100 of the running backup or restore.
    void setProgress(std::function<void(int percent)> progress) {
        m_progress = std::move(progress);
    }
    TBackupFile& archive() { return m_archive; }

    // True when an archive was written or restored.
    bool backup(bool automatic);
    bool restore(bool automatic);

private:
    enum class Outcome { Done, Refused, Failed };
    // Refused: the command did not start (no database folder, the main program still runs, a
    // damaged database).
    Outcome writeArchive(const QString& archiveName);
    Outcome readArchive(const QString& archiveName);
    // Shows the missing-folder error; a restore first makes a missing default folder.
    bool databaseFolderExists(bool restoring);
    // Shows why there is nothing to back up.
    bool databaseFileExists();
    bool mayStart(bool restoring);
    void showArchiveError();

    Messages& m_messages;
    const Clock& m_clock;
    const ProgramFolders& m_folders;
    const Settings& m_settings;
    MainProgramGuard& m_guard;
    TBackupFile m_archive;
    std::function<void(int)> m_progress;
};
