#pragma once

#include <QChar>
#include <QString>

// An edit mask of the stored design ("!\(99\)0000-0000;1;_", "00000\-999;1;_", "99/99/9999"):
// the Qt input mask that shows it, whether the mask's literals are saved with the value, and the
// conversions between the stored value and the text in the box.
class EditMask {
public:
    explicit EditMask(const QString& mask = {});

    bool isEmpty() const { return m_mask.isEmpty(); }
    const QString& source() const { return m_mask; }
    // The mask for QLineEdit::setInputMask, blank character included ("(00)9999-9999;_").
    QString inputMask() const;
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }

    // The value to store for the text shown in a masked box (blanks removed, literals kept or
    // stripped as the mask says). An entry with no character typed stores as empty.
    QString storedValue(const QString& boxText) const;
    // The text to put in the box for a stored value.
    QString boxText(const QString& stored) const;

private:
    QString m_mask;
    QString m_pattern; // the mask part before the first ';'
    bool m_saveLiterals = true;
    QChar m_blank = QLatin1Char('_');
};
