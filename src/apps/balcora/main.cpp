#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>

#include "common/settings.h"
#include "common/systemclock.h"
#include "common/ui/portuguesetranslations.h"
#include "common/ui/qtmessages.h"
#include "data/database.h"
#include "data/databaseerror.h"
#include "platform/programfolders.h"
#include "shell/core/administratorsetup.h"

#include <memory>

namespace {

std::unique_ptr<Database> openDatabase(const ProgramFolders& folders, const Settings& settings) {
    const QString alias = settings.text(Settings::DatabaseAlias);
    Database::Options options;
    options.folder = alias.isEmpty() ? folders.defaultDatabaseFolder() : alias;
    options.createFolder = alias.isEmpty();
    options.tablePassword = settings.text(Settings::UsersTablePassword);
    return std::make_unique<Database>(options);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Balcora"));
    QApplication::setApplicationVersion(QStringLiteral(BALCORA_VERSION_STRING));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installPortugueseTranslations(app);

    QtMessages messages;
    const ProgramFolders folders = ProgramFolders::resolve();
    if (!QDir().mkpath(folders.home())) {
        messages.error(QStringLiteral("Não foi possível criar a pasta do programa:\n%1")
                           .arg(QDir::toNativeSeparators(folders.home())),
                       QStringLiteral("Erro"));
        return 1;
    }
    Settings settings(folders.settingsFile());
    SystemClock clock;

    std::unique_ptr<Database> db;
    try {
        db = openDatabase(folders, settings);
        db->addPassword(settings.text(Settings::UsersTablePassword));
        AdministratorSetup setup(*db, messages, clock);
        if (setup.needed() && !setup.run())
            return 0;
        db->removePasswords();
    } catch (const DatabaseError& e) {
        messages.error(e.message(), QStringLiteral("Erro"));
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Balcora"));
    auto* label = new QLabel(QStringLiteral("Banco de dados pronto:\n%1\n(versão %2)")
                                 .arg(QDir::toNativeSeparators(db->filePath()))
                                 .arg(db->version()));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.resize(640, 240);
    window.show();
    return QApplication::exec();
}
