#include "receipts/ui/dropdownbox.h"

#include <QLineEdit>
#include <QSignalBlocker>

DropDownBox::DropDownBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A completion would show a name the field does not hold.
    setCompleter(nullptr);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setMaxVisibleItems(20);
}

void DropDownBox::setShownText(const QString& text) {
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void DropDownBox::setChoices(const QStringList& choices) {
    const QString shown = lineEdit()->text();
    const QSignalBlocker blocker(this);
    clear();
    addItems(choices);
    // The popup opens on the choice the field holds, when it is one of them.
    setCurrentIndex(findText(shown, Qt::MatchExactly));
    lineEdit()->setText(shown);
}

void DropDownBox::showPopup() {
    Q_EMIT popupAboutToShow();
    QComboBox::showPopup();
}
