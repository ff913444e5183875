#pragma once

#include <QString>
#include <QTemporaryDir>

// A real small disk for the test's life: a tmpfs of the given size mounted on a temporary
// folder, on which writes fail as on a full disk (ENOSPC). Mounting needs root; when it cannot
// be mounted, isMounted() is false and why() says why, for the test to skip with.
class SmallDisk {
public:
    explicit SmallDisk(const QString& size = QStringLiteral("2m"));
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    const QString& why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Writes the file name until the disk takes no more; removing it frees the space again.
    void fill(const QString& name) const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};
