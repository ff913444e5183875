/*
 * Announces the popup before the base class opens it, so a directly connected slot can fill the
 * list in time.
 */
#include "shell/ui/loginnamebox.h"

LoginNameBox::LoginNameBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void LoginNameBox::showPopup() {
    Q_EMIT popupAboutToShow();
    QComboBox::showPopup();
}
