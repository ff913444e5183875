#pragma once

class QKeyEvent;
class QWidget;

// The shop's forms move to the next field on Enter: true when the key was Enter (or the keypad's)
// on a field of window and the focus moved on. On a button Enter keeps pressing the button.
bool enterMovesFocus(QWidget* window, QKeyEvent* event);
