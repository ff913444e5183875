/*
 * Sends printable ASCII as plain key clicks and each remaining UTF-16 unit as a key event carrying
 * its text.
 */
#include "support/typing.h"

#include <QTest>
#include <QWidget>

void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80 && c.isPrint())
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
