#pragma once

#include "common/programerror.h"

// A fault of the database or of its use: a missing table, a wrong table password, a constraint,
// a file that cannot be opened, a full disk. The window boundary shows its text in the error box.
class DatabaseError : public ProgramError {
public:
    // What the operator can do about the fault; `Other` is a fault of the program's own use.
    enum class Condition {
        Other,
        DiskFull,
        Damaged,
        NotProgramDatabase,
        DiskFault,
        ReadOnly,
        Busy,
        CannotOpen,
        OutOfMemory,
    };

    explicit DatabaseError(const QString& message, Condition condition = Condition::Other)
        : ProgramError(message)
        , m_condition(condition) {}

    // The engine's failure (a SQLite result code) as the operator is to read it: a condition the
    // operator can act on becomes a message in Portuguese that says what to do; any other keeps
    // the engine's text followed by detail (the statement), for whoever fixes the program.
    static DatabaseError fromEngine(int resultCode, const QString& engineText,
                                    const QString& detail);
    // The condition a SQLite result code (primary or extended) stands for.
    static Condition conditionOf(int resultCode);
    // The operator's message for a condition other than `Other`.
    static QString messageFor(Condition condition);

    Condition condition() const { return m_condition; }

private:
    Condition m_condition = Condition::Other;
};
