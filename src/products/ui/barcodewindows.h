#pragma once

class CommandWindows;

// Adds the barcode generator (free mode) and the label window to the main window's commands.
void registerBarcodeWindows(CommandWindows& windows);
