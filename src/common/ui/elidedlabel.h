#pragma once

#include <QLabel>

// A one-line label for a text that comes from a record (a product's description, a customer's
// name) that never widens its window: a text longer than the room it is given is cut with "…" at
// its end, and the whole text shows as the tooltip. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
