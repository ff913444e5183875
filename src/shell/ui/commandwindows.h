#pragma once

#include <QDialog>

#include "shell/core/loggeduser.h"
#include "shell/core/maincommands.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct AppContext;

// The windows the main window's commands open. Each subsystem adds the windows it owns when the
// program starts; a command without a window keeps its controls disabled. Every run of a command
// makes a fresh window, which the main window shows modally and frees when it closes.
class CommandWindows {
public:
    // Makes the window of a command for the logged-in user, prepared as the command asks (the
    // page to show, the row to stand on).
    using Factory = std::function<std::unique_ptr<QDialog>(AppContext&, const LoggedUser&)>;

    // A later add() for the same command replaces the earlier one.
    void add(MainCommand command, Factory factory);
    bool has(MainCommand command) const;
    // The commands that have a window, in the order of MainCommand.
    std::vector<MainCommand> commands() const;
    // nullptr when the command has no window.
    std::unique_ptr<QDialog> create(MainCommand command, AppContext& context,
                                    const LoggedUser& user) const;

private:
    std::map<MainCommand, Factory> m_factories;
};
