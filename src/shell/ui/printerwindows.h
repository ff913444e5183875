#pragma once

class CommandWindows;

// "Impressora Não Fiscal": the receipt printer's settings window.
void registerPrinterWindows(CommandWindows& windows);
