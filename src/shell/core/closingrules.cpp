/*
 * Decides whether the program may end and whether the backup program follows. m_ending stays set
 * once set, and m_backup carries the answer from the question to finish(), which must come last.
 */
#include "shell/core/closingrules.h"

#include "common/messages.h"
#include "platform/programlauncher.h"

ClosingRules::ClosingRules(Messages& messages, const ProgramLauncher& launcher)
    : m_messages(messages)
    , m_launcher(launcher) {}

bool ClosingRules::closeRequested(const QString& level) {
    // A repeated close request passes without asking again.
    if (m_ending)
        return true;
    if (level == QLatin1String(AdministratorLevel)) {
        backupRequested();
        return true;
    }
    if (!m_messages.confirm(QString::fromUtf8(LeaveQuestion), QString::fromLatin1(Title)))
        return false;
    m_ending = true;
    return true;
}

void ClosingRules::backupRequested() {
    m_backup = m_messages.confirm(QString::fromUtf8(BackupQuestion), QString::fromLatin1(Title));
    m_ending = true;
}

void ClosingRules::endWithoutBackup() {
    m_ending = true;
}

void ClosingRules::finish() {
    if (m_ending && m_backup)
        m_launcher.start(QString::fromLatin1(BackupProgram));
    // Forgetting the choice keeps a second finish() from starting another backup.
    m_backup = false;
}

void ClosingRules::startUpdater() const {
    m_launcher.start(QString::fromLatin1(UpdaterProgram));
}
