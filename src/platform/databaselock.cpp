/*
 * Guards a database folder with a QLockFile. take() tries the lock once without waiting, lets
 * SwapJournal repair the folder while the lock is held, and reports one Outcome; refusal() turns
 * that Outcome and the holder's name into the message for the user.
 */
#include "platform/databaselock.h"

#include <QDir>
#include <QLockFile>

#include "platform/swapjournal.h"

namespace {

QString lockPath(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(DatabaseLock::FileName));
}

} // namespace

QStringList DatabaseLock::fileNames() {
    return {QLatin1String(FileName), QLatin1String(FileName) + QLatin1String(".rmlock")};
}

// m_folder is declared before m_lock in the class, so it is already absolute when the lock path is
// built from it; that member order has to stay.
DatabaseLock::DatabaseLock(const QString& folder)
    : m_folder(QDir(folder).absolutePath())
    , m_lock(std::make_unique<QLockFile>(lockPath(m_folder))) {
    // On the same host a lock is stale only when its process is gone; never by age.
    m_lock->setStaleLockTime(0);
}

// Defined here because unique_ptr needs the complete QLockFile to delete it.
DatabaseLock::~DatabaseLock() = default;

DatabaseLock::Outcome DatabaseLock::take() {
    // Calling again while holding the lock is harmless and does not repeat the recovery.
    if (m_lock->isLocked())
        return Outcome::Taken;
    m_holder.clear();
    if (!m_lock->tryLock(0)) {
        // LockFailedError alone means that someone else holds the lock; a missing permission, for
        // example, gives another error.
        if (m_lock->error() != QLockFile::LockFailedError)
            return Outcome::NoAccess;
        qint64 pid = 0;
        QString host;
        if (!m_lock->getLockInfo(&pid, &host, &m_holder))
            m_holder.clear();
        return Outcome::Held;
    }
    // Recovery moves on only under the lock, or it could touch files another program is using.
    if (SwapJournal::recover(m_folder) == SwapJournal::Recovery::Failed) {
        m_lock->unlock();
        return Outcome::Unrepaired;
    }
    return Outcome::Taken;
}

void DatabaseLock::release() {
    if (m_lock->isLocked())
        m_lock->unlock();
}

bool DatabaseLock::isTaken() const {
    return m_lock->isLocked();
}

QString DatabaseLock::refusal(Outcome outcome, const QString& holder, const QString& folder) {
    const QString where = QDir::toNativeSeparators(folder);
    switch (outcome) {
    case Outcome::Taken:
        break;
    case Outcome::Held:
        if (holder == QLatin1String("Back-Up"))
            return QStringLiteral("O Back-Up está usando o Banco de Dados.\r"
                                  "Aguarde o fim do Back-up e abra o programa de novo.");
        return QStringLiteral("Atenção o programa já está aberto!.");
    case Outcome::NoAccess:
        return QStringLiteral("Não foi possível reservar o Banco de Dados: a pasta \"%1\" não "
                              "permite gravação.")
            .arg(where);
    case Outcome::Unrepaired:
        return QStringLiteral("Uma restauração de Back-up foi interrompida na pasta \"%1\" e não "
                              "pôde ser concluída.\rRestaure o Back-up de novo pelo Back-Up.")
            .arg(where);
    }
    // Reached for Taken, which has nothing to refuse.
    return {};
}
