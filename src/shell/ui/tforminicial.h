#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The splash window: a picture and the blinking "AGUARDE CARREGANDO..." while the program
// starts. After a moment it asks for the main window, which stops the hand-over as soon as it
// becomes active.
class TFormInicial : public QWidget {
    Q_OBJECT

public:
    static constexpr int BlinkMilliseconds = 500;
    static constexpr int HandOverMilliseconds = 3500;

    explicit TFormInicial(QWidget* parent = nullptr);

    bool isLoadingTextVisible() const;
    bool isHandOverPending() const { return m_handOver.isActive(); }

    // Shows the splash centred on the screen and starts both timers.
    void start();
    // The main window is active: the hand-over stops and the splash hides.
    void finish();

Q_SIGNALS:
    // Once, when it is time to show the main window.
    void handOverRequested();

private:
    QLabel* m_loading;
    QTimer m_blink;
    QTimer m_handOver;
};
