#include "updater/core/stagedprogram.h"

#include <QFileInfo>

#include "platform/durablefile.h"

namespace {

// What a program file gets when there is no old one to take the permissions from.
constexpr QFile::Permissions programPermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
    QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

const QString diskFull = QStringLiteral("não há espaço livre no disco");

} // namespace

StagedProgram::StagedProgram(const QString& targetPath)
    : m_target(QFileInfo(targetPath).absoluteFilePath()) {
    m_file.setFileTemplate(DurableFile::temporaryTemplate(m_target));
}

bool StagedProgram::open() {
    if (m_file.open())
        return true;
    const QFileInfo folder(QFileInfo(m_target).absolutePath());
    if (!folder.isDir())
        return fail(QStringLiteral("a pasta não existe"));
    if (!folder.isWritable())
        return fail(QStringLiteral("sem permissão para gravar na pasta"));
    return fail(m_file.errorString());
}

bool StagedProgram::write(const QByteArray& bytes) {
    if (!outcome(DurableFile::writeAll(m_file, bytes.constData(), bytes.size())))
        return false;
    m_size += bytes.size();
    return true;
}

QFile* StagedProgram::written() {
    return outcome(DurableFile::flush(m_file)) ? &m_file : nullptr;
}

bool StagedProgram::install() {
    if (!outcome(DurableFile::sync(m_file)))
        return false;
    const QFileInfo target(m_target);
    const QFile::Permissions permissions =
        target.exists() ? QFile::permissions(m_target) : programPermissions;
    if (!m_file.setPermissions(permissions))
        return fail(m_file.errorString());
    m_file.close();
    if (!DurableFile::replace(m_file.fileName(), m_target))
        return fail(qt_error_string());
    m_file.setAutoRemove(false);
    // The new program is in place from the rename on; an unsynced folder only risks the old
    // name coming back after a power cut, which still leaves a whole program.
    if (!DurableFile::syncFolder(target.absolutePath()))
        qWarning("Pasta não sincronizada: %ls", qUtf16Printable(target.absolutePath()));
    return true;
}

bool StagedProgram::outcome(DurableFile::Outcome outcome) {
    switch (outcome) {
    case DurableFile::Outcome::Done:
        return true;
    case DurableFile::Outcome::DiskFull:
        return fail(diskFull);
    case DurableFile::Outcome::Failed:
        break;
    }
    return fail(m_file.errorString());
}

bool StagedProgram::fail(const QString& error) {
    m_error = error;
    return false;
}
