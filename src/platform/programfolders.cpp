/*
 * Chooses the installation's home and derives the other paths from it. resolve() takes the first
 * candidate that applies and the constructor makes it absolute. The path methods only build names
 * and create nothing, so a missing home needs createHome() before files are written there.
 */
#include "platform/programfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include "common/settings.h"

namespace {

// Tests by really creating a file, since permission bits alone do not reveal a read-only mount,
// for example. The probe is deleted when it goes out of scope.
bool writable(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("gravacao-XXXXXX")));
    return probe.open();
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

} // namespace

ProgramFolders ProgramFolders::resolve() {
    // Taken without a write test, so a folder that cannot be written shows up only at a later
    // write.
    const QString fromEnvironment = qEnvironmentVariable("BALCORA_HOME");
    if (!fromEnvironment.isEmpty())
        return ProgramFolders(fromEnvironment);
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (!executableFolder.isEmpty() && writable(executableFolder))
        return ProgramFolders(executableFolder);
    return ProgramFolders(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

ProgramFolders::ProgramFolders(const QString& home)
    : m_home(QDir(home).absolutePath()) {}

QString ProgramFolders::settingsFile() const {
    return file(QStringLiteral("balcora.ini"));
}

QString ProgramFolders::defaultDatabaseFolder() const {
    return file(QStringLiteral("dados"));
}

QString ProgramFolders::databaseFolder(const Settings& settings) const {
    const QString alias = settings.text(Settings::DatabaseAlias);
    // A relative alias is resolved against the current directory, not against the home.
    return QDir(alias.isEmpty() ? defaultDatabaseFolder() : alias).absolutePath();
}

QString ProgramFolders::privateFolder() const {
    return file(QStringLiteral("Priv"));
}

QString ProgramFolders::file(const QString& name) const {
    return QDir(m_home).filePath(name);
}

bool ProgramFolders::createHome() const {
    return createPrivateFolder(m_home);
}

bool ProgramFolders::createPrivateFolder(const QString& folder) {
    const QString path = QDir(folder).absolutePath();
    QStringList missing;
    // Climbs until a folder exists. For "/a/b/c" with only "/a" present, missing becomes "/a/b",
    // "/a/b/c": outermost first, so each mkdir below finds its parent.
    for (QString step = path; !QFileInfo::exists(step);) {
        missing.prepend(step);
        const QString parent = QFileInfo(step).absolutePath();
        // A root is its own parent; without this stop a missing drive would loop forever.
        if (parent == step)
            break;
        step = parent;
    }
    // mkdir also fails when another process has just made the folder, which is accepted as long as
    // a folder is there.
    for (const QString& step : std::as_const(missing)) {
        // Made private as it is created; the mode is set again since the umask may take bits
        // away from it.
        if (!QDir().mkdir(step, ownerOnly) && !QFileInfo(step).isDir())
            return false;
        QFile::setPermissions(step, ownerOnly);
    }
    // Also covers a path that existed from the start: nothing was missing then, and a plain file
    // of that name gives false.
    return QFileInfo(path).isDir();
}
