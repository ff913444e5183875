/*
 * Exercises the backup window against a real BackupTool working in a temporary folder, with
 * message boxes answered from a script. Before each data row init() rebuilds the folders, the
 * database and the tool; the test then creates a window, installs a watch callback and queues the
 * answers it expects. Commands run synchronously, so the watch and the answers must be in place
 * before start() or the click, and results can be checked as soon as that call returns. What the
 * watch recorded shows the state of the window while a box was open, which can't be seen
 * afterwards.
 */
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "backup/core/backuptool.h"
#include "backup/core/mainprogramguard.h"
#include "backup/ui/tfbackup.h"
#include "common/settings.h"
#include "platform/programfolders.h"
#include "support/fixedclock.h"
#include "support/recordingmessages.h"

#include <functional>
#include <memory>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Answers from the script and notes, at every message box, what the window looked like.
class WatchingMessages final : public Messages {
public:
    RecordingMessages script;
    // May be empty, in which case the boxes are answered without recording anything.
    std::function<void()> watch;

    Button ask(const Prompt& prompt) override {
        // Runs before the script answers, so it sees the window exactly as it is while the
        // operator would be reading the box.
        if (watch)
            watch();
        return script.ask(prompt);
    }
    // Forwarded without calling watch, so a text prompt adds no entry to the lists the tests
    // collect; choosePrinter() does the same.
    std::optional<QString> input(const QString& title, const QString& label, const QString& initial,
                                 Echo echo) override {
        return script.input(title, label, initial, echo);
    }
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override {
        if (watch)
            watch();
        return script.openFileName(title, folder, filter);
    }
    QString saveFileName(const QString& title, const QString& suggestedPath,
                         const QString& filter) override {
        if (watch)
            watch();
        return script.saveFileName(title, suggestedPath, filter);
    }
    bool choosePrinter(QString& printerName) override { return script.choosePrinter(printerName); }
};

} // namespace

class TestTFBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void startAsksBeforeTheWindowAppears_data();
    void startAsksBeforeTheWindowAppears();
    void buttonsAreDisabledWhileACommandRuns_data();
    void buttonsAreDisabledWhileACommandRuns();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFolders> m_folders;
    Settings m_settings;
    WatchingMessages m_messages;
    FixedClock m_clock;
    std::unique_ptr<MainProgramGuard> m_guard;
    // Declared last, so it is destroyed before the messages, clock, folders, settings and guard it
    // was built from.
    std::unique_ptr<BackupTool> m_tool;
};

// Qt Test calls this before every data row, so no row sees archives or settings left by another. A
// QVERIFY that fails here keeps the row's test function from running.
void TestTFBackup::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_folders = std::make_unique<ProgramFolders>(m_dir->filePath(QStringLiteral("home")));
    QDir().mkpath(m_folders->home());
    const QString data = m_dir->filePath(QStringLiteral("dados"));
    QDir().mkpath(data);
    // A real database: Back-Up checks it before it archives it.
    {
        // The inner block ends the lifetime of db and query before removeDatabase() below; Qt
        // warns that a connection is still in use if a copy or a query on it is alive.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escrita"));
        db.setDatabaseName(data + QStringLiteral("/balcora.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE conteudo (dados BLOB)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO conteudo VALUES (zeroblob(100000))")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("escrita"));
    // The setting takes the folder that holds balcora.db, not the path of the file.
    m_settings.setValue(Settings::DatabaseAlias, data);
    // A fresh script drops expectations that a failed row may have left unanswered.
    m_messages.script = RecordingMessages();
    // The previous callback captured locals of a finished test by reference, so it must not be
    // called again.
    m_messages.watch = nullptr;
    m_guard = std::make_unique<MainProgramGuard>(0);
    m_tool = std::make_unique<BackupTool>(m_messages, m_clock, *m_folders, m_settings, *m_guard);
}

void TestTFBackup::startAsksBeforeTheWindowAppears_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("answered No") << false;
    QTest::newRow("answered Yes") << true;
}

// The window is built but not shown, and start() has to ask its question in that state. The checks
// after it cover both the hidden phase, through the recorded list, and the window that start()
// finally shows.
void TestTFBackup::startAsksBeforeTheWindowAppears() {
    QFETCH(bool, yes);
    TFBackup window(*m_tool);
    QList<bool> visible;
    m_messages.watch = [&] { visible << window.isVisible(); };
    m_messages.script.expect(text(BackupTool::AutomaticQuestion),
                             text(BackupTool::AutomaticQuestionTitle), Messages::Icon::Question,
                             yes ? Messages::Button::Yes : Messages::Button::No);
    // Only Yes leads to a second box, which quotes the program home with a trailing separator in
    // the platform's style.
    if (yes)
        m_messages.script.expect(text(BackupTool::AutomaticDone) + QStringLiteral("\n\"") +
                                 QDir::toNativeSeparators(m_folders->home() + QLatin1Char('/')) +
                                 QLatin1Char('"'));
    window.start();

    QVERIFY(m_messages.script.done());
    // The first entry belongs to the question, the first box that start() opens.
    QCOMPARE(visible.first(), false);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Back-up"));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Child widgets are found by the object names set in the window's constructor; renaming one
    // there makes findChild() return null here.
    QVERIFY(window.findChild<QRadioButton*>(QStringLiteral("Automatico"))->isChecked());
    QCOMPARE(window.findChild<QListWidget*>(QStringLiteral("ListBox1"))->item(0)->text(),
             QDir::toNativeSeparators(m_tool->fileMask()));
    // Answering No leaves the gauge at the 0 set by the constructor, while a finished backup must
    // have taken it to 100.
    QCOMPARE(window.findChild<QProgressBar*>(QStringLiteral("Gauge1"))->value(), yes ? 100 : 0);
    // The archive must exist after Yes and must be absent after No; its path is derived from the
    // same clock the tool was given.
    QCOMPARE(QFile::exists(m_tool->automaticArchive(m_clock.today())), yes);
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("BtBackup"))->isEnabled());
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("BtRestaura"))->isEnabled());
}

// Crosses both buttons with both modes, giving four rows.
void TestTFBackup::buttonsAreDisabledWhileACommandRuns_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("manual");
    QTest::newRow("automatic backup") << QStringLiteral("BtBackup") << false;
    QTest::newRow("manual backup") << QStringLiteral("BtBackup") << true;
    QTest::newRow("automatic restore") << QStringLiteral("BtRestaura") << false;
    QTest::newRow("manual restore") << QStringLiteral("BtRestaura") << true;
}

void TestTFBackup::buttonsAreDisabledWhileACommandRuns() {
    QFETCH(QString, button);
    QFETCH(bool, manual);
    TFBackup window(*m_tool);
    auto* backup = window.findChild<QPushButton*>(QStringLiteral("BtBackup"));
    auto* restore = window.findChild<QPushButton*>(QStringLiteral("BtRestaura"));
    QCOMPARE(backup->text(), QStringLiteral("&Back-up"));
    QCOMPARE(restore->text(), QStringLiteral("&Restaura"));
    // Shown with show() because start() would run a backup, and ask its question, before any
    // answer is queued.
    window.show();
    auto* choice = window.findChild<QRadioButton*>(QStringLiteral("Manual"));
    // Clicks 6 pixels from the left edge at mid height, where the indicator is drawn. The layout
    // can stretch the radio button well beyond its text, and a click in the empty part would not
    // select it.
    if (manual)
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
    QCOMPARE(choice->isChecked(), manual);

    QList<bool> enabled;
    // Records true if either button is enabled, so a false entry proves that both were disabled.
    m_messages.watch = [&] { enabled << (backup->isEnabled() || restore->isEnabled()); };
    const bool restoring = button == QLatin1String("BtRestaura");
    // Manual mode goes straight to a file dialog, answered here with an empty path as if
    // cancelled; automatic mode asks a question, answered No. Either way the command stops without
    // doing any work.
    if (manual)
        m_messages.script.expectFile(QString());
    else
        m_messages.script.expect(
            text(restoring ? BackupTool::RestoreQuestion : BackupTool::AutomaticQuestion),
            Messages::Button::No);
    QTest::mouseClick(restoring ? restore : backup, Qt::LeftButton);

    QVERIFY(m_messages.script.done());
    // Comparing the whole list also requires that exactly one box was opened.
    QCOMPARE(enabled, QList<bool>{false});
    QVERIFY(backup->isEnabled());
    QVERIFY(restore->isEnabled());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTFBackup)
#include "tst_tfbackup.moc"
