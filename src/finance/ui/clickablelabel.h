#pragma once

#include <QLabel>

#include <functional>

// A caption that runs a command when clicked, as the account windows' "Código", "De:" and "M"
// labels do.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    ClickableLabel(const QString& text, std::function<void()> clicked, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_clicked;
};
