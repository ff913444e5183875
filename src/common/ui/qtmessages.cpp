#include "common/ui/qtmessages.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpacerItem>
#include <QStyle>

#include "common/ui/windowtitle.h"

namespace {

QMessageBox::Icon toIcon(Messages::Icon icon) {
    switch (icon) {
    case Messages::Icon::Information:
        return QMessageBox::Information;
    case Messages::Icon::Warning:
        return QMessageBox::Warning;
    case Messages::Icon::Error:
        return QMessageBox::Critical;
    case Messages::Icon::Question:
        return QMessageBox::Question;
    case Messages::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toStandard(Messages::Button button) {
    switch (button) {
    case Messages::Button::Ok:
        return QMessageBox::Ok;
    case Messages::Button::Cancel:
        return QMessageBox::Cancel;
    case Messages::Button::Yes:
        return QMessageBox::Yes;
    case Messages::Button::No:
        return QMessageBox::No;
    case Messages::Button::None:
        break;
    }
    return QMessageBox::NoButton;
}

// The window a dialog belongs in front of. A modal window (the login dialog over the main window)
// is the one that raised it; otherwise the window the operator works in, then the program's.
QWidget* frontWindow(QWidget* fallback) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallback;
}

} // namespace

QtMessages::QtMessages(QWidget* parent)
    : m_parent(parent) {}

Messages::Button QtMessages::ask(const Prompt& prompt) {
    QWidget* parent = frontWindow(m_parent);
    // The program's texts break lines with a lone "\r" as well; a message box shows only "\n".
    QString text = prompt.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(toIcon(prompt.icon),
                    prompt.title.isEmpty() ? QApplication::applicationName() : prompt.title, text,
                    QMessageBox::NoButton, parent);
    // A window kept above the others (the login) would still cover a box of its own.
    if (parent && parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const Button order[] = {Button::Yes, Button::No, Button::Ok, Button::Cancel};
    for (Button b : order)
        if (prompt.buttons.testFlag(b))
            box.addButton(toStandard(b));
    if (prompt.defaultButton != Button::None)
        box.setDefaultButton(toStandard(prompt.defaultButton));
    // A box sizes itself to its text, so a short text left the desktop cutting the title
    // ("Confirmaç... — Balcora"); a box keeps no minimum width, but its layout keeps a spacer.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        grid->addItem(new QSpacerItem(titleBarWidth(&box) - margins.left() - margins.right(), 0,
                                      QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const int pressed = box.exec();
    for (Button b : order)
        if (pressed == toStandard(b))
            return b;
    return prompt.buttons.testFlag(Button::Cancel) ? Button::Cancel : Button::No;
}

std::optional<QString> QtMessages::input(const QString& title, const QString& label,
                                         const QString& initial, Echo echo) {
    QInputDialog dialog(frontWindow(m_parent));
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(echo == Echo::Password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(initial);
    // The dialog's layout sets its size from its contents, so the label holds the width.
    if (auto* text = dialog.findChild<QLabel*>()) {
        const QStyle* style = dialog.style();
        text->setMinimumWidth(titleBarWidth(&dialog) -
                              style->pixelMetric(QStyle::PM_LayoutLeftMargin) -
                              style->pixelMetric(QStyle::PM_LayoutRightMargin));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtMessages::openFileName(const QString& title, const QString& folder,
                                 const QString& filter) {
    return QFileDialog::getOpenFileName(frontWindow(m_parent), title, folder, filter);
}

QString QtMessages::saveFileName(const QString& title, const QString& suggestedPath,
                                 const QString& filter) {
    return QFileDialog::getSaveFileName(frontWindow(m_parent), title, suggestedPath, filter);
}

bool QtMessages::choosePrinter(QString& printerName) {
    QPrinter printer;
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    QPrintDialog dialog(&printer, frontWindow(m_parent));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printerName = printer.printerName();
    return true;
}
