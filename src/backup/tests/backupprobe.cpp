// Back-Up without its window: backs up the database folder to an archive, or restores it from
// one, as the operator's manual command does, and stops to wait (for the test to kill it) at a
// given step of putting restored files in place or at the prompt for a given disk.
// Usage: backup_probe backup|restore <program home> <database folder> <archive> <stop>

#include <QCoreApplication>

#include "backup/core/backuptool.h"
#include "backup/core/mainprogramguard.h"
#include "backupprobe.h"
#include "common/messages.h"
#include "common/settings.h"
#include "common/systemclock.h"
#include "platform/programfolders.h"

#include <cstdio>

namespace {

void waitToBeKilled(int where) {
    std::printf("%s %d\n", BackupProbe::stopped, where);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    std::_Exit(1);
}

// Answers every question with yes, every dialog with the archive, and stops at one disk.
class ProbeMessages final : public Messages {
public:
    ProbeMessages(const QString& archive, int stopAtDisk)
        : m_archive(archive)
        , m_stopAtDisk(stopAtDisk) {}

    Button ask(const Prompt& prompt) override {
        std::printf("%s %s\n", BackupProbe::message, qPrintable(prompt.text));
        std::fflush(stdout);
        if (m_stopAtDisk > 0 && prompt.text.contains(QStringLiteral("disk %1 ").arg(m_stopAtDisk)))
            waitToBeKilled(m_stopAtDisk);
        return prompt.buttons.testFlag(Button::Yes) ? Button::Yes : Button::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, Echo) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override {
        return m_archive;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override {
        return m_archive;
    }
    bool choosePrinter(QString&) override { return false; }

private:
    QString m_archive;
    int m_stopAtDisk;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 6)
        return 2;
    const bool restoring = args.at(1) == QLatin1String("restore");
    const int stop = args.at(5).toInt();
    ProbeMessages messages(args.at(4), restoring ? 0 : stop);
    const ProgramFolders folders(args.at(2));
    Settings settings;
    settings.setValue(Settings::DatabaseAlias, args.at(3));
    SystemClock clock;
    MainProgramGuard guard(0);
    BackupTool tool(messages, clock, folders, settings, guard);
    if (restoring)
        tool.archive().OnSwapStep = [stop](int step) {
            if (step == stop)
                waitToBeKilled(step);
        };
    const bool ok = restoring ? tool.restore(false) : tool.backup(false);
    return ok ? 0 : 1;
}
