#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "apps/balcora/programwindows.h"
#include "common/settings.h"
#include "common/systemclock.h"
#include "common/ui/guardedapplication.h"
#include "common/ui/portuguesetranslations.h"
#include "common/ui/qtmessages.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "platform/cupsrawprinter.h"
#include "platform/databaselock.h"
#include "platform/desktopurlopener.h"
#include "platform/programfolders.h"
#include "platform/programlauncher.h"
#include "platform/singleinstance.h"
#include "shell/core/administratorsetup.h"
#include "shell/core/appcontext.h"
#include "shell/core/closingrules.h"
#include "shell/core/firstrunfiles.h"
#include "shell/core/programdatabase.h"
#include "shell/core/useraccounts.h"
#include "shell/ui/commandwindows.h"
#include "shell/ui/tflogin.h"
#include "shell/ui/tforminicial.h"
#include "shell/ui/tformmenu.h"

#include <memory>

int main(int argc, char* argv[]) {
    // The messages outlive the application, whose guard shows its error box through them.
    QtMessages messages;
    GuardedApplication app(argc, argv);
    app.setMessages(&messages);
    QApplication::setApplicationName(QStringLiteral("Balcora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Balcora"));
    QApplication::setApplicationVersion(QStringLiteral(BALCORA_VERSION_STRING));
    // The program ends when the main window says so, not when a window happens to be the last.
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installPortugueseTranslations(app);

    const ProgramFolders folders = ProgramFolders::resolve();
    if (!folders.createHome()) {
        messages.error(QStringLiteral("Não foi possível criar a pasta do programa:\n%1")
                           .arg(QDir::toNativeSeparators(folders.home())),
                       QStringLiteral("Erro"));
        return 1;
    }
    SingleInstance instance(SingleInstance::nameFor(folders.home()));
    if (!instance.tryAcquire()) {
        messages.inform(QStringLiteral("Atenção o programa já está aberto!."),
                        QStringLiteral("Atenção"), Messages::Icon::Information);
        return 0;
    }
    Settings settings(folders.settingsFile());
    SystemClock clock;

    // The database folder is held before anything opens the database: by then a restore that
    // was interrupted has been finished. A folder that is not there is the database's to report.
    const QString databaseFolder = folders.databaseFolder(settings);
    if (settings.text(Settings::DatabaseAlias).isEmpty())
        ProgramFolders::createPrivateFolder(databaseFolder);
    DatabaseLock databaseLock(databaseFolder);
    if (QFileInfo(databaseFolder).isDir()) {
        const DatabaseLock::Outcome outcome = databaseLock.take();
        if (outcome != DatabaseLock::Outcome::Taken) {
            const bool held = outcome == DatabaseLock::Outcome::Held;
            messages.ask({held ? QStringLiteral("Atenção") : QStringLiteral("Erro"),
                          DatabaseLock::refusal(outcome, databaseLock.holder(), databaseFolder),
                          held ? Messages::Icon::Information : Messages::Icon::Error});
            return held ? 0 : 1;
        }
    }

    std::unique_ptr<Database> db;
    try {
        db = openProgramDatabase(folders, settings);
        db->addPassword(settings.text(Settings::UsersTablePassword));
        AdministratorSetup setup(*db, messages, clock);
        if (setup.needed() && !setup.run())
            return 0;
        db->removePasswords();
    } catch (const DatabaseError& e) {
        messages.error(e.message(), QStringLiteral("Erro"));
        return 1;
    }

    FirstRunFiles(folders, messages).prepare();

    DesktopUrlOpener urls;
    ProgramLauncher launcher;
    CupsRawPrinter printer;
    AppContext context{*db, settings, clock, messages, folders, urls, launcher, printer};
    ClosingRules closing(messages, launcher);
    int result = 0;
    {
        UserAccounts accounts(*db, settings);
        CommandWindows windows;
        registerProgramWindows(windows, accounts);

        TFormInicial splash;
        std::unique_ptr<TFormMenu> menu;
        std::unique_ptr<TFLogin> login;
        try {
            menu = std::make_unique<TFormMenu>(context, windows, closing);
            login = std::make_unique<TFLogin>(accounts, messages, menu.get());
        } catch (const DatabaseError& e) {
            messages.error(e.message(), QStringLiteral("Erro"));
            return 1;
        }
        messages.setParent(menu.get());
        menu->setLoginPrompt([&login] { return login->run(); });

        QObject::connect(&splash, &TFormInicial::handOverRequested, menu.get(), [&menu] {
            menu->showMaximized();
            menu->activateWindow();
        });
        QObject::connect(menu.get(), &TFormMenu::firstActivated, &splash, &TFormInicial::finish);
        // exit() rather than quit(): the windows have already agreed (or must not be asked, as
        // the login dialog that refuses to close).
        QObject::connect(
            menu.get(), &TFormMenu::endRequested, &app, [] { QCoreApplication::exit(0); },
            Qt::QueuedConnection);
        // The updater's close request ends the program without questions.
        QObject::connect(&instance, &SingleInstance::closeRequested, &app, [&closing] {
            closing.endWithoutBackup();
            QCoreApplication::exit(0);
        });

        splash.start();
        result = QApplication::exec();
        messages.setParent(nullptr);
    }
    // Back-Up archives the database folder: it starts only once the database is closed and the
    // folder let go.
    db.reset();
    databaseLock.release();
    closing.finish();
    return result;
}
