#pragma once

#include "common/programerror.h"

// A report that cannot run or cannot be written: a picture that does not load, an unknown field,
// a file that cannot be created. The window boundary shows its text in the error box.
class ReportError : public ProgramError {
public:
    using ProgramError::ProgramError;
};
