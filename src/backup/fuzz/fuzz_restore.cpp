// libFuzzer target: restores whatever bytes it is given as an archive. The run must end cleanly
// (no crash, hang or runaway memory) and write nothing outside the destination folder.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include "backup/core/tbackupfile.h"
#include "common/messages.h"

#include <cstdint>
#include <cstdlib>

namespace {

class RefusingMessages final : public Messages {
public:
    Button ask(const Prompt&) override { return Button::Cancel; }
    std::optional<QString> input(const QString&, const QString&, const QString&, Echo) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QString&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    // Working inside root, a name taken as relative would show up there too.
    static const bool inRoot = QDir::setCurrent(root.path());
    const QString destination = root.filePath(QStringLiteral("destino"));
    QDir().mkpath(destination);
    if (!inRoot)
        std::abort();

    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    RefusingMessages messages;
    TBackupFile archive(messages);
    archive.setStream(&buffer);
    // Two threads take the same path through the parallel reader as many do.
    archive.setThreads(2);
    archive.setRestoreFullPath(size > 0 && (data[0] & 1) != 0);
    archive.setCompanionSuffixes({QStringLiteral("-wal")});
    archive.OnError = [](TBackupFile::Error, const QString&) {};
    archive.restore(QLatin1String(TBackupFile::StreamName), destination);

    if (QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) !=
        QStringList{QStringLiteral("destino")})
        std::abort();
    QDir(destination).removeRecursively();
    return 0;
}
