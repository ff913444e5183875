#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A private CUPS scheduler for tests that print through the real raw channel: its state lives
// in a temporary folder, it listens on a local socket only, and its one backend copies each job
// to a file, so the bytes a queue hands to the device can be compared with the bytes sent. The
// client library of this process is pointed at it (CUPS_SERVER), with no user's settings.
class PrivateCups {
public:
    PrivateCups() = default;
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts the scheduler with these queues, the first one the default; an empty text when it
    // runs, otherwise what went wrong (cupsd or lpadmin missing, the scheduler stopped).
    QString start(const QStringList& queues);
    void stop();

    // Forgets the jobs printed so far.
    void clear();
    // The bytes of the next job printed on the queue, waiting for the scheduler up to timeoutMs.
    std::optional<QByteArray> waitForJob(const QString& queue, int timeoutMs = 30000) const;
    // The title the job was printed with.
    QString jobTitle(const QString& queue) const;

private:
    QString file(const QString& name) const { return m_dir->filePath(name); }
    QString output(const QString& queue) const { return file(QStringLiteral("out/") + queue); }
    static QString tool(const QString& name);
    QString run(const QString& program, const QStringList& arguments) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_cupsd;
    QStringList m_queues;
};
