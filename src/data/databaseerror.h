#pragma once

#include <QString>

#include <stdexcept>

// A fault of the database or of its use: a missing table, a wrong table password, a constraint,
// a file that cannot be opened. The window boundary shows its text in the error box.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
