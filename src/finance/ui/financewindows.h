#pragma once

class CommandWindows;

// Adds the receivables, payables and cash-flow windows to the main window's "Contas" menu.
void registerFinanceWindows(CommandWindows& windows);
