#pragma once

#include <QComboBox>

// A drop-down whose choices are read again each time it opens (customer and company names):
// popupAboutToShow() lets its owner fill it first. The text stays free to type.
class DropDownBox : public QComboBox {
    Q_OBJECT

public:
    explicit DropDownBox(QWidget* parent = nullptr);

    // The text shown, whatever the choices are.
    void setShownText(const QString& text);
    // Replaces the choices, keeping the text shown.
    void setChoices(const QStringList& choices);

    void showPopup() override;

Q_SIGNALS:
    void popupAboutToShow();
};
