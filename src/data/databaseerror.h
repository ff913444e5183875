#pragma once

#include "common/programerror.h"

// A fault of the database or of its use: a missing table, a wrong table password, a constraint,
// a file that cannot be opened. The window boundary shows its text in the error box.
class DatabaseError : public ProgramError {
public:
    using ProgramError::ProgramError;
};
