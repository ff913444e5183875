#pragma once

class CommandWindows;
class UserAccounts;

// Adds the windows of the program shell to the main window's commands: the password change,
// the user registry, the discount settings and the about box.
class ShellWindows {
public:
    // accounts must outlive every window made (the program keeps one for its whole run).
    static void registerIn(CommandWindows& windows, UserAccounts& accounts);
};
