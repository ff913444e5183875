#pragma once

#include <QApplication>

class Messages;

// The application object of each of the programs. An exception that a window's handler lets
// through (a signal, a key, a focus change, a close, a timer) stops at the event loop: the
// program's error box shows it and the program goes on with its next event.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    static constexpr const char* ErrorTitle = "Erro";
    static constexpr const char* UnexpectedErrorMessage =
        "Ocorreu um erro inesperado no programa. A operação foi abandonada.";
    static constexpr const char* OutOfMemoryMessage =
        "Memória insuficiente para concluir a operação. A operação foi abandonada.";

    GuardedApplication(int& argc, char** argv);

    // The error box goes through messages; until one is given (or with nullptr) a fault is only
    // written to the standard error.
    void setMessages(Messages* messages) { m_messages = messages; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& text, const char* detail);

    Messages* m_messages = nullptr;
    bool m_reporting = false;
};
