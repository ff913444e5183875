#pragma once

class QWidget;

// The width a window's title bar needs to show its whole title: the title as the desktop shows it
// (followed by the program's name), in the bold face title bars use, with the icon and the
// buttons beside it.
int titleBarWidth(const QWidget* window);

// Keeps a small window at least as wide as its title bar needs, so that the desktop does not cut
// its title ("Login do... Balcora"). Call it after the title is set.
void keepTitleWhole(QWidget* window);
