/*
 * Mounts a tmpfs over a temporary folder, fills it on request and unmounts it at the end. The
 * constructor either mounts the disk or leaves the reason in m_why, and the destructor unmounts
 * only what was mounted.
 */
#include "support/smalldisk.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Sets why only on failure, with the program's merged output.
bool run(const QString& program, const QStringList& arguments, QString& why) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        why = program + QStringLiteral(" falhou: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

} // namespace

SmallDisk::SmallDisk(const QString& size) {
#ifdef Q_OS_UNIX
    // Checked first, so that without root the reason is clear and mount is not even tried.
    if (geteuid() != 0) {
        m_why = QStringLiteral("mounting a small tmpfs (a real full disk) needs root");
        return;
    }
    m_mounted = run(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_dir.path()},
                    m_why);
#else
    Q_UNUSED(size);
    m_why = QStringLiteral("a small tmpfs (a real full disk) exists only on Unix");
#endif
}

SmallDisk::~SmallDisk() {
    // This body runs before m_dir is destroyed, so the disk is detached before its folder is
    // removed.
    if (!m_mounted)
        return;
    QString why;
    // A lazy unmount still detaches the disk when a file on it is open.
    run(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()}, why);
}

void SmallDisk::fill(const QString& name) const {
    QFile file(filePath(name));
    // Unbuffered, so each write's result comes from the disk and not from a buffer in memory.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (file.write(block) == block.size()) {
    }
    // Whatever a short write left, byte by byte.
    while (file.write("x", 1) == 1) {
    }
}
