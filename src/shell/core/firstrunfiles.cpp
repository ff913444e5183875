/*
 * Creates the private folder and, on a first run, the empty text files that the program expects to
 * find at start-up. prepare() runs both steps in turn, and neither depends on the result of the
 * other. Paths come from the ProgramFolders reference and failures go to the Messages reference,
 * so both objects must outlive this one.
 */
#include "shell/core/firstrunfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/messages.h"
#include "platform/programfolders.h"

FirstRunFiles::FirstRunFiles(const ProgramFolders& folders, Messages& messages)
    : m_folders(folders)
    , m_messages(messages) {}

// The list is built on the first call and then shared. It includes the marker file itself, so once
// the loop in prepareTextFiles() has made it, later starts skip the files.
const QStringList& FirstRunFiles::textFiles() {
    static const QStringList names = {
        QStringLiteral("emitente_cpf.txt"),  QStringLiteral("emitente_end.txt"),
        QStringLiteral("emitente_nome.txt"), QStringLiteral("emitente_rg.txt"),
        QStringLiteral("lista_credor.txt"),  QStringLiteral("lista_receber.txt"),
        QStringLiteral("lista_saida.txt"),   QStringLiteral("receber_credor.txt"),
    };
    return names;
}

void FirstRunFiles::prepare() {
    preparePrivateFolder();
    prepareTextFiles();
}

bool FirstRunFiles::preparePrivateFolder() {
    const QString folder = m_folders.privateFolder();
    // isDir() rather than exists(): a plain file of that name does not count as the folder.
    // mkpath() also makes missing parent folders.
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    m_messages.inform(QString::fromUtf8(PrivateFolderMessage), QString(), Messages::Icon::None);
    return false;
}

bool FirstRunFiles::prepareTextFiles() {
    if (QFileInfo::exists(m_folders.file(QString::fromLatin1(FirstRunMarker))))
        return false;
    for (const QString& name : textFiles()) {
        QFile file(m_folders.file(name));
        // Opening is enough to make the file, since nothing is written and the destructor closes
        // it at the end of each pass. A failure is reported and the loop goes on to the next name.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            m_messages.error(
                QStringLiteral("Não foi possível criar o arquivo %1:\n%2")
                    .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
    }
    return true;
}
