#pragma once

class CommandWindows;
class UserAccounts;

// Adds the window of every command the main program offers, subsystem by subsystem. The
// program and the test that opens each of them register through this one place.
// accounts must outlive every window made.
void registerProgramWindows(CommandWindows& windows, UserAccounts& accounts);
