#pragma once

class CommandWindows;

// Adds the receipt screen to the main window's commands: "Recibo" opens it on the receipt page,
// "Nota Promissoria" on the promissory-note page.
void registerReceiptWindows(CommandWindows& windows);
