#include "common/ui/windowtitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace {

// The window icon and three title-bar buttons, with the bar's own margins.
constexpr int IconAndButtons = 130;

} // namespace

int titleBarWidth(const QWidget* window) {
    QString title = window->windowTitle();
    // The desktop title is "<title> — <program>", as Qt hands it to the window manager.
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program))
        title += (title.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + IconAndButtons;
}

void keepTitleWhole(QWidget* window) {
    window->setMinimumWidth(qMax(window->minimumWidth(), titleBarWidth(window)));
}
