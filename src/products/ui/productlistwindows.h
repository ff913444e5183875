#pragma once

class CommandWindows;

// Adds the windows of the category, brand and unit lists to the main window's commands.
void registerProductListWindows(CommandWindows& windows);
