#pragma once

class CommandWindows;

// Adds the customer registry to the main window's commands.
void registerCustomerWindows(CommandWindows& windows);
