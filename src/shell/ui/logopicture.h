#pragma once

#include <QPixmap>
#include <QWidget>

// The main window's picture: the built-in logo or the shop's own, scaled down to fit and
// centred. A right click asks for its pop-up menu.
class LogoPicture : public QWidget {
    Q_OBJECT

public:
    explicit LogoPicture(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmap() const { return m_pixmap; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void menuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPixmap m_pixmap;
};
