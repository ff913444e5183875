#pragma once

#include <QString>
#include <QStringList>

class Messages;
class ProgramFolders;

// What the program prepares in its home folder before the main window: the database session's
// private folder "Priv" and the small text files of the finance screens. The files are made
// (empty) only on a first run, recognised by the missing "lista_saida.txt"; then an existing one
// of them is emptied as well.
class FirstRunFiles {
public:
    static constexpr const char* PrivateFolderMessage =
        "Não foi possível criar o sub-diretório MeuSubDir.";
    static constexpr const char* FirstRunMarker = "lista_saida.txt";

    FirstRunFiles(const ProgramFolders& folders, Messages& messages);

    // The eight text files, in the order they are made.
    static const QStringList& textFiles();

    // Both steps; a failure is shown and start-up goes on.
    void prepare();
    // False (after the message) when "Priv" is missing and cannot be made.
    bool preparePrivateFolder();
    // True when this was a first run and the files were made; a file that cannot be written is
    // shown as an error.
    bool prepareTextFiles();

private:
    const ProgramFolders& m_folders;
    Messages& m_messages;
};
