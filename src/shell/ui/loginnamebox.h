#pragma once

#include <QComboBox>

// The editable name list of the login dialog, which fills its list only when it is first
// opened.
class LoginNameBox : public QComboBox {
    Q_OBJECT

public:
    explicit LoginNameBox(QWidget* parent = nullptr);

    void showPopup() override;

Q_SIGNALS:
    void popupAboutToShow();
};
