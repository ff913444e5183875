#pragma once

#include <QDialog>

class Settings;

// The about box: the program, its version and the maker's credit and contact lines.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(const Settings& settings, QWidget* parent = nullptr);
};
