// Backup and restore of a 500 MB database folder, against gzip -1 and pigz -1 on the same files
// and gzip -dc for the restore. Usage: bench_backup [folder]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "backup/core/tbackupfile.h"
#include "data/database.h"
#include "support/benchclock.h"
#include "support/benchdatabase.h"
#include "support/silentmessages.h"

namespace {

// Counted in decimal units, like the division by 1e6 in main, so a finished folder is reported as
// exactly 500 MB.
constexpr qint64 FolderSize = 500LL * 1000 * 1000;

// The shop database, and old copies of it beside, up to FolderSize bytes.
void makeFolder(const QString& shop, const QString& folder) {
    // The folder is reused only when its sizes add up to exactly FolderSize. A run stopped halfway
    // leaves a smaller sum, and the folder is then built again from nothing.
    QDir().mkpath(folder);
    qint64 total = 0;
    QFileInfoList existing = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo& info : existing)
        total += info.size();
    if (total == FolderSize)
        return;
    // Leftovers must go first: the backup mask and folderBytes would take them in along with the
    // new copies.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile source(shop);
    if (!source.open(QIODevice::ReadOnly))
        qFatal("no shop database");
    total = 0;
    // Copies are written one after another until the sum is reached, and the last one is cut
    // short. A shop database of 120 MB gives four whole copies (480 MB) and a fifth of 20 MB.
    for (int copy = 0; total < FolderSize; ++copy) {
        const QString name = copy == 0 ? QStringLiteral("balcora.db")
                                       : QStringLiteral("arquivo-morto-%1.db").arg(copy);
        QFile target(QDir(folder).filePath(name));
        if (!target.open(QIODevice::WriteOnly))
            qFatal("cannot write the folder");
        // The copy before this one left the source at its end, where atEnd() would stop the inner
        // loop at once.
        source.seek(0);
        while (!source.atEnd() && total < FolderSize) {
            // Reads 1 MiB at most, or just what is still lacking, so the total lands on FolderSize
            // and never passes it. The equality test at the top of this function depends on that.
            const QByteArray block = source.read(std::min<qint64>(1 << 20, FolderSize - total));
            target.write(block);
            total += block.size();
        }
    }
}

// Adds up the files directly inside the folder, without going into subfolders. An empty filter
// list lets every name through.
qint64 folderBytes(const QString& folder, const QStringList& filters = {}) {
    qint64 total = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList(filters, QDir::Files))
        total += info.size();
    return total;
}

// Goes through sh because the commands use a file pattern and output redirection, which QProcess
// does not interpret itself. The -1 removes the default 30 second limit on waiting. A command that
// cannot start or exits with a nonzero code gives false.
bool shell(const QString& command) {
    QProcess process;
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

} // namespace

// The order of the steps matters: the restores read the archives left by the last timed backup,
// and gzip -dc reads the file left by the last gzip run. Reports come after the measurements, so
// printing is not timed.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    using BenchClock::report;
    const QString base = benchFolder(argc, argv);
    const QString shop = QDir(base).filePath(QString::fromLatin1(Database::FileName));
    // Only the database file is wanted, so the returned object is dropped at once. makeFolder ends
    // the program if the file still cannot be opened.
    if (!QFileInfo::exists(shop))
        openBenchDatabase(base);
    const QString work = QDir(base).filePath(QStringLiteral("backup"));
    const QString folder = QDir(work).filePath(QStringLiteral("dados"));
    makeFolder(shop, folder);
    const QString archives = QDir(work).filePath(QStringLiteral("arquivos"));
    const QString restored = QDir(work).filePath(QStringLiteral("restaurado"));
    // Archives from an earlier run would be counted in the size and volume figures below.
    QDir(archives).removeRecursively();
    QDir().mkpath(archives);
    const double megabytes = double(folderBytes(folder)) / 1e6;
    report(QStringLiteral("pasta do banco de dados"), megabytes, QStringLiteral("MB"));
    report(QStringLiteral("processadores"), QThread::idealThreadCount(), QString());

    // Declared before the archive that is given it, so it is destroyed after it.
    SilentMessages messages;
    TBackupFile archive(messages);
    archive.setBackupTitle(QStringLiteral("Back-up"));
    archive.setCompressionLevel(TBackupFile::CompressionLevel::clFastest);
    archive.setSaveFileID(true);
    // Answers at once, so no wait for a person enters the timings.
    archive.OnNeedDisk = [](int) { return true; };
    const QString mask = QDir(folder).filePath(QStringLiteral("*.*"));

    // Times three backups with one volume limit: 0 for the single archive, 1400000 for the split
    // one. A failure in any of the three passes ends the program, so a median never includes a
    // failed backup unnoticed.
    const auto ours = [&](qint32 maxSize, const QString& name) {
        archive.setMaxSize(maxSize);
        const QString target = QDir(archives).filePath(name);
        bool ok = true;
        const double ms = BenchClock::medianMs(3, [&] {
            // For "um.bck" this removes "um.*", which covers volumes with other extensions too.
            // Without it, volumes from the pass before could remain and be counted. The removal is
            // part of the measured time.
            for (const QFileInfo& old : QDir(archives).entryInfoList(
                     {QFileInfo(name).completeBaseName() + QStringLiteral(".*")}, QDir::Files))
                QFile::remove(old.filePath());
            // The call stands before "&& ok" so that it still runs after an earlier failure; the
            // other way round, later passes would be skipped.
            ok = archive.backup({mask}, target) && ok;
        });
        if (!ok)
            qFatal("backup failed");
        return ms;
    };
    const double backupOne = ours(0, QStringLiteral("um.bck"));
    const double backupVolumes = ours(1400000, QStringLiteral("volumes.bck"));
    // The pattern must match from the start of the name, so "um.*" does not pick up "volumes.bck".
    const qint64 oneSize = folderBytes(archives, {QStringLiteral("um.*")});
    const qint64 volumeCount = QDir(archives).entryList({QStringLiteral("volumes.*")}).size();

    const QString gzipFile = QDir(archives).filePath(QStringLiteral("dados.gz"));
    const QString pigzFile = QDir(archives).filePath(QStringLiteral("dados-pigz.gz"));
    const QString files = QStringLiteral("'%1'/*").arg(folder);
    const double gzip = BenchClock::medianMs(
        3, [&] { shell(QStringLiteral("gzip -1 -c %1 > '%2'").arg(files, gzipFile)); });
    // pigz is optional. Without it the time stays 0.0, and the report below checks havePigz before
    // using that value.
    const bool havePigz = !QStandardPaths::findExecutable(QStringLiteral("pigz")).isEmpty();
    const double pigz =
        havePigz
            ? BenchClock::medianMs(
                  3, [&] { shell(QStringLiteral("pigz -1 -c %1 > '%2'").arg(files, pigzFile)); })
            : 0.0;

    // Each pass starts from an absent target folder, so no file of the pass before can stand in
    // for one that was not restored. The final check compares total bytes, not contents.
    const auto restore = [&](const QString& name) {
        bool ok = true;
        const double ms = BenchClock::medianMs(3, [&] {
            QDir(restored).removeRecursively();
            ok = archive.restore(QDir(archives).filePath(name), restored) && ok;
        });
        if (!ok || folderBytes(restored) != folderBytes(folder))
            qFatal("restore failed");
        return ms;
    };
    const double restoreOne = restore(QStringLiteral("um.bck"));
    const double restoreVolumes = restore(QStringLiteral("volumes.bck"));
    // The output goes to a real file, so gzip -dc pays for writing to disk just as the restore
    // does.
    const QString unzipped = QDir(archives).filePath(QStringLiteral("dados.out"));
    const double gunzip = BenchClock::medianMs(
        3, [&] { shell(QStringLiteral("gzip -dc '%1' > '%2'").arg(gzipFile, unzipped)); });
    QFile::remove(unzipped);

    // Every speed is based on the uncompressed size, so backup and restore compare directly: 500
    // MB in 2500 ms is 200 MB/s.
    const auto rate = [&](double ms) { return megabytes / (ms / 1000.0); };
    report(QStringLiteral("Back-up, um volume"), rate(backupOne), QStringLiteral("MB/s"),
           QStringLiteral(">= pigz -1"));
    report(QStringLiteral("  tamanho do arquivo"), double(oneSize) / 1e6, QStringLiteral("MB"));
    report(QStringLiteral("Back-up, volumes de 1400000 bytes"), rate(backupVolumes),
           QStringLiteral("MB/s"));
    report(QStringLiteral("  volumes"), double(volumeCount), QString());
    report(QStringLiteral("gzip -1"), rate(gzip), QStringLiteral("MB/s"));
    report(QStringLiteral("  tamanho"), double(QFileInfo(gzipFile).size()) / 1e6,
           QStringLiteral("MB"));
    if (havePigz) {
        report(QStringLiteral("pigz -1"), rate(pigz), QStringLiteral("MB/s"));
        // The other tool's time is divided by ours, so above 1 means the backup is faster: 3000 ms
        // against 2000 ms gives 1.5.
        report(QStringLiteral("  Back-up / pigz -1 (vezes mais rápido)"), pigz / backupOne,
               QString(), QStringLiteral(">= 1"));
    } else {
        report(QStringLiteral("pigz -1 (não instalado: apt-get install pigz)"), 0, QString());
    }
    report(QStringLiteral("  Back-up / gzip -1 (vezes mais rápido)"), gzip / backupOne, QString());
    report(QStringLiteral("Restauração, um volume"), rate(restoreOne), QStringLiteral("MB/s"),
           QStringLiteral(">= gzip -dc"));
    report(QStringLiteral("Restauração, volumes"), rate(restoreVolumes), QStringLiteral("MB/s"));
    report(QStringLiteral("gzip -dc"), rate(gunzip), QStringLiteral("MB/s"));
    report(QStringLiteral("  Restauração / gzip -dc (vezes mais rápido)"), gunzip / restoreOne,
           QString(), QStringLiteral(">= 1"));
    report(QStringLiteral("pico de memória"), BenchClock::peakMemoryMiB(), QStringLiteral("MiB"));
    // The source folder "dados" stays for the next run, which can then skip building it.
    QDir(restored).removeRecursively();
    QDir(archives).removeRecursively();
    return 0;
}
