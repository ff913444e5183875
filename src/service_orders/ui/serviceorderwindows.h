#pragma once

class CommandWindows;

// Adds the service order screen to the main window's commands.
void registerServiceOrderWindows(CommandWindows& windows);
