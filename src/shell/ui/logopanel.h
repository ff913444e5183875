#pragma once

#include <QFrame>

class LogoSettings;
class Messages;
class QLineEdit;
class QPushButton;

// The main window's logo panel ("Logo Marca"): the stored path of the shop's picture and the
// four commands that change it. The main window shows the picture the panel chooses.
class LogoPanel : public QFrame {
    Q_OBJECT

public:
    LogoPanel(LogoSettings& settings, Messages& messages, QWidget* parent = nullptr);

    // Shows the panel with the stored path.
    void open();

Q_SIGNALS:
    // A picture was chosen; not saved yet.
    void pictureChosen(const QString& path);

private:
    void changePicture();
    void finish(bool hidePanel, const QString& message);

    LogoSettings& m_settings;
    Messages& m_messages;
    QLineEdit* m_path;
};
