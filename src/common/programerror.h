#pragma once

#include <QString>

#include <stdexcept>

// A fault the program itself raises, carrying the text the operator reads (in Portuguese).
// What is not a ProgramError (a library's exception) never shows its own text in a window.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
