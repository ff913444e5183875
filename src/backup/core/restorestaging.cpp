#include "backup/core/restorestaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include "platform/durablefile.h"
#include "platform/programfolders.h"
#include "platform/swapjournal.h"

RestoreStaging::RestoreStaging(const QStringList& companionSuffixes, const QString& journalFolder)
    : m_companions(companionSuffixes)
    , m_journalFolder(journalFolder) {}

RestoreStaging::~RestoreStaging() {
    discard();
}

bool RestoreStaging::prepareFolder(const QString& target) {
    const QString folder = QFileInfo(target).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    // Remember the top-most folder made, so that a failed restore can take it away again.
    QString top = folder;
    for (QString parent = QFileInfo(top).absolutePath();
         parent != top && !QFileInfo::exists(parent); parent = QFileInfo(top).absolutePath())
        top = parent;
    if (!ProgramFolders::createPrivateFolder(folder))
        return false;
    m_madeFolders << top;
    return true;
}

QFile* RestoreStaging::begin(const QString& target) {
    // A new file is the owner's only (QTemporaryFile's mode); a replaced one keeps its mode.
    m_current = std::make_unique<QTemporaryFile>(SwapJournal::stagedTemplate(target));
    m_current->setAutoRemove(false);
    // A name the system cannot hold may leave Qt with an unnamed file, which could not be moved.
    if (!m_current->open() || m_current->fileName().isEmpty()) {
        m_current.reset();
        return nullptr;
    }
    const QFileInfo existing(target);
    if (existing.exists())
        m_current->setPermissions(existing.permissions());
    m_currentTarget = target;
    return m_current.get();
}

RestoreStaging::Outcome RestoreStaging::end(const QDateTime& modified) {
    if (!m_current)
        return Outcome::Failed;
    const QString temporary = m_current->fileName();
    // The time is set once the last bytes are written, or writing them would change it.
    DurableFile::Outcome synced = DurableFile::flush(*m_current);
    if (synced == DurableFile::Outcome::Done) {
        if (modified.isValid())
            m_current->setFileTime(modified, QFileDevice::FileModificationTime);
        // Synced with the others before they are put in place; the disk starts on it now.
        DurableFile::startWriteback(*m_current);
    }
    m_current->close();
    if (synced == DurableFile::Outcome::Done && m_current->error() != QFileDevice::NoError)
        synced = DurableFile::writeFailure(*m_current);
    m_current.reset();
    for (qsizetype i = 0; i < m_staged.size(); ++i) {
        if (m_staged.at(i).target == m_currentTarget) {
            QFile::remove(m_staged.at(i).temporary);
            m_staged.removeAt(i);
            break;
        }
    }
    m_staged.append({temporary, m_currentTarget});
    switch (synced) {
    case DurableFile::Outcome::Done:
        return Outcome::Done;
    case DurableFile::Outcome::DiskFull:
        return Outcome::DiskFull;
    case DurableFile::Outcome::Failed:
        break;
    }
    return Outcome::Failed;
}

RestoreStaging::Outcome RestoreStaging::commit(const std::function<void(int)>& onStep) {
    if (m_staged.isEmpty())
        return Outcome::Done;
    // Every staged file is on the disk before the journal that relies on it is written.
    for (const Staged& s : std::as_const(m_staged)) {
        switch (DurableFile::sync(s.temporary)) {
        case DurableFile::Outcome::Done:
            break;
        case DurableFile::Outcome::DiskFull:
            return Outcome::DiskFull;
        case DurableFile::Outcome::Failed:
            return Outcome::Failed;
        }
    }
    QSet<QString> restored;
    for (const Staged& s : std::as_const(m_staged))
        restored.insert(s.target);

    SwapJournal journal(m_journalFolder.isEmpty()
                            ? QFileInfo(m_staged.first().target).absolutePath()
                            : m_journalFolder);
    for (const Staged& s : std::as_const(m_staged)) {
        journal.place(s.temporary, s.target);
        for (const QString& suffix : std::as_const(m_companions))
            if (!restored.contains(s.target + suffix))
                journal.remove(s.target + suffix);
    }
    journal.setStepHandler(onStep);
    switch (journal.run()) {
    case SwapJournal::Outcome::Done:
        m_staged.clear();
        m_madeFolders.clear();
        return Outcome::Done;
    case SwapJournal::Outcome::DiskFull:
        return Outcome::DiskFull;
    case SwapJournal::Outcome::Failed:
        break;
    }
    return Outcome::Failed;
}

void RestoreStaging::discard() {
    if (m_current) {
        const QString temporary = m_current->fileName();
        m_current.reset();
        QFile::remove(temporary);
    }
    for (const Staged& s : std::as_const(m_staged))
        QFile::remove(s.temporary);
    m_staged.clear();
    for (const QString& folder : std::as_const(m_madeFolders))
        QDir(folder).removeRecursively();
    m_madeFolders.clear();
}
