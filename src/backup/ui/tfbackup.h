#pragma once

#include <QDialog>
#include <QElapsedTimer>

class BackupTool;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Back-up": backs up the database folder and restores it, automatically (dated archives in the
// program home) or from a file the operator picks. Stays on top of the desktop.
class TFBackup : public QDialog {
    Q_OBJECT

public:
    explicit TFBackup(BackupTool& tool, QWidget* parent = nullptr);

    // Runs the backup command before the window is first shown (with the default choice this
    // asks at once whether to back up automatically), then shows the window.
    void start();
    bool isBusy() const { return m_busy; }

public Q_SLOTS:
    void backupClicked();
    void restoreClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    template <typename Command> void run(Command command);
    void showProgress(int percent);

    BackupTool& m_tool;
    QPushButton* m_backup;
    QPushButton* m_restore;
    QRadioButton* m_manual;
    QRadioButton* m_automatic;
    QProgressBar* m_gauge;
    QListWidget* m_masks;
    QLabel* m_picture;
    QElapsedTimer m_sinceEvents;
    bool m_busy = false;
};
