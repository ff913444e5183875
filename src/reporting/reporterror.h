#pragma once

#include <QString>

#include <stdexcept>

// A report that cannot run or cannot be written: a picture that does not load, an unknown field,
// a file that cannot be created. The window boundary shows its text in the error box.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
