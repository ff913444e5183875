#include "platform/programfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

bool writable(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("gravacao-XXXXXX")));
    return probe.open();
}

} // namespace

ProgramFolders ProgramFolders::resolve() {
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

QString ProgramFolders::privateFolder() const {
    return file(QStringLiteral("Priv"));
}

QString ProgramFolders::file(const QString& name) const {
    return QDir(m_home).filePath(name);
}
