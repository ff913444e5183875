#include <QLocale>

#include "backup/core/backuptool.h"
#include "backup/core/mainprogramguard.h"
#include "backup/ui/tfbackup.h"
#include "common/settings.h"
#include "common/systemclock.h"
#include "common/ui/guardedapplication.h"
#include "common/ui/portuguesetranslations.h"
#include "common/ui/qtmessages.h"
#include "platform/programfolders.h"

namespace {

// Started by the main program as it ends, Back-Up gives it this long to let go of the database.
constexpr int mainProgramWaitMs = 5000;

} // namespace

int main(int argc, char* argv[]) {
    // The messages outlive the application, whose guard shows its error box through them.
    QtMessages messages;
    GuardedApplication app(argc, argv);
    app.setMessages(&messages);
    QApplication::setApplicationName(QStringLiteral("Back-Up"));
    QApplication::setApplicationDisplayName(QStringLiteral("Back-Up"));
    QApplication::setApplicationVersion(QStringLiteral(BALCORA_VERSION_STRING));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installPortugueseTranslations(app);

    const ProgramFolders folders = ProgramFolders::resolve();
    folders.createHome();
    Settings settings(folders.settingsFile());
    SystemClock clock;
    MainProgramGuard guard(mainProgramWaitMs);
    BackupTool tool(messages, clock, folders, settings, guard);
    tool.repairDatabaseFolder();

    TFBackup window(tool);
    messages.setParent(&window);
    window.start();
    return QApplication::exec();
}
