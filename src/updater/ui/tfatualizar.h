#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Updater;

// "Atualizar": a small window, centred on the desktop, that closes the main program, downloads
// the new one with its progress, installs it only when it is signed and offers to start it.
class TFatualizar : public QDialog {
    Q_OBJECT

public:
    explicit TFatualizar(Updater& updater, QWidget* parent = nullptr);

    // Runs the connection check of the window's creation, then shows the window.
    void start();

public Q_SLOTS:
    // However the window goes (Esc, the close box, "Abrir Agora"), a running download stops.
    void done(int result) override;

private:
    void refresh();

    Updater& m_updater;
    QLabel* m_progress;
    QLabel* m_message;
    QPushButton* m_update;
    QPushButton* m_open;
    QPushButton* m_contact;
};
