/*
 * Lays out the backup dialog and runs the tool's backup and restore commands in the GUI thread.
 * Both buttons go through run(), which disables them and sets m_busy for the length of the
 * command. Meanwhile the tool reports back through showProgress(), which moves the gauge and
 * handles pending window events from time to time. While m_busy is set, closeEvent() and reject()
 * refuse to dismiss the dialog.
 */
#include "backup/ui/tfbackup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "backup/core/backuptool.h"

namespace {

// Window messages are handled this often while a long run feeds the gauge.
constexpr qint64 eventsEveryMs = 50;

} // namespace

// The tool is held by reference and must outlive the window. The widgets belong to the dialog
// through their parents, so nothing is deleted by hand.
TFBackup::TFBackup(BackupTool& tool, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_tool(tool) {
    setObjectName(QStringLiteral("TFBackup"));
    setWindowTitle(QStringLiteral("Back-up"));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    // The style's own drive icon is used when the desktop theme has none of that name.
    const QIcon icon = QIcon::fromTheme(QStringLiteral("drive-harddisk"),
                                        style()->standardIcon(QStyle::SP_DriveHDIcon));
    m_picture->setPixmap(icon.pixmap(64, 64));

    auto* group = new QGroupBox(QStringLiteral("Back-up"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    m_manual = new QRadioButton(QStringLiteral("Manual"), group);
    m_manual->setObjectName(QStringLiteral("Manual"));
    m_automatic = new QRadioButton(QStringLiteral("Automático"), group);
    m_automatic->setObjectName(QStringLiteral("Automatico"));
    // Radio buttons with the same parent exclude each other, so one is always chosen. This default
    // also decides which mode start() runs.
    m_automatic->setChecked(true);
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(m_manual);
    choices->addWidget(m_automatic);

    m_backup = new QPushButton(QStringLiteral("&Back-up"), this);
    m_backup->setObjectName(QStringLiteral("BtBackup"));
    m_restore = new QPushButton(QStringLiteral("&Restaura"), this);
    m_restore->setObjectName(QStringLiteral("BtRestaura"));
    // Buttons in a QDialog are auto-default, so without this Enter could start a backup or a
    // restore.
    m_backup->setAutoDefault(false);
    m_restore->setAutoDefault(false);

    m_masks = new QListWidget(this);
    m_masks->setObjectName(QStringLiteral("ListBox1"));
    m_masks->setMaximumHeight(m_masks->fontMetrics().height() * 3);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_backup);
    buttons->addWidget(m_restore);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_picture, 0, Qt::AlignTop);
    top->addWidget(group, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_masks);
    layout->addWidget(m_gauge);
    setMinimumWidth(420);

    connect(m_backup, &QPushButton::clicked, this, &TFBackup::backupClicked);
    connect(m_restore, &QPushButton::clicked, this, &TFBackup::restoreClicked);
    m_tool.setProgress([this](int percent) { showProgress(percent); });
}

// Blocks until the backup command has ended and only then shows the window.
void TFBackup::start() {
    backupClicked();
    // The size must be settled before centring, because rect() is used for the offset. On a
    // 1920x1040 area at the origin, a 420x200 window goes to 959-209, 519-99, that is 750, 420.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

// Runs the command to its end before returning. The timer has to start first, since showProgress()
// reads it during the command.
template <typename Command> void TFBackup::run(Command command) {
    m_backup->setEnabled(false);
    m_restore->setEnabled(false);
    m_busy = true;
    m_sinceEvents.start();
    command();
    m_busy = false;
    m_backup->setEnabled(true);
    m_restore->setEnabled(true);
}

void TFBackup::backupClicked() {
    run([this] {
        // Cleared first so that repeated backups don't pile up entries.
        m_masks->clear();
        m_masks->addItem(QDir::toNativeSeparators(m_tool.fileMask()));
        m_tool.backup(m_automatic->isChecked());
    });
}

void TFBackup::restoreClicked() {
    run([this] { m_tool.restore(m_automatic->isChecked()); });
}

void TFBackup::showProgress(int percent) {
    if (m_gauge->value() != percent)
        m_gauge->setValue(percent);
    // The run goes on in this thread: let the window repaint and move now and then.
    if (m_sinceEvents.elapsed() >= eventsEveryMs) {
        // Mouse and keyboard input stays queued, so the operator can't act on the window in the
        // middle of a run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Restarted after the events are handled, so the time they took doesn't count towards the
        // next interval.
        m_sinceEvents.restart();
    }
}

// A close request can arrive while a command is running; ignoring it keeps the window open until
// run() has finished.
void TFBackup::closeEvent(QCloseEvent* event) {
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Esc calls this directly without a close event, so it needs its own check.
void TFBackup::reject() {
    if (!m_busy)
        QDialog::reject();
}
