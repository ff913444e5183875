#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The texts of the main window's five status-bar panels.
class StatusBarTexts {
public:
    static constexpr int PanelCount = 5;
    enum Panel { TimePanel = 0, DatePanel = 1, EmptyPanel = 2, VersionPanel = 3, UserPanel = 4 };

    // "14:05:09".
    static QString time(const QTime& time);
    // "sexta-feira, 18 de dezembro de 2026".
    static QString date(const QDate& date);
    // "Versão 2021 - " followed by the program's four-part version; the build's own version
    // when none is given.
    static QString version(const QString& fourPartVersion);
    static QString version();
    // "Usuário: " followed by the user's name.
    static QString user(const QString& name);
};
