#pragma once

class CommandWindows;

// Adds the supplier screen and the company data screen to the main window's commands.
void registerSupplierWindows(CommandWindows& windows);
