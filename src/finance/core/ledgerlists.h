#pragma once

#include <QString>
#include <QStringList>

#include "finance/core/ledgerprofile.h"
#include "platform/programfolders.h"

class Database;
class Messages;

// The saved lists offered in the name and reference boxes of an account window, as the profile
// names their files: while the marker file exists both lists are loaded and their "Salvar"
// buttons shown.
class LedgerLists {
public:
    enum class Box { Name, Reference };

    static const QString SaveQuestion;
    static const QString SaveTitle;
    static const QString MissingFileMessage;
    static const QString WriteFailedMessage;

    // What "Salvar" leaves behind.
    struct Saved {
        bool disableButton = false;
        bool hideButtons = false;
        QStringList entries; // the list as read back from its file
    };

    LedgerLists(const LedgerProfile& profile, const ProgramFolders& folders, Messages& messages);

    // The names of every customer, in table order, as the receivables' name box offers them.
    static QStringList customerNames(const Database& db);

    bool enabled() const;
    QStringList entries(Box box) const;
    // Whether a box has a list of its own that "Salvar" adds to.
    bool savable(Box box) const;

    // "Salvar" beside a box: the text typed is appended to the box's list, after a question,
    // unless it is in the list already; the whole list is written and read back.
    Saved save(Box box, const QString& typed, const QStringList& listed);

private:
    QString path(Box box) const;

    const LedgerProfile& m_profile;
    ProgramFolders m_folders;
    Messages& m_messages;
};
