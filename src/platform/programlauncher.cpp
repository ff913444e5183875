/*
 * Resolves program names against one folder, made absolute at construction so that a later change
 * of working directory cannot move it, and starts them detached with that folder as their working
 * directory.
 */
#include "platform/programlauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

ProgramLauncher::ProgramLauncher()
    : ProgramLauncher(QCoreApplication::applicationDirPath()) {}

ProgramLauncher::ProgramLauncher(const QString& folder)
    : m_folder(QDir(folder).absolutePath()) {}

QString ProgramLauncher::programPath(const QString& name) const {
#ifdef Q_OS_WIN
    return QDir(m_folder).filePath(name + QStringLiteral(".exe"));
#else
    return QDir(m_folder).filePath(name);
#endif
}

bool ProgramLauncher::start(const QString& name) const {
    return QProcess::startDetached(programPath(name), {}, m_folder);
}
