#pragma once

#include <QLabel>

// A label for a text that comes from a record (a product's description, a customer's name): it
// asks for the room of its whole text, takes what the layout can give and cuts the rest with
// "…", so that no text widens its window. text() keeps the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
