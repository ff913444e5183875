#pragma once

class CommandWindows;

// Adds the till to the main window's commands.
void registerSalesWindows(CommandWindows& windows);
