#pragma once

class CommandWindows;

// Adds the employee and role windows to the main window's commands.
void registerEmployeeWindows(CommandWindows& windows);
