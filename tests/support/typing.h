#pragma once

#include <QString>

class QWidget;

// Types text into a widget one character at a time (QTest::keyClicks aborts on non-ASCII
// text such as "ção").
void typeText(QWidget* widget, const QString& text);
