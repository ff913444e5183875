/*
 * Keeps the text lists behind the name and reference boxes, in files the profile names. A save
 * goes in a fixed order: marker check, duplicate test, question, write, then the read back that
 * becomes its result. No entries are cached here, so the caller passes in the list it is showing.
 */
#include "finance/core/ledgerlists.h"

#include <QDir>
#include <QFileInfo>

#include "common/messages.h"
#include "data/query.h"
#include "finance/core/savedlist.h"

const QString LedgerLists::SaveQuestion =
    QStringLiteral("Deseja salvar essa saída para inclusão posterior?");
const QString LedgerLists::SaveTitle = QStringLiteral("Registro");
const QString LedgerLists::MissingFileMessage = QStringLiteral("Arquivo inexistente");
const QString LedgerLists::WriteFailedMessage =
    QStringLiteral("Não foi possível gravar a lista no arquivo %1.");

LedgerLists::LedgerLists(const LedgerProfile& profile, const ProgramFolders& folders,
                         Messages& messages)
    : m_profile(profile)
    , m_folders(folders)
    , m_messages(messages) {}

QStringList LedgerLists::customerNames(const Database& db) {
    Query query(db, QStringLiteral("SELECT \"Nome\" FROM \"tbCliente\" ORDER BY rowid"));
    query.exec();
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

bool LedgerLists::enabled() const {
    return QFileInfo::exists(m_folders.file(m_profile.listsMarker));
}

QString LedgerLists::path(Box box) const {
    return m_folders.file(box == Box::Name ? m_profile.nameListFile : m_profile.referenceListFile);
}

QStringList LedgerLists::entries(Box box) const {
    return SavedList::read(path(box));
}

bool LedgerLists::savable(Box box) const {
    return box == Box::Reference || m_profile.nameListSaved;
}

// A box that cannot be saved to gets an empty result and no message, so empty entries there do not
// mean an empty list.
LedgerLists::Saved LedgerLists::save(Box box, const QString& typed, const QStringList& listed) {
    Saved saved;
    if (!savable(box))
        return saved;
    // Tested before the write, so the flags tell how the marker stood at the click; a missing
    // marker does not stop the save.
    if (enabled()) {
        saved.disableButton = true;
    } else if (m_profile.nameListSaved) {
        saved.hideButtons = true;
    } else {
        m_messages.inform(MissingFileMessage);
    }
    // The match is exact and case-sensitive: with "Aluguel" listed, "aluguel" still counts as new.
    if (listed.contains(typed)) {
        m_messages.inform(box == Box::Name ? m_profile.nameListedMessage
                                           : m_profile.referenceListedMessage);
        saved.entries = listed;
        return saved;
    }
    // Answering no only leaves the typed text out; the listed entries are still written.
    QStringList entries = listed;
    if (m_messages.confirm(SaveQuestion, SaveTitle))
        entries << typed;
    if (!SavedList::write(path(box), entries))
        m_messages.error(WriteFailedMessage.arg(QDir::toNativeSeparators(path(box))),
                         QStringLiteral("Erro"));
    // Read even after a failed write, so the result follows the file.
    saved.entries = SavedList::read(path(box));
    return saved;
}
