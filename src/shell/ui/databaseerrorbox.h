#pragma once

#include <QString>

#include "common/messages.h"
#include "data/databaseerror.h"

// Runs a window's command; a database fault is shown in the error box and the command is
// abandoned. Returns false when it was.
template <typename Command> bool runShowingDatabaseErrors(Messages& messages, Command&& command) {
    try {
        command();
        return true;
    } catch (const DatabaseError& error) {
        messages.error(error.message(), QStringLiteral("Erro"));
        return false;
    }
}
