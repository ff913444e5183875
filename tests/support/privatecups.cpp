/*
 * Runs a cupsd of its own out of a temporary folder and reads back what its queues print. start()
 * lays out the folder, writes the backend script and configuration, points the environment at the
 * socket, launches the scheduler and then adds the queues with lpadmin. A printed job travels
 * through the scheduler to the backend, which writes it to a file named after the queue;
 * waitForJob() and jobTitle() read that file and its title. Each queue has a single output file,
 * so a later job replaces the earlier one.
 */
#include "support/privatecups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {

// Copies the job (the file argument, or standard input when there is none) to the path of the
// device URI; the title goes beside it, and the job appears only when complete.
const QByteArray Backend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
    echo 'direct capture "Unknown" "Balcora test capture"'
    exit 0
fi
out="${DEVICE_URI#capture:}"
printf '%s' "$3" > "$out.title"
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
mv "$out.part" "$out"
)";

// True only when the file opened and took every byte; existing contents are replaced.
bool writeFile(const QString& path, const QByteArray& contents) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
}

} // namespace

// Runs before the members are destroyed, so the scheduler is asked to end while its folder still
// exists.
PrivateCups::~PrivateCups() {
    stop();
}

// The PATH is searched first, then the sbin folders, which an ordinary user's PATH often leaves
// out although cupsd and lpadmin are usually installed there. Empty when neither search finds the
// program.
QString PrivateCups::tool(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(
                                 name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

// An empty text means success, as in start(), which can therefore return this result directly.
// Otherwise the text holds the command line and its output, with standard error merged in so that
// the tool's own message is kept.
QString PrivateCups::run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return program + QStringLiteral(" did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
               QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
    return {};
}

QString PrivateCups::start(const QStringList& queues) {
    const QString cupsd = tool(QStringLiteral("cupsd"));
    const QString lpadmin = tool(QStringLiteral("lpadmin"));
    if (cupsd.isEmpty() || lpadmin.isEmpty())
        return QStringLiteral("cupsd or lpadmin not found: install cups-daemon and cups-client "
                              "(scripts/install-deps.sh --test)");

    // A socket path must stay under the system's limit of about 100 bytes.
    const QString base = QDir::tempPath().size() < 60 ? QDir::tempPath() : QStringLiteral("/tmp");
    // With a base of 59 characters, the folder name adds 20 and "/cups.sock" 10, which makes 89
    // and stays below the limit. The unique_ptr lets the folder be made here, once the base is
    // known; file() and output() need it to exist.
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/balcora-cups-XXXXXX"));
    if (!m_dir->isValid())
        return QStringLiteral("no temporary folder");
    const QDir root(m_dir->path());
    // Making "bin/backend" also makes "bin", the folder that ServerBin names below. It must be a
    // real folder, not a link, because the capture backend is written into it.
    for (const char* folder : {"bin/backend", "cache", "state", "spool", "tmp", "log", "out"})
        if (!root.mkpath(QString::fromLatin1(folder)))
            return QStringLiteral("cannot make ") + QString::fromLatin1(folder);

    // The system's helper programs, and a backend folder with the test's own backend.
    const QDir system(QStringLiteral("/usr/lib/cups"));
    // ServerBin replaces the system's whole folder, so its other subfolders are linked in beside
    // the test's backend. "backend" is left out since its name is already taken by the folder made
    // above.
    for (const QString& entry : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("backend") &&
            !QFile::link(system.filePath(entry), file(QStringLiteral("bin/") + entry)))
            return QStringLiteral("cannot link ") + entry;
    // The file name is the URI scheme: CUPS runs the backend "capture" for a device URI that
    // starts with "capture:".
    const QString backend = file(QStringLiteral("bin/backend/capture"));
    // Owner only: the scheduler then runs it as the owner, who may write into this folder.
    if (!writeFile(backend, Backend) ||
        !QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("cannot write the backend");

    const QString socket = file(QStringLiteral("cups.sock"));
    // One arg() call fills every %1 of a text, so all the paths in the second file lead into the
    // temporary folder. The second file is written only if the first one was.
    const bool written =
        writeFile(file(QStringLiteral("cupsd.conf")),
                  QStringLiteral("Listen %1\n"
                                 "LogLevel warn\n"
                                 "Browsing No\n"
                                 "WebInterface No\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                 "    Allow all\n  </Limit>\n</Policy>\n")
                      .arg(socket)
                      .toUtf8()) &&
        writeFile(file(QStringLiteral("cups-files.conf")),
                  QStringLiteral("ServerRoot %1\n"
                                 "ServerBin %1/bin\n"
                                 "DataDir /usr/share/cups\n"
                                 "CacheDir %1/cache\n"
                                 "StateDir %1/state\n"
                                 "RequestRoot %1/spool\n"
                                 "TempDir %1/tmp\n"
                                 "Printcap %1/printcap\n"
                                 "AccessLog %1/log/access_log\n"
                                 "ErrorLog %1/log/error_log\n"
                                 "PageLog %1/log/page_log\n")
                      .arg(m_dir->path())
                      .toUtf8());
    if (!written)
        return QStringLiteral("cannot write the configuration");

    // The client library reads these once, at its first call; no user's settings take part.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // Set before any child process starts, because lpadmin inherits this environment and must
    // reach the private scheduler. LPDEST and PRINTER are removed as they would override the
    // default queue chosen below.
    qputenv("HOME", m_dir->path().toLocal8Bit());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    // The scheduler's own output goes to the output of the test process.
    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    // With -f cupsd stays in the foreground, so m_cupsd remains the scheduler's process and stop()
    // can end it.
    m_cupsd.start(cupsd,
                  {QStringLiteral("-f"), QStringLiteral("-c"), file(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), file(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted())
        return m_cupsd.errorString();
    // The scheduler opens its socket on its own time; a deadline, not a pause.
    QDeadlineTimer deadline(30000);
    // Looks for the socket file every 20 ms; lpadmin can do nothing before the scheduler listens
    // there.
    while (!QFileInfo::exists(socket) && m_cupsd.state() == QProcess::Running &&
           !deadline.hasExpired())
        QThread::msleep(20);
    if (m_cupsd.state() != QProcess::Running || !QFileInfo::exists(socket))
        return QStringLiteral("cupsd stopped; see ") + file(QStringLiteral("log/error_log"));

    // The -E has to follow -p: there it enables the queue and lets it accept jobs, while before -p
    // it would ask for encryption. For a queue "caixa" the URI is "capture:" and the path of
    // out/caixa, and the script strips the prefix to get its output path.
    for (const QString& queue : queues) {
        const QString failed =
            run(lpadmin, {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("capture:") + output(queue)});
        if (!failed.isEmpty())
            return failed;
    }
    // Kept for clear(), and only once every queue has been added.
    m_queues = queues;
    if (!queues.isEmpty())
        return run(lpadmin, {QStringLiteral("-d"), queues.first()});
    return {};
}

// Does nothing unless the scheduler is running, so a test may call it before the destructor does.
// The scheduler gets ten seconds to end by itself before it is killed.
void PrivateCups::stop() {
    if (m_cupsd.state() == QProcess::Running) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
    }
}

// Call it between two jobs on the same queue; otherwise waitForJob() finds the old file and
// returns at once with the earlier bytes. Before start() the list is empty and nothing is touched.
void PrivateCups::clear() {
    for (const QString& queue : std::as_const(m_queues)) {
        QFile::remove(output(queue));
        QFile::remove(output(queue) + QStringLiteral(".title"));
    }
}

// The backend renames the finished file into place, so once the path exists it holds the whole
// job. The file stays after reading. A job without bytes gives an empty array, whereas nullopt
// means that no file could be opened by the deadline.
std::optional<QByteArray> PrivateCups::waitForJob(const QString& queue, int timeoutMs) const {
    const QString path = output(queue);
    QDeadlineTimer deadline(timeoutMs);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// The backend writes the title before the job, so it is there once waitForJob() has returned the
// bytes. A missing title file gives an empty text.
QString PrivateCups::jobTitle(const QString& queue) const {
    QFile f(output(queue) + QStringLiteral(".title"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
