/*
 * An editable box that can refill its list through a callback just before opening, while the text
 * in the edit line survives every change of entries.
 */
#include "finance/ui/popupcombobox.h"

#include <QSignalBlocker>

PopupComboBox::PopupComboBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void PopupComboBox::setEntries(const QStringList& list) {
    if (list == entries())
        return;
    const QString typed = currentText();
    // Without the blocker, clearing and refilling would signal text changes nobody typed.
    const QSignalBlocker blocker(this);
    clear();
    addItems(list);
    setCurrentIndex(-1);
    setEditText(typed);
}

QStringList PopupComboBox::entries() const {
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

void PopupComboBox::showPopup() {
    if (m_fill)
        setEntries(m_fill());
    QComboBox::showPopup();
}
