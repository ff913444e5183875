#pragma once

class CommandWindows;

// What the embedded browser needs of the process, before the QApplication exists: shared
// OpenGL contexts and, for the root account, Chromium's sandbox off (it refuses to start as
// root otherwise).
void prepareWebViews();

// Adds the parcel-tracking and address-map windows to the main window's commands.
void registerWebWindows(CommandWindows& windows);
