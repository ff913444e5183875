#include <QLocale>
#include <QNetworkProxyFactory>

#include "common/settings.h"
#include "common/ui/guardedapplication.h"
#include "common/ui/portuguesetranslations.h"
#include "common/ui/qtmessages.h"
#include "platform/desktopurlopener.h"
#include "platform/programfolders.h"
#include "platform/programlauncher.h"
#include "platform/singleinstance.h"
#include "platform/systeminternetconnection.h"
#include "updater/core/mainprogramcloser.h"
#include "updater/core/updater.h"
#include "updater/ui/tfatualizar.h"

int main(int argc, char* argv[]) {
    // The messages outlive the application, whose guard shows its error box through them.
    QtMessages messages;
    GuardedApplication app(argc, argv);
    app.setMessages(&messages);
    QApplication::setApplicationName(QStringLiteral("Atualizar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Atualizar"));
    QApplication::setApplicationVersion(QStringLiteral(BALCORA_VERSION_STRING));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installPortugueseTranslations(app);
    // A shop behind its network's proxy reaches the update server through it.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    const ProgramFolders folders = ProgramFolders::resolve();
    folders.createHome();
    Settings settings(folders.settingsFile());
    SystemInternetConnection connection;
    // The main program that runs on this program home.
    MainProgramCloser closer(SingleInstance::nameFor(folders.home()));
    // The main program lies beside the updater.
    ProgramLauncher launcher;
    DesktopUrlOpener urls;
    Updater updater(settings, messages, connection, closer, launcher, urls);

    TFatualizar window(updater);
    messages.setParent(&window);
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    window.start();
    return QApplication::exec();
}
