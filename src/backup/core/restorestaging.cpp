#include "backup/core/restorestaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

namespace {

QString besideName(const QString& target, const QString& kind) {
    const QFileInfo info(target);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') + kind);
}

// A free name beside target for the file it replaces, kept until the restore is in place.
QString asideName(const QString& target) {
    const QString base = besideName(target, QStringLiteral("anterior"));
    QString name = base;
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QString::number(n);
    return name;
}

} // namespace

RestoreStaging::RestoreStaging(const QStringList& companionSuffixes)
    : m_companions(companionSuffixes) {}

RestoreStaging::~RestoreStaging() {
    discard();
}

bool RestoreStaging::prepareFolder(const QString& target) {
    const QString folder = QFileInfo(target).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    // Remember the top-most folder made, so that a failed restore can take it away again.
    QString top = folder;
    for (QString parent = QFileInfo(top).absolutePath();
         parent != top && !QFileInfo::exists(parent); parent = QFileInfo(top).absolutePath())
        top = parent;
    if (!QDir().mkpath(folder))
        return false;
    m_madeFolders << top;
    return true;
}

QFile* RestoreStaging::begin(const QString& target) {
    m_current = std::make_unique<QTemporaryFile>(besideName(target, QStringLiteral("XXXXXX")));
    m_current->setAutoRemove(false);
    // A name the system cannot hold may leave Qt with an unnamed file, which could not be moved.
    if (!m_current->open() || m_current->fileName().isEmpty()) {
        m_current.reset();
        return nullptr;
    }
    const QFileInfo existing(target);
    m_current->setPermissions(existing.exists()
                                  ? existing.permissions()
                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    m_currentTarget = target;
    return m_current.get();
}

bool RestoreStaging::end(const QDateTime& modified) {
    if (!m_current)
        return false;
    const QString temporary = m_current->fileName();
    bool ok = m_current->flush();
    if (ok && modified.isValid())
        m_current->setFileTime(modified, QFileDevice::FileModificationTime);
    m_current->close();
    ok = ok && m_current->error() == QFileDevice::NoError;
    m_current.reset();
    for (qsizetype i = 0; i < m_staged.size(); ++i) {
        if (m_staged.at(i).target == m_currentTarget) {
            QFile::remove(m_staged.at(i).temporary);
            m_staged.removeAt(i);
            break;
        }
    }
    m_staged.append({temporary, m_currentTarget});
    return ok;
}

bool RestoreStaging::commit() {
    QSet<QString> restored;
    for (const Staged& s : m_staged)
        restored.insert(s.target);

    QList<QPair<QString, QString>> asides; // original, aside
    QStringList placed;
    const auto rollBack = [&] {
        for (const QString& target : placed)
            QFile::remove(target);
        for (const auto& [original, aside] : asides)
            QFile::rename(aside, original);
    };
    const auto setAside = [&](const QString& path) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return true;
        const QString aside = asideName(path);
        if (!QFile::rename(path, aside))
            return false;
        asides.append({path, aside});
        return true;
    };

    for (const Staged& s : m_staged) {
        bool ok = setAside(s.target);
        for (const QString& suffix : m_companions)
            if (ok && !restored.contains(s.target + suffix))
                ok = setAside(s.target + suffix);
        if (!ok) {
            rollBack();
            return false;
        }
    }
    for (const Staged& s : m_staged) {
        if (!QFile::rename(s.temporary, s.target)) {
            rollBack();
            return false;
        }
        placed << s.target;
    }
    for (const auto& entry : asides)
        QFile::remove(entry.second);
    m_staged.clear();
    m_madeFolders.clear();
    return true;
}

void RestoreStaging::discard() {
    if (m_current) {
        const QString temporary = m_current->fileName();
        m_current.reset();
        QFile::remove(temporary);
    }
    for (const Staged& s : m_staged)
        QFile::remove(s.temporary);
    m_staged.clear();
    for (const QString& folder : std::as_const(m_madeFolders))
        QDir(folder).removeRecursively();
    m_madeFolders.clear();
}
